/*
 * Measures what it costs to lay out a station's sheet again after an edit, and how much of that is
 * the drawing itself. Both benchmarks build the same form and station in a TLayoutBenchRun outside
 * the timed loop. The first goes the editor's whole way, through the station printer into the
 * preview window; the second binds the station straight to the layout engine and lets it paint on
 * a single image. Each reports a page count beside its time, which shows whether the two still
 * handle a layout of similar length.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "foundation/TwRichText.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetArea.h"
#include "sheets/StationPrint.h"
#include "sheets/frmOSCEStnPrint.h"
#include "sheets/ui/StnLayoutEditor.h"
#include "sheets/ui/frmPrintPreview.h"
#include "BenchSupport.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    QApplication& LayoutBenchApplication()
    {
        return BenchApplication<QApplication>("bench_LayoutEditing");
    }

    // The layout window answers no prompt while the layout is only drawn again.
    class TSilentPrompts final : public IStnLayoutPrompts
    {
    public:
        // Returns false and leaves the caller's text as it was; the other prompts with a result do
        // the same. Nothing opens a dialog, so a prompt could not stall the benchmark.
        bool EditText(const QString&, QByteArray&, const QFont&) override
        {
            return false;
        }

        bool InputNumber(const QString&, const QString&, int&) override
        {
            return false;
        }

        void Warning(const QString&) override {}

        bool EditBorders(TBorder&, TBorderLine&, TBorderLineWidth&) override
        {
            return false;
        }

        bool EditItemScores(TStnItemScores&) override
        {
            return false;
        }

        bool EditResponseScores(const TStnResponseScores&) override
        {
            return false;
        }
    };

    // A form of 26 question areas and a station of 40 items with three responses each for the candidate, some
    // six pages of it.
    struct TLayoutBenchRun
    {
        TLayoutBenchRun()
        {
            Session.Options().AuditEnabled = false;
            Session.User().fPrivileges.fCanModifyQn = true;
            Exam.fClientDef = std::make_unique<TClientDef>();
            TClientDef& form = *Exam.fClientDef;
            form.fColumnWidth = 100;
            auto questions = std::make_unique<TSheetArea>();
            questions->fPerson = ptAll;
            questions->fAreaKind = akResponse;
            questions->fQuestion = true;
            questions->fRect = {60, 60, 580, 100};
            questions->fRespRect = {600, 60, 800, 100};
            questions->fResponseNo = 1;
            questions->fRepeatCount = 26;
            form.AddArea(std::move(questions));
            Station.Header().fNumber = 4;
            Station.fText[ptCandidate] = BenchRtf("Examine the abdomen.");
            // The 40 items with three responses each make 120 responses, each with its own rich
            // text for the layout to handle.
            for (int i = 0; i < 40; ++i) {
                TCustomOSCEItem& item = Station.AddItem(ptCandidate);
                item.fText = BenchRtf(QByteArray::number(i + 1) + ". Inspects, palpates and percusses.");
                for (int j = 0; j < 3; ++j) {
                    TCustomOSCEResponse& response = item.AddResponse();
                    response.fText = BenchRtf(QByteArray::number(j + 1) + ". Response");
                    response.fPrintText = true;
                    // The two lists run in parallel: "Yes" stands with the score 1 and "No" with
                    // 0, so they need the same length and order.
                    response.fTextList = {QStringLiteral("Yes"), QStringLiteral("No")};
                    response.fScoreList = {QStringLiteral("1"), QStringLiteral("0")};
                }
            }
        }

        // The order of these members matters: Exam takes the address of Session and Station that
        // of Exam, so each must be built after the one it points to. Destruction runs the other
        // way, with Home going last.
        TestSupport::TTempHome Home;
        TGlobals Session;
        TOSCE Exam {&Session};
        TOSCEStation Station {&Exam};
    };

    // One edit's redrawing: the whole station laid out again into the preview, its pages kept and one shown.
    void RedrawLayoutIntoPreview(benchmark::State& state)
    {
        LayoutBenchApplication();
        TLayoutBenchRun run;
        TTwRichText richEdit;
        TStationPrint printer(richEdit, run.Session);
        printer.SetOSCE(&run.Exam);
        printer.Station = &run.Station;
        // Both pointers refer to the one form that run.Exam owns. The printer gets only the raw
        // pointer, so the form must not be replaced while the printer is in use.
        printer.ClientDef = run.Exam.fClientDef.get();
        printer.SheetDef = run.Exam.fClientDef.get();
        TfrmPrintPreview preview;
        printer.SetPageSink(&preview);
        TSilentPrompts prompts;
        // The editor is declared last and is therefore destroyed before the printer, the preview
        // and the prompts it was given.
        TStnLayoutEditor editor(printer, preview, prompts);
        for (auto _ : state) {
            editor.RedrawLayout(2);
        }
        state.counters["pages"] = preview.LastPage();
    }

    // The floor: the layout alone drawing the same station on an image of the preview's page.
    void PrintToCanvasAlone(benchmark::State& state)
    {
        LayoutBenchApplication();
        TLayoutBenchRun run;
        TTwRichText richEdit;
        TfrmOSCEStnPrint engine(richEdit);
        TCustomItemList<TCustomOSCEResponse> specials;
        BindStationLayout(engine, run.Station, *run.Exam.fClientDef, ptCandidate, specials);
        TfrmPrintPreview preview;
        // The copy has the size and format of the preview's page but its own pixels, so painting
        // on it leaves the preview untouched.
        QImage page = preview.Bitmap().copy();
        for (auto _ : state) {
            // Wipes what the previous pass drew; without it the passes would paint over each
            // other. The filling is part of the measured time.
            page.fill(Qt::white);
            QPainter painter(&page);
            // The painter lives for one pass only, so the engine has to be given the new one
            // before each PrintToCanvas.
            engine.SetCanvas(&painter);
            engine.PrintToCanvas();
        }
        // The last painter is already destroyed here, so the engine's pointer to it is cleared.
        engine.SetCanvas(nullptr);
        state.counters["pages"] = engine.PageNo();
    }
} // namespace

BENCHMARK(RedrawLayoutIntoPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintToCanvasAlone)->Unit(benchmark::kMillisecond);
