/*
 * Explains the coming database work, then runs it inside the Start slot on the user interface
 * thread. The caller gives the setup at construction and the work through SetOnStart before Start
 * is pressed; the work gets this dialog back and can report through SetProgressMax, SetProgress
 * and SetText. A call to Done closes the dialog as accepted. Without that call it stays open after
 * the work returns, with Quit enabled and Start still disabled.
 */
#include "data/ui/frmUpgrade.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include "foundation/ui/MessageBox.h"
#include "ui_frmUpgrade.h"

TfrmUpgrade::TfrmUpgrade(const TUpgradeDialogSetup& setup, QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmUpgrade>())
    , FSetup(setup)
{
    FUi->setupUi(this);
    // The progress runs as a percentage until SetProgressMax sets another maximum; with a maximum
    // of 250, position 50 fills 20 percent of the bar.
    FUi->pbProgress->setRange(0, 100);
    if (FSetup.UpgradeMode) {
        setWindowTitle(QStringLiteral("Database Upgrade"));
        FUi->lbInfo->setText(
            QStringLiteral("The %1 database needs to be converted before it can be used.\r\n"
                           "\r\n"
                           "Make sure a backup of the database is made before upgrading. Please consult your network "
                           "administrator for further details.\r\n"
                           "\r\n"
                           "If you wish to convert the database now, press the Start button.\r\n"
                           "If you wish to upgrade later, press the Quit button.")
                .arg(FSetup.DatabaseName));
        if (FSetup.MajorUpgrade) {
            FUi->lbImportant->setVisible(true);
            FUi->lbMajorUpgrade->setText(FSetup.MajorUpgradeText);
            FUi->lbMajorUpgrade->setVisible(true);
        }
    } else {
        setWindowTitle(QStringLiteral("Database Installation"));
        FUi->lbInfo->setText(QStringLiteral("The '%1' database needs to be updated.\r\n"
                                            "If you wish to update the database now, press the 'Start' button.\r\n"
                                            "If you wish to update the database later, press the 'Quit' button.")
                                 .arg(FSetup.DatabaseName));
    }
    connect(FUi->btnStart, &QPushButton::clicked, this, &TfrmUpgrade::Start);
    connect(FUi->btnQuit, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmUpgrade::~TfrmUpgrade() = default;

void TfrmUpgrade::SetOnStart(std::function<void(TfrmUpgrade&)> onStart)
{
    FOnStart = std::move(onStart);
}

int TfrmUpgrade::Progress() const
{
    return FUi->pbProgress->value();
}

void TfrmUpgrade::SetProgress(int position)
{
    FUi->pbProgress->setValue(position);
    // The work holds the event loop while it runs, so the bar is painted at once and waiting
    // events are handled here; otherwise the window would seem frozen between steps.
    FUi->pbProgress->repaint();
    QCoreApplication::processEvents();
}

void TfrmUpgrade::SetProgressMax(int maximum)
{
    FUi->pbProgress->setMaximum(maximum);
    FUi->pbProgress->repaint();
    QCoreApplication::processEvents();
}

QString TfrmUpgrade::Text() const
{
    return FUi->lbProgress->text();
}

void TfrmUpgrade::SetText(const QString& text)
{
    FUi->lbProgress->setText(text);
    FUi->lbProgress->repaint();
}

void TfrmUpgrade::Done()
{
    accept();
}

void TfrmUpgrade::Start()
{
    // Both names go in through one arg call, so a %2 inside the database name would not be
    // replaced by the application name.
    if (FSetup.UpgradeMode
        && !TMessageBox::Confirm(this,
                                 QStringLiteral("Are you sure you want to upgrade the %1 database? \r\n"
                                                "This process is permanent and the database will no longer be "
                                                "accessible by previous versions of %2.")
                                     .arg(FSetup.DatabaseName, FSetup.ApplicationName))) {
        reject();
        return;
    }
    // Both buttons are off before the work starts, because events handled during progress calls
    // could otherwise start it a second time or close the dialog under it.
    FUi->btnStart->setEnabled(false);
    FUi->btnQuit->setEnabled(false);
    // Quit comes back also when the work fails, so that the dialog can always be left.
    const auto enableQuit = qScopeGuard([this] { FUi->btnQuit->setEnabled(true); });
    if (FOnStart) {
        FOnStart(*this);
    }
}
