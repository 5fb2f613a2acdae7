/*
 * Shows a text in a plain-text editor, either lines handed over by the caller or a file read when
 * the window is shown. Most setters store a value and let LayoutButtons refresh what is visible;
 * whether Cancel appears, and how the OK button is labelled, is settled in showEvent, because it
 * depends on the read-only state at that moment. ViewStrings and EditStrings wrap the whole
 * sequence: set up a viewer on the stack, run it modally and, when editing, read the lines back.
 */
#include "foundation/ui/frmViewFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QVBoxLayout>

#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PrintStrings.h"

TfrmViewFile::TfrmViewFile(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , memFileView(new QPlainTextEdit(this))
    , pnlFileName(new QLabel(this))
    , btnHelp(new QPushButton(tr("&Help"), this))
    , btnCancel(new QPushButton(tr("&Cancel"), this))
    , btnOK(new QPushButton(tr("&Close"), this))
    , btnOpen(new QPushButton(tr("&Open File"), this))
    , btnPrint(new QPushButton(tr("&Print"), this))
{
    setObjectName(QStringLiteral("frmViewFile"));
    memFileView->setObjectName(QStringLiteral("memFileView"));
    memFileView->setReadOnly(true);
    memFileView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the buttons instead of being typed into the text; SetTabStops reverses this
    // when it gets widths.
    memFileView->setTabChangesFocus(true);
    pnlFileName->setObjectName(QStringLiteral("pnlFileName"));
    pnlFileName->setFixedHeight(25);
    for (QPushButton* button : {btnHelp, btnCancel, btnOK, btnOpen, btnPrint}) {
        button->setMinimumSize(93, 33);
        // Auto-default buttons become the default when they get the focus; switched off, this
        // leaves Close as the default button.
        button->setAutoDefault(false);
    }
    btnOK->setDefault(true);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnOpen);
    bottom->addWidget(btnPrint);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlFileName);
    layout->addWidget(memFileView, 1);
    layout->addLayout(bottom);
    resize(632, 446);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { OpenFileOrTell(this, FFileName); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmViewFile::Print);
    LayoutButtons();
}

QString TfrmViewFile::FileName() const
{
    return FFileName;
}

void TfrmViewFile::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    LayoutButtons();
}

// Reads the editor, so the user's edits are included. Empty lines are kept, and an empty editor
// gives a list of one empty line, not an empty list.
QStringList TfrmViewFile::Strings() const
{
    return memFileView->toPlainText().split(QLatin1Char('\n'));
}

// A line that itself contains a line feed comes back from Strings as two. If a file name is set as
// well, showEvent replaces these lines with the file's text once it can open the file.
void TfrmViewFile::SetStrings(const QStringList& lines)
{
    FStrings = lines;
    memFileView->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TfrmViewFile::HelpCategory() const
{
    return FHelpCategory;
}

void TfrmViewFile::SetHelpCategory(const QString& category)
{
    FHelpCategory = category;
    LayoutButtons();
}

bool TfrmViewFile::ReadOnly() const
{
    return memFileView->isReadOnly();
}

// Set this before showing the window: showEvent derives the Cancel button and the OK caption from
// it.
void TfrmViewFile::SetReadOnly(bool readOnly)
{
    memFileView->setReadOnly(readOnly);
}

bool TfrmViewFile::ShowFileName() const
{
    return FShowFileName;
}

void TfrmViewFile::SetShowFileName(bool value)
{
    FShowFileName = value;
    LayoutButtons();
}

bool TfrmViewFile::ShowOpen() const
{
    return FShowOpen;
}

void TfrmViewFile::SetShowOpen(bool value)
{
    FShowOpen = value;
    LayoutButtons();
}

bool TfrmViewFile::ShowPrint() const
{
    return FShowPrint;
}

void TfrmViewFile::SetShowPrint(bool value)
{
    FShowPrint = value;
    LayoutButtons();
}

bool TfrmViewFile::ShowCancel() const
{
    return FShowCancel;
}

// Needs no LayoutButtons, since Cancel is handled in showEvent; a change made while the window is
// open shows at the next opening.
void TfrmViewFile::SetShowCancel(bool value)
{
    FShowCancel = value;
}

// With widths 60, 90 the tabs stand at 60, 120, 180 and so on. An empty list leaves Qt's default
// distance and keeps Tab as the key that changes focus.
void TfrmViewFile::SetTabStops(const QList<int>& widths)
{
    if (widths.isEmpty()) {
        return;
    }
    // A plain-text edit has one tab distance: the first stop's width stands for all.
    memFileView->setTabChangesFocus(false);
    memFileView->setTabStopDistance(widths.constFirst());
}

// The suffix is the same for every control, so the widget passed in is ignored.
QString TfrmViewFile::GetHashSuffix(QWidget*) const
{
    return FHelpCategory;
}

// Safe to call in any order with the setters, as it derives each state afresh from the fields. The
// name label needs both its switch and a name, and Help needs a category.
void TfrmViewFile::LayoutButtons()
{
    pnlFileName->setVisible(FShowFileName && !FFileName.isEmpty());
    btnHelp->setVisible(!FHelpCategory.isEmpty());
    btnOpen->setVisible(FShowOpen);
    btnPrint->setVisible(FShowPrint);
}

void TfrmViewFile::showEvent(QShowEvent* event)
{
    // An editable text gets Cancel even when FShowCancel is off, so that edits can be dropped; a
    // read-only one gets it on request. With Cancel beside it the other button reads OK, otherwise
    // Close.
    const bool cancelVisible = !(memFileView->isReadOnly() && !FShowCancel);
    btnCancel->setVisible(cancelVisible);
    btnOK->setText(cancelVisible ? tr("OK") : tr("&Close"));
    if (!FFileName.isEmpty()) {
        QFile file(FFileName);
        // Text mode turns CR LF into the single line feed that Strings splits at. If the file does
        // not open, the editor keeps the text it had.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            memFileView->setPlainText(QTextStream(&file).readAll());
        }
        pnlFileName->setText(QStringLiteral("  ") + QFileInfo(FFileName).fileName());
    } else {
        pnlFileName->clear();
    }
    TfrmBaseSizeableDialog::showEvent(event);
}

void TfrmViewFile::Print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    try {
        // Without a file the editor's current text is printed; with one, lp reads the file from
        // disk, so changes made in the editor are not in the printout.
        if (FFileName.isEmpty()) {
            PrintStrings(&printer, Strings(), memFileView->font(), false, 0.75, 0.5, 0.75, 1.0, 6);
        } else {
            // The chosen printer receives the file; the system's default printer stays as it was.
            if (!QProcess::startDetached(QStringLiteral("lp"),
                                         {QStringLiteral("-d"), printer.printerName(), FFileName})) {
                // startDetached reports whether lp could be started, not whether the job was
                // printed.
                TMessageBox::Error(this,
                                   tr("The file could not be sent to the printer %1.").arg(printer.printerName()));
            }
        }
    } catch (const EPrinter& e) {
        TMessageBox::Error(this, e.Message());
    }
}

// No file name is set, so showEvent leaves the lines alone and the name label stays hidden.
void ViewStrings(const QStringList& lines, const QString& caption, const QList<int>& tabs, const QString& helpCategory)
{
    TfrmViewFile viewer;
    viewer.setWindowTitle(caption);
    viewer.SetHelpCategory(helpCategory);
    viewer.SetShowPrint(false);
    viewer.SetStrings(lines);
    viewer.SetTabStops(tabs);
    viewer.exec();
}

void ViewStringsWithoutTabs(const QStringList& lines, const QString& caption, const QString& helpCategory)
{
    ViewStrings(lines, caption, {}, helpCategory);
}

// Cancel and Escape leave the caller's lines untouched, as they are assigned after an accepted
// exec().
bool EditStrings(QStringList& lines, const QString& caption, const QString& helpCategory)
{
    TfrmViewFile viewer;
    viewer.setWindowTitle(caption);
    viewer.SetHelpCategory(helpCategory);
    viewer.SetShowPrint(false);
    viewer.SetReadOnly(false);
    viewer.SetStrings(lines);
    if (viewer.exec() != QDialog::Accepted) {
        return false;
    }
    lines = viewer.Strings();
    return true;
}
