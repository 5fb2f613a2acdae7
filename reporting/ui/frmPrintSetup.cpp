/*
 * Asks where and how a report is to be printed: preview, printer or file, with page range, copies
 * and orientation. The first showing runs Prepare, which settles the device and printer and fills
 * the controls from FSetup; the click handlers then enable whatever suits the choice. AcceptDialog
 * checks the file name, writes the controls to FSetup and applies it. The document types are
 * handled as offsets from ftPDF, so the endings, the filter texts and the enumeration have to keep
 * one order.
 */
#include "reporting/ui/frmPrintSetup.h"

#include <optional>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>

#include "foundation/StandardFolders.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "model/Printers.h"
#include "reporting/PrintSetup.h"
#include "ui_frmPrintSetup.h"

namespace
{
    // The endings of the document types, from the PDF on; a type's first ending is the one it is given.
    const QList<QStringList> DocumentEndings {{QStringLiteral(".pdf")},
                                              {QStringLiteral(".htm"), QStringLiteral(".html")},
                                              {QStringLiteral(".rtf")},
                                              {QStringLiteral(".txt")},
                                              {QStringLiteral(".xlsx")}};

    // The document type a file name's ending asks for, as its index from the PDF on.
    std::optional<int> DocumentTypeOfEnding(const QString& fileName)
    {
        // The ending is compared in lower case with its dot: "Report.HTML" gives ".html" and type
        // 1. A name without an ending gives just ".", which matches nothing.
        const QString ending = u'.' + QFileInfo(fileName).suffix().toLower();
        for (int type = 0; type < DocumentEndings.size(); ++type) {
            if (DocumentEndings.at(type).contains(ending)) {
                return type;
            }
        }
        return std::nullopt;
    }

    bool Allowed(const TPrintSetup& setup, TTwOutputDevice device)
    {
        // OutputOptions holds one bit for each device that may be chosen.
        return (setup.OutputOptions & OutputDeviceBit(device)) != 0;
    }
} // namespace

TfrmPrintSetup::TfrmPrintSetup(TPrintSetup& setup, QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmPrintSetup>())
    , FSetup(setup)
{
    FUi->setupUi(this);
    auto* help = FUi->btnButtons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    // The accept and reject roles make the button box emit accepted and rejected, which are
    // connected below; Help is connected by its own click.
    auto* print = FUi->btnButtons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setDefault(true);
    FUi->btnButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmPrintSetup::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmPrintSetup::reject);
    for (QRadioButton* device : {FUi->rbScreen, FUi->rbPrinter, FUi->rbFile}) {
        connect(device, &QRadioButton::clicked, this, &TfrmPrintSetup::DeviceClicked);
    }
    for (QRadioButton* range : {FUi->rbAllPages, FUi->rbPages}) {
        connect(range, &QRadioButton::clicked, this, &TfrmPrintSetup::RangeClicked);
    }
    connect(FUi->btnBrowse, &QPushButton::clicked, this, &TfrmPrintSetup::BrowseClicked);
    // Each end of the range bounds the other.
    connect(FUi->speFromPage, &QSpinBox::valueChanged, this, [this](int value) {
        // With a range of 3 to 8, the first page cannot go past 8 nor the last below 3.
        if (value > 0) {
            FUi->speToPage->setMinimum(value);
        }
    });
    connect(FUi->speToPage, &QSpinBox::valueChanged, this, [this](int value) {
        if (value > 0) {
            FUi->speFromPage->setMaximum(value);
        }
    });
}

TfrmPrintSetup::~TfrmPrintSetup() = default;

QString TfrmPrintSetup::NoPrinterMessage()
{
    return QStringLiteral("No printer has been installed.");
}

QString TfrmPrintSetup::FileFilter()
{
    // The order has to match DocumentEndings: BrowseClicked splits this text at ";;" and uses the
    // place of a filter as the document type.
    return QStringLiteral("Portable Document Format (*.pdf);;Hypertext Markup Language (*.htm);;Rich Text Format "
                          "(*.rtf);;Plain Text (*.txt);;Microsoft Excel Workbook (*.xlsx)");
}

void TfrmPrintSetup::showEvent(QShowEvent* event)
{
    // The dialog takes its place first: a message while preparing ("No printer has been installed.") stands over it,
    // not at the screen's corner where the dialog is until it is placed.
    TfrmBaseDialog::showEvent(event);
    // A dialog can receive further show events, for instance when it is restored; preparing again
    // would overwrite what the user has entered.
    if (!FPrepared) {
        FPrepared = true;
        Prepare();
    }
}

void TfrmPrintSetup::Prepare()
{
    if (FSetup.OutputDevice == sodNone) {
        FSetup.OutputDevice = sodPrinter;
    }
    const QStringList printers = Printers().InstalledPrinters();
    if (printers.isEmpty()) {
        TMessageBox::Warning(this, NoPrinterMessage());
        // The preview is withdrawn together with the printer, leaving the file. This has to come
        // before the radio buttons are set, because they take their checked and enabled states
        // from these fields.
        FSetup.OutputOptions &= ~(OutputDeviceBit(sodPreview) | OutputDeviceBit(sodPrinter));
        FSetup.OutputDevice = sodFile;
    } else {
        FUi->cbxPrinter->addItems(printers);
        // The remembered printer is taken if it is still installed, otherwise the current one. If
        // that is not in the list either, indexOf gives -1 and the first entry is selected.
        const QString wanted =
            printers.contains(FSetup.OutputPrinter) ? FSetup.OutputPrinter : Printers().CurrentPrinter();
        FUi->cbxPrinter->setCurrentIndex(std::max<qsizetype>(0, printers.indexOf(wanted)));
    }
    FUi->rbScreen->setChecked(FSetup.OutputDevice == sodPreview);
    FUi->rbPrinter->setChecked(FSetup.OutputDevice == sodPrinter);
    FUi->rbFile->setChecked(FSetup.OutputDevice == sodFile);
    FUi->rbScreen->setEnabled(Allowed(FSetup, sodPreview));
    FUi->rbPrinter->setEnabled(Allowed(FSetup, sodPrinter));
    FUi->rbFile->setEnabled(Allowed(FSetup, sodFile));

    FUi->chkSeparate->setVisible(FSetup.ShowSeparate);
    if (!FSetup.SeparateText.isEmpty()) {
        FUi->chkSeparate->setText(QStringLiteral("Individual files for each ") + FSetup.SeparateText);
    }
    FUi->chkSeparate->setChecked(FSetup.SeparateFiles);

    if (FSetup.OutputFile.isEmpty()) {
        // The name is joined directly to the folder, so the folder has to come with its closing
        // separator.
        FSetup.OutputFile = GetMyDocumentsDir(false) + QStringLiteral("report.pdf");
    }
    FUi->edtFile->setText(QDir::toNativeSeparators(FSetup.OutputFile));
    // The copies and the page range start afresh at one copy of all pages; the values in FSetup
    // are not shown.
    FUi->speCopies->setValue(1);
    (FSetup.OutputOrientation == roLandscape ? FUi->rbLandscape : FUi->rbPortrait)->setChecked(true);
    FUi->rbAllPages->setChecked(true);
    FUi->speFromPage->setValue(1);
    FUi->speToPage->setValue(99999);
    // Setting the buttons in code does not emit clicked, so both handlers are called directly to
    // bring the dependent controls into line.
    DeviceClicked();
    RangeClicked();
}

void TfrmPrintSetup::DeviceClicked()
{
    // A device can be checked and yet not allowed, so both states are tested before its controls
    // are enabled.
    const bool printer = FUi->rbPrinter->isEnabled() && FUi->rbPrinter->isChecked();
    const bool file = FUi->rbFile->isEnabled() && FUi->rbFile->isChecked();
    FUi->cbxPrinter->setEnabled(printer);
    FUi->edtFile->setEnabled(file);
    FUi->btnBrowse->setEnabled(file);
    FUi->chkSeparate->setEnabled(file);
    // The orientation depends on the setup alone, not on the device.
    FUi->rgpOrientation->setEnabled(FSetup.AllowOrientationChange);
}

void TfrmPrintSetup::RangeClicked()
{
    const bool pages = FUi->rbPages->isChecked();
    FUi->speFromPage->setEnabled(pages);
    FUi->speToPage->setEnabled(pages);
}

void TfrmPrintSetup::BrowseClicked()
{
    const QFileInfo current(FUi->edtFile->text());
    QFileDialog dialog(this, QStringLiteral("Save Report As ..."), current.absolutePath(), FileFilter());
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Keeps the question before an existing file is overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const QStringList filters = FileFilter().split(QStringLiteral(";;"));
    // The current type becomes an index into the filters: ftPDF gives 0 and selects PDF. A type
    // outside the range takes the nearest end, so the index stays valid.
    const int typeIndex = std::clamp(static_cast<int>(FSetup.OutputFileType) - ftPDF, 0, int(filters.size()) - 1);
    dialog.selectNameFilter(filters.at(typeIndex));
    dialog.selectFile(current.fileName());
    if (!ExecuteSaveDialog(&dialog)) {
        return;
    }
    // A filter that is not found gives -1, which becomes 0, the PDF.
    const int chosen = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    FSetup.OutputFileType = static_cast<TTwOutputFileType>(ftPDF + chosen);
    const QFileInfo file(dialog.selectedFiles().constFirst());
    // A name already ending as the type is written (".html" for HTML) keeps its ending.
    if (DocumentTypeOfEnding(file.filePath()) == chosen) {
        FUi->edtFile->setText(QDir::toNativeSeparators(file.filePath()));
        return;
    }
    // Any other ending is replaced by the first ending of the chosen type. For "scan.doc" saved as
    // RTF, 8 - 3 - 1 leaves 4 characters, "scan", and the result is "scan.rtf"; a name without an
    // ending just has it added.
    const QString base = file.suffix().isEmpty()
                             ? file.filePath()
                             : file.filePath().left(file.filePath().size() - file.suffix().size() - 1);
    FUi->edtFile->setText(QDir::toNativeSeparators(base + DocumentEndings.at(chosen).constFirst()));
}

QString TfrmPrintSetup::UnknownEndingMessage(const QString& fileName)
{
    // Only the name is shown, without its folder. The endings listed here have to be kept in step
    // with DocumentEndings.
    return QStringLiteral("A report cannot be written to \"%1\": the file name must end in .pdf (PDF document), .htm "
                          "or .html (web page), .rtf (RTF document), .txt (plain text) or .xlsx (Excel workbook).")
        .arg(QFileInfo(fileName).fileName());
}

void TfrmPrintSetup::AcceptDialog()
{
    const QString fileName = QDir::fromNativeSeparators(FUi->edtFile->text());
    // A name typed with the ending of a document type asks for that type, which otherwise follows only the file type
    // last browsed for; an ending of no type the program writes would receive a document of another kind.
    const std::optional<int> typed = DocumentTypeOfEnding(fileName);
    // Checked only when printing to a file, and before FSetup is changed, so the user can correct
    // the name. A name with no ending at all passes and keeps the file type already set.
    if (FUi->rbFile->isChecked() && !typed && !QFileInfo(fileName).suffix().isEmpty()) {
        TMessageBox::Warning(this, UnknownEndingMessage(fileName));
        FUi->edtFile->setFocus();
        return;
    }
    // Holding Shift while accepting switches ShowSetupDialog on; without Shift the flag is left as
    // it is. The keyboard is asked directly, so the state is that of this moment.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)) {
        FSetup.ShowSetupDialog = true;
    }
    FSetup.OutputPrinter = FUi->cbxPrinter->currentText();
    FSetup.OutputFile = fileName;
    // The ending wins over the type browsed for: "marks.txt" gives index 3 and so ftPDF + 3.
    if (typed) {
        FSetup.OutputFileType = static_cast<TTwOutputFileType>(ftPDF + *typed);
    }
    FSetup.OutputCopies = FUi->speCopies->value();
    FSetup.OutputOrientation = FUi->rbLandscape->isChecked() ? roLandscape : roPortrait;
    const bool all = FUi->rbAllPages->isChecked();
    // The page boxes keep their values while all pages is selected, so they are passed over and
    // the full range of 1 to 99999 is stored.
    FSetup.OutputFromPage = all ? 1 : FUi->speFromPage->value();
    FSetup.OutputToPage = all ? 99999 : FUi->speToPage->value();
    if (FUi->rbScreen->isChecked()) {
        FSetup.OutputDevice = sodPreview;
    } else if (FUi->rbPrinter->isChecked()) {
        FSetup.OutputDevice = sodPrinter;
    } else {
        FSetup.OutputDevice = sodFile;
    }
    // Needs the device settled above: a tick counts only for output to a file and only if the
    // option was offered, since the box keeps its tick when disabled or hidden.
    FSetup.SeparateFiles = FSetup.OutputDevice == sodFile && FSetup.ShowSeparate && FUi->chkSeparate->isChecked();
    // Applied once every field is set and before the dialog closes.
    FSetup.Apply();
    TfrmBaseDialog::AcceptDialog();
}
