/*
 * Times merged printing of one station's sheets for a run of candidates into a single PDF, and
 * beside it the bare layout engine drawing as many pages, so that the gap between the two shows
 * what merging costs. Both benchmarks build the same in-memory exam, form, station and candidates
 * first, outside the timed loop. The first then hands a print job to the station printer and
 * changes the candidate before each sheet; the second binds the layout engine once and repeats the
 * same page on a painter. Opening and finishing the PDF falls inside each timed iteration in both.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "sheets/PdfPrintJob.h"
#include "sheets/StationPrint.h"
#include "sheets/frmOSCEStnPrint.h"
#include "BenchSupport.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Shared by the candidate list and both print loops: the merged loop indexes the candidates up
    // to this count, so the list must hold at least as many.
    constexpr int Sheets = 200;

    QGuiApplication& Application()
    {
        // Both benchmarks call this before they build anything else, as Qt's fonts and painting
        // need a QGuiApplication.
        return BenchApplication<QGuiApplication>("bench_StationPrint");
    }

    // A form of 26 question areas with a header, footers and the identification row, and a station of 20 items
    // with three responses each; 200 candidates to merge.
    struct TRun
    {
        TRun()
        {
            Session.Options().AuditEnabled = false;
            Exam.fName = QStringLiteral("Benchmark");
            Exam.fClientDef = std::make_unique<TClientDef>();
            TClientDef& form = *Exam.fClientDef;
            form.fColumnWidth = 100;
            form.fOMRPos = 1140;
            form.fDocCode = 5;
            form.fOverprint = {760, 0, 1, 0, 0, 0, 0, 5, 16, 10, msNone, true, 0, 0};
            Area(akHeader, {60, 20, 780, 50}, BenchRtf("&ExamTitle &StationName &CandNo &CandName"));
            // Built by hand because Area() sets neither a response rectangle nor the question
            // fields, and fixes the repeat count at 1 where this one needs 26.
            auto questions = std::make_unique<TSheetArea>();
            questions->fPerson = ptAll;
            questions->fAreaKind = akResponse;
            questions->fQuestion = true;
            questions->fRect = {60, 60, 580, 100};
            questions->fRespRect = {600, 60, 800, 100};
            questions->fResponseNo = 1;
            questions->fRepeatCount = 26;
            form.AddArea(std::move(questions));
            Area(akFooter, {60, 1100, 400, 1130}, BenchRtf("Page &PageNo"), QStringLiteral("Page No"));
            Area(akFooter, {400, 1100, 780, 1130}, BenchRtf("Please turn over"), QStringLiteral("PTO"));
            Station.Header().fNumber = 4;
            Station.Header().fTitle = QStringLiteral("Abdominal examination");
            Station.StationDetail().fStnStyle = ossInteractive;
            Station.fText[ptExaminer] = BenchRtf("Station introduction for &CandName");
            for (int i = 0; i < 20; ++i) {
                TCustomOSCEItem& item = Station.AddItem(ptExaminer);
                item.fText = BenchRtf("Item " + QByteArray::number(i + 1) + ": examines the abdomen (&Marks).");
                for (int j = 0; j < 3; ++j) {
                    TCustomOSCEResponse& response = item.AddResponse();
                    response.fText = BenchRtf("Response " + QByteArray::number(j + 1));
                    response.fPrintText = true;
                    response.fTextList = {QStringLiteral("Yes"), QStringLiteral("No")};
                    // Runs parallel to the text list above: "Yes" stands beside "1" and "No"
                    // beside "0", so the two must keep the same length and order.
                    response.fScoreList = {QStringLiteral("1"), QStringLiteral("0")};
                }
            }
            for (int i = 0; i < Sheets; ++i) {
                auto candidate = std::make_unique<TCandidate>();
                candidate->fCandRef = i + 1;
                candidate->fCandNo = QStringLiteral("N%1").arg(i + 1);
                candidate->fCandName = QStringLiteral("Candidate %1").arg(i + 1);
                Candidates.push_back(std::move(candidate));
            }
        }

        // Adds one unrepeated area to the form; the form must already exist, so the constructor
        // creates it before the first call.
        void Area(TAreaKind kind, const TSheetRect& rect, const QByteArray& text, const QString& name = QString())
        {
            auto area = std::make_unique<TSheetArea>();
            area->fPerson = ptAll;
            area->fAreaKind = kind;
            area->fRect = rect;
            area->fText = text;
            area->fRepeatCount = 1;
            Exam.fClientDef->AddArea(std::move(area));
            TSheetAreas& areas = Exam.fClientDef->fSheetAreas;
            if (!name.isEmpty()) {
                // The area was moved into the form, so the local pointer is empty here and the
                // name is set through the list's last entry, which counts on AddArea appending.
                areas.Items(areas.Count() - 1)->fName = name;
            }
        }

        // The order of these members matters: the exam takes the session's address and the station
        // the exam's, so each must be constructed after, and destroyed before, the one it points
        // to.
        TestSupport::TTempHome Home;
        TGlobals Session;
        TOSCE Exam {&Session};
        TOSCEStation Station {&Exam};
        std::vector<std::unique_ptr<TCandidate>> Candidates;
        QTemporaryDir Dir;
    };

    void MergedSheetsIntoPdf(benchmark::State& state)
    {
        Application();
        TRun run;
        TTwRichText richEdit;
        TStationPrint printer(richEdit, run.Session);
        printer.SetOSCE(&run.Exam);
        printer.Station = &run.Station;
        printer.ClientDef = run.Exam.fClientDef.get();
        // The same form serves as both definitions.
        printer.SheetDef = run.Exam.fClientDef.get();
        printer.Person = ptExaminer;
        for (auto _ : state) {
            TPdfPrintJob job(run.Dir.filePath(QStringLiteral("run.pdf")), twsA4);
            printer.BeginJob(job);
            for (int i = 0; i < Sheets; ++i) {
                // A new page is asked for between sheets only: 200 sheets make 199 calls, as the
                // first goes on the page the job opens with.
                if (i > 0) {
                    job.Device().newPage();
                }
                printer.Candidate = run.Candidates[static_cast<std::size_t>(i)].get();
                printer.PrintStation(false);
            }
            printer.EndJob();
        }
        // Counts sheets, not runs: 10 iterations report 2000 items.
        state.SetItemsProcessed(state.iterations() * Sheets);
    }

    // The floor: the same pages laid out by the station layout alone, without alignment, identification rows,
    // header and footer areas or substitution codes.
    void LayoutAloneIntoPdf(benchmark::State& state)
    {
        Application();
        TRun run;
        TTwRichText richEdit;
        TfrmOSCEStnPrint engine(richEdit);
        TCustomItemList<TCustomOSCEResponse> specials;
        // Done once, before timing, so the loop measures drawing and PDF writing without the
        // binding.
        BindStationLayout(engine, run.Station, *run.Exam.fClientDef, ptExaminer, specials);
        for (auto _ : state) {
            QPdfWriter pdf(run.Dir.filePath(QStringLiteral("floor.pdf")));
            pdf.setResolution(1200);
            // Set before the painter begins, since a layout changed during painting would apply
            // only from the next new page.
            pdf.setPageLayout(StnPageLayout(twsA4));
            QPainter painter(&pdf);
            // The painter is new in each iteration, so the engine must be given it again before it
            // draws.
            engine.SetCanvas(&painter);
            for (int i = 0; i < Sheets; ++i) {
                if (i > 0) {
                    pdf.newPage();
                }
                engine.PrintToCanvas();
            }
            // Finishes the PDF within the iteration, so that its writing is timed too.
            painter.end();
        }
        state.SetItemsProcessed(state.iterations() * Sheets);
    }
} // namespace

// The time shown is for a whole run of sheets: 400 ms would mean 2 ms a sheet.
BENCHMARK(MergedSheetsIntoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutAloneIntoPdf)->Unit(benchmark::kMillisecond);
