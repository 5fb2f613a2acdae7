/*
 * Joins the station printer to the windows around it, for a print run and for an on-screen
 * preview. Both paths prepare a TStationPrint through SetUp. A run keeps printer, job and dialog
 * together in one object and takes over the dialog's choices in Execute, so Execute has to succeed
 * before the choices and the job are used. A preview first draws the station into the preview
 * window's bitmap, then opens the window with an editor and handlers that work on the same station
 * printer.
 */
#include "sheets/ui/SheetWindows.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

#include "foundation/Exceptions.h"
#include "foundation/StandardFolders.h"
#include "foundation/TwRichText.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/frmViewFile.h"
#include "data/DatasetRoutines.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "sheets/StationPrint.h"
#include "sheets/ui/PrinterPrintJob.h"
#include "sheets/ui/StationDocuments.h"
#include "sheets/ui/StnLayoutDialogs.h"
#include "sheets/ui/StnLayoutEditor.h"
#include "sheets/ui/UnfitTextsPrompt.h"
#include "sheets/ui/frmPrintPreview.h"
#include "sheets/ui/frmSheets.h"
#include "sheets/ui/frmStationPrintDialog.h"

namespace
{
    // The examination's station, definitions and paper, and the printing of associated documents.
    void SetUp(TStationPrint& printer, TOSCE& osce, TOSCEStation& station)
    {
        // The definitions are handed over as raw pointers that the examination still owns, so it
        // has to outlive the printer. Without a sheet definition the pointer is null and the paper
        // falls back to A4.
        printer.SetOSCE(&osce);
        printer.Station = &station;
        printer.ClientDef = osce.fClientDef.get();
        printer.SheetDef = osce.fSheetDef.get();
        printer.PaperSize = osce.fSheetDef ? osce.fSheetDef->fSize : twsA4;
        printer.PrintDocument = PrintAssociatedDocument;
    }

    // The preview's Print: the printer chosen in the print dialog, with its own alignment.
    void PrintPreviewed(TStationPrint& printer, QWidget* parent)
    {
        // The texts are checked before a printer is asked for: declining the prompt or an error in
        // the check returns to the preview with nothing printed.
        try {
            const QStringList unfit = printer.TextsThatDoNotFit();
            if (!ConfirmUnfitTexts(parent, printer.DescribeAlikeTexts(), unfit)) {
                return;
            }
        } catch (const ETwError& error) {
            ShowException(parent, error);
            return;
        }
        QPrinter device(QPrinter::HighResolution);
        QPrintDialog dialog(&device, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        // Declared after the device it refers to, so it is destroyed first and its destructor can
        // still end a running job on a live printer.
        TPrinterPrintJob job(device, printer.PaperSize);
        job.SetPrinterName(device.printerName());
        try {
            // The folder and file name are joined without a separator, so the folder string has to
            // end with one.
            printer.Overprint().AlignIniFile = GetCommonAppDataSharedDir() + QStringLiteral("tarnomr.ini");
            printer.Overprint().GetOvpPrinters();
            printer.PrintFromPreview(job);
        } catch (const ETwError& error) {
            ShowException(parent, error);
        }
    }

    // The dialog, the station printer and the printer of one run; the printer prints at its own resolution on the
    // whole paper.
    class TStationPrintRun final : public IStationPrintRun
    {
    public:
        TStationPrintRun(TOSCE& osce, TOSCEStation& station, QWidget* parent)
            : FPrinter(QPrinter::HighResolution)
            , FStation(FRichEdit, osce.Session())
            , FJob(FPrinter, osce.fSheetDef ? osce.fSheetDef->fSize : twsA4)
        {
            // The station printer is set up before the dialog is built, because the dialog's
            // constructor already receives it.
            SetUp(FStation, osce, station);
            FDialog = std::make_unique<TfrmStationPrintDialog>(FStation, FPrinter, parent);
        }

        bool Execute() override
        {
            if (FDialog->exec() != QDialog::Accepted) {
                return false;
            }
            // Copied only on acceptance: after a cancelled dialog the choices, the person and the
            // job's printer name stay as they were.
            FChoices = FDialog->Choices();
            FStation.Person = FChoices.Person;
            FJob.SetPrinterName(FDialog->ChosenPrinter());
            return true;
        }

        const TPrintExamChoices& Choices() const override
        {
            return FChoices;
        }

        void SetDefaultPerson(TPersonType person) override
        {
            FDialog->SetDefaultPerson(person);
        }

        void SetAllStations(TStationsLoader stations) override
        {
            FDialog->SetAllStations(std::move(stations));
        }

        TStationPrint& Printer() override
        {
            return FStation;
        }

        IStnPrintJob& Job() override
        {
            return FJob;
        }

    private:
        // The order of these members matters, since they are built from top to bottom and
        // destroyed in reverse. The station printer uses the rich text, the job uses the printer
        // and the dialog uses both printers, so each has to come after what it refers to.
        QPrinter FPrinter;
        TTwRichText FRichEdit;
        TStationPrint FStation;
        TPrinterPrintJob FJob;
        std::unique_ptr<TfrmStationPrintDialog> FDialog;
        TPrintExamChoices FChoices;
    };
} // namespace

std::unique_ptr<IStationPrintRun> TSheetWindows::CreateStationPrint(TOSCE& osce, TOSCEStation& station, QWidget* parent)
{
    return std::make_unique<TStationPrintRun>(osce, station, parent);
}

void TSheetWindows::PreviewStation(TOSCE& osce, TOSCEStation& station, TStationPreview& request, QWidget* parent)
{
    TTwRichText richEdit;
    TStationPrint printer(richEdit, osce.Session());
    SetUp(printer, osce, station);
    printer.Person = request.Person;
    printer.Locked = request.Locked;
    printer.DrawRegionFrames = request.DrawRegionFrames;
    // The stored number is read as 0xRRGGBB and fromRgb ignores its alpha byte, so 0x00FFC080
    // becomes an opaque 255, 192, 128.
    printer.ShadingColor = QColor::fromRgb(static_cast<QRgb>(Globals().Options().ShadingColor));
    // Hands the lock state back on each way out, including the early return after a drawing error.
    // It is declared after the printer, so the printer still exists when it runs.
    const auto answer = qScopeGuard([&] { request.Locked = printer.Locked; });
    TfrmPrintPreview preview(parent);
    preview.SetPaperSize(printer.PaperSize);
    // Whose sheet is being laid out is said too: a station has one per person, and items put on the wrong one
    // leave the other to print with headers only.
    const TExamSettings& terms = Globals().ExamSettings();
    const QString person = request.Person == ptExaminer     ? terms.ExaminerLabel
                           : request.Person == ptRolePlayer ? terms.RolePlayerLabel
                                                            : terms.CandLabel;
    // With the labels "Station" and "Candidate", number 3 and the title "Chest Pain", this reads
    // "Station 3 - Chest Pain - Candidates' Sheet".
    preview.setWindowTitle(terms.StationLabel + u' ' + QString::number(station.Header().fNumber) + QStringLiteral(" - ")
                           + station.Header().fTitle + QStringLiteral(" - ") + person + QStringLiteral("s' Sheet"));
    preview.SetOsceStationInfoVisible(true);
    preview.SetShowButtonText(false);
    preview.SetBackgroundColor(QColor::fromRgb(static_cast<QRgb>(Globals().Options().DesignerColor)));
    printer.SetPageSink(&preview);
    try {
        // The painter lives only inside this block, so painting on the bitmap has ended before the
        // window opens. The guard below is destroyed before the painter and clears the canvas,
        // which keeps the printer from holding a dangling pointer.
        QPainter painter(&preview.Bitmap());
        printer.SetCanvas(&painter);
        const auto done = qScopeGuard([&] { printer.SetCanvas(nullptr); });
        printer.PrintToCanvas();
    } catch (const ETwError& error) {
        ShowException(parent, error);
        return;
    }
    // The window keeps the page drawn last when it opens.
    TStnLayoutDialogs prompts(preview);
    // Prompts and editor are locals that have to stay alive until exec returns, as the editor
    // refers to the prompts, the printer and the window.
    const TStnLayoutEditor editor(printer, preview, prompts);
    // The handlers capture locals by reference, which holds because exec blocks until the window
    // closes. The code lines are fetched at each request, not once beforehand.
    preview.SetOnShowCodes([&printer] {
        ViewStrings(printer.CodeLines(),
                    QStringLiteral("Available Substitution Codes"),
                    {150, 250, 200},
                    QStringLiteral("SubstitutionCodes"));
    });
    preview.SetPrintHandler([&printer, &preview] { PrintPreviewed(printer, &preview); });
    // The station is open once its window shows: the status bar no longer says it is being opened.
    MainWindowPort().SetStatus(QString());
    preview.exec();
}

void TSheetWindows::ShowDefinitionList(QWidget* parent)
{
    // The second argument is true only for a user at administrator level.
    TfrmSheets dialog(MainConnectionName(), Globals().UserLevel() == ulAdministrator, parent);
    dialog.exec();
}
