/*
 * Lets the user choose an age in months and a file, then archives the older audit entries there.
 * Showing the dialog resets its choices, and each change of months counts the matching entries
 * again. That count and the file name together decide whether OK is enabled. OK checks the path
 * and makes the folder before it archives, and the dialog closes only when nothing has failed.
 */
#include "data/ui/frmAuditMaintain.h"

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/PathTagTable.h"
#include "foundation/Plurals.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "data/Audit.h"
#include "ui_frmAuditMaintain.h"

namespace
{
    constexpr int MinimumMonths = 3;
}

TfrmAuditMaintain::TfrmAuditMaintain(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmAuditMaintain>())
{
    FUi->setupUi(this);
    FUi->speMonths->SetMinValue(MinimumMonths);
    FUi->speMonths->SetMaxValue(1200);
    FUi->speMonths->SetValue(MinimumMonths);
    // The frame's OK accepts at once; here OK first checks the file and archives.
    FUi->fraButtons->btnOK->disconnect();
    // This has to follow the bare disconnect, which would remove this connection as well.
    connect(FUi->fraButtons->btnOK, &QPushButton::clicked, this, &TfrmAuditMaintain::OKClicked);
    connect(FUi->speMonths, &TRTSpinEdit::Change, this, &TfrmAuditMaintain::MonthsChanged);
    connect(FUi->speMonths, &TRTSpinEdit::ButtonClick, this, &TfrmAuditMaintain::MonthsChanged);
    connect(FUi->edtFileName, &QLineEdit::textChanged, this, &TfrmAuditMaintain::UpdateOK);
    connect(FUi->btnSelect, &QPushButton::clicked, this, &TfrmAuditMaintain::SelectClicked);
    UpdateOK();
}

TfrmAuditMaintain::~TfrmAuditMaintain() = default;

TAudit* TfrmAuditMaintain::Audit() const
{
    return FAudit;
}

void TfrmAuditMaintain::SetAudit(TAudit* audit)
{
    // Only the pointer is kept and nothing is counted here, so the audit should be set before the
    // dialog is shown and must outlive its use.
    FAudit = audit;
}

int TfrmAuditMaintain::Months() const
{
    // Rounding guards against a fractional value: 5.9999 gives 6, where a plain cast would give 5.
    return static_cast<int>(std::lround(FUi->speMonths->Value()));
}

void TfrmAuditMaintain::SetMonths(int months)
{
    FUi->speMonths->SetValue(months);
    // Called directly so that the count is refreshed even when the new value equals the old one
    // and the spin edit may have no change to report.
    MonthsChanged();
}

QString TfrmAuditMaintain::FileName() const
{
    return FUi->edtFileName->text();
}

void TfrmAuditMaintain::SetFileName(const QString& fileName)
{
    FUi->edtFileName->setText(fileName);
}

int TfrmAuditMaintain::Found() const
{
    return FFound;
}

QString TfrmAuditMaintain::FoundText(int count, int months)
{
    // With count 1 and months 3 this reads "Found 1 Audit Log entry older than 3 months."
    return QStringLiteral("Found %1 Audit Log %2 older than %3 %4.")
        .arg(QString::number(count),
             PluraliseCount(QStringLiteral("entry"), count),
             QString::number(months),
             PluraliseCount(QStringLiteral("month"), months));
}

void TfrmAuditMaintain::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    // Showing starts afresh, so months or a file name set beforehand are replaced by the minimum
    // and a newly stamped name. The time is written with hyphens because Windows does not allow
    // colons in file names.
    FFound = 0;
    SetFileName(GetMyDocumentsDir(true) + GetProductName() + QStringLiteral(" Audit Log ")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"))
                + QStringLiteral(".txt"));
    FUi->speMonths->SetMinValue(MinimumMonths);
    SetMonths(MinimumMonths);
}

void TfrmAuditMaintain::MonthsChanged()
{
    // Cleared before the query so that a failed count, or a missing audit, leaves 0 and keeps OK
    // disabled instead of keeping the count for another age.
    FFound = 0;
    if (FAudit != nullptr) {
        try {
            FFound = FAudit->ArchiveCount(Months());
        } catch (const ETwError& e) {
            ShowErrorDetails(QStringLiteral("Error: ") + e.Message(), &e);
        }
    }
    FUi->lbCount->setText(FoundText(FFound, Months()));
    UpdateOK();
}

void TfrmAuditMaintain::UpdateOK()
{
    FUi->fraButtons->btnOK->setEnabled(FFound >= 1 && !FileName().isEmpty());
}

void TfrmAuditMaintain::SelectClicked()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Text Files (*.txt)"));
    dialog.selectFile(FileName());
    if (ExecuteSaveDialog(&dialog) && !dialog.selectedFiles().isEmpty()) {
        // Setting the text fires textChanged, which brings OK in line through UpdateOK.
        SetFileName(dialog.selectedFiles().front());
    }
}

void TfrmAuditMaintain::OKClicked()
{
    const QString name = FileName();
    if (name.isEmpty()) {
        TMessageBox::Warning(this,
                             QStringLiteral("Please select a file to which all deleted Audit Log entries will be "
                                            "saved."));
        return;
    }
    if (!IsValidPath(name)) {
        TMessageBox::Warning(this, QStringLiteral("Path ") + name + QStringLiteral(" is invalid."));
        return;
    }
    // The folder is taken from the absolute path, so a bare file name resolves against the current
    // directory.
    const QString folder = QFileInfo(name).absolutePath();
    if (!CreateFolder(folder)) {
        TMessageBox::Warning(this, QStringLiteral("Path ") + folder + QStringLiteral(" cannot be created."));
        return;
    }
    try {
        if (FAudit != nullptr) {
            FAudit->Archive(Months(), name);
        }
    } catch (const ETwError& e) {
        // The dialog stays open with its choices, so that the user can pick another file or try again.
        ShowErrorDetails(QStringLiteral("Error: ") + e.Message(), &e);
        return;
    }
    accept();
}
