/*
 * Compares the writers that turn one recorded report into PDF, HTML, text, RTF and XLSX, and times
 * saving and reloading its snapshot. The report is recorded once and shared as a constant, so the
 * writers all get identical input. The floors work from the same pages reduced to lines of text
 * runs. Apart from the XLSX floor and the snapshot, which need a file name, the benchmarks pass a
 * small callable to a common loop that gives it a fresh memory buffer in each iteration.
 */
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportPdfWriter.h"
#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/reportcanvas/ReportTextWriters.h"
#include "BenchSupport.h"

namespace
{
    // Also the number of pages, and the item count of each iteration, so rates read as candidates
    // per second.
    constexpr int Candidates = 1000;
    constexpr int Stations = 20;

    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_ReportWriters");
    }

    // One page per candidate: a title and a boxed row of four cells per station.
    const TReportDocument& Document()
    {
        // Recorded on the first call and kept for the rest of the program. The application object
        // has to exist by then, because the canvas works with fonts.
        static const TReportDocument document = [] {
            TReportCanvas canvas;
            canvas.SetMargins(0.25, 0.4, 0.25, 0.4);
            canvas.BeginDocument(QStringLiteral("bench"));
            for (int candidate = 0; candidate < Candidates; ++candidate) {
                // The first candidate uses the page that is already open, so 1,000 candidates fill
                // exactly 1,000 pages.
                if (candidate > 0) {
                    canvas.NewPage();
                }
                canvas.SetFont(QStringLiteral("Arial"), 16);
                canvas.PrintLn(QStringLiteral("Candidate %1").arg(candidate, 4, 10, QLatin1Char('0')));
                canvas.SetFont(QStringLiteral("Arial"), 12);
                canvas.ClearTabs();
                // One column 2.5 wide for the name and three of 1.0 for the results, 5.5 in all.
                // They are set once per page and serve all its station rows.
                canvas.SetTab(0.5, pjLeft, 2.5, 0.05, bxAll);
                for (int column = 0; column < 3; ++column) {
                    canvas.SetTab(TReportCanvas::TabNext, pjRight, 1.0, 0.05, bxAll);
                }
                for (int station = 1; station <= Stations; ++station) {
                    canvas.PrintTab(QStringLiteral("Station %1").arg(station));
                    // The values follow from the two numbers, so each program run writes the same
                    // texts. Candidate 10 at station 4 gets 82, then 14 + 60 = 74, and Pass;
                    // stations divisible by 3 get Fail.
                    canvas.PrintTab(QString::number((candidate * 7 + station * 3) % 100));
                    canvas.PrintTab(QString::number((candidate + station) % 40 + 60));
                    canvas.PrintTab(station % 3 ? QStringLiteral("Pass") : QStringLiteral("Fail"));
                    canvas.NewLine();
                }
            }
            return canvas.EndDocument();
        }();
        return document;
    }

    // The texts of every page, line by line, as the floors write them.
    const QList<QList<TReportTextLine>>& Lines()
    {
        // Derived from Document on the first call and then kept, so the floors share one copy.
        static const QList<QList<TReportTextLine>> lines = [] {
            QList<QList<TReportTextLine>> pages;
            for (const TReportPage& page : Document().Pages) {
                pages.append(ReportTextLines(page));
            }
            return pages;
        }();
        return lines;
    }

    // Runs write once per iteration on an empty, open buffer. The application object comes first
    // and the document second, both ahead of the loop, so recording is not timed. Whatever write
    // creates on the buffer must be finished when it returns, because the size is read straight
    // afterwards.
    template <typename TWrite> void WriteToBuffer(benchmark::State& state, TWrite write)
    {
        Application();
        Document();
        for (auto _ : state) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            write(buffer);
            benchmark::DoNotOptimize(buffer.size());
        }
        state.SetItemsProcessed(state.iterations() * Candidates);
    }

    void BM_WritePdf(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) {
            WriteReportPdf(Document(), buffer, QStringLiteral("Vantrel"), QStringLiteral("Tarnwick"));
        });
    }

    BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

    // Floor: the same texts drawn at their places by a plain loop.
    void BM_PdfFloor(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) {
            QPdfWriter writer(&buffer);
            // Must match the factor used for the positions below: with 1200 dots per inch, an X of
            // 0.5 is drawn at 600 dots. Changing one without the other would shift and scale the
            // texts.
            writer.setResolution(1200);
            QPainter painter(&writer);
            // One font serves every run, so the titles recorded at 16 points are drawn at 12 here.
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            for (qsizetype page = 0; page < Lines().size(); ++page) {
                // The writer opens the first page itself; only later pages need a break.
                if (page > 0) {
                    writer.newPage();
                }
                for (const TReportTextLine& line : Lines()[page]) {
                    for (const TReportTextRun& run : line.Runs) {
                        painter.drawText(QPointF(run.X * 1200, line.Y * 1200), run.Text);
                    }
                }
            }
        });
    }

    BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond);

    void BM_WriteHtml(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) { WriteReportHtml(Document(), buffer); });
    }

    BENCHMARK(BM_WriteHtml)->Unit(benchmark::kMillisecond);

    void BM_WriteText(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) { WriteReportText(Document(), buffer); });
    }

    BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

    // Floor of HTML and text: the same texts, already in lines, into a text stream.
    void BM_TextStreamFloor(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) {
            // The stream holds text back in its own buffer and flushes it when destroyed at the
            // end of the callable, before the caller reads the size.
            QTextStream out(&buffer);
            for (const QList<TReportTextLine>& page : Lines()) {
                for (const TReportTextLine& line : page) {
                    for (const TReportTextRun& run : line.Runs) {
                        // Escaping is part of the measured work: a < in a text would come out as
                        // &lt;.
                        out << "<td>" << run.Text.toHtmlEscaped() << "</td>";
                    }
                    out << '\n';
                }
            }
        });
    }

    BENCHMARK(BM_TextStreamFloor)->Unit(benchmark::kMillisecond);

    void BM_WriteRtf(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) { WriteReportRtf(Document(), buffer); });
    }

    BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

    // Writes to memory, whereas the floor below goes through a file on disk; keep that in mind
    // when comparing the two times.
    void BM_WriteXlsx(benchmark::State& state)
    {
        WriteToBuffer(state, [](QBuffer& buffer) { WriteReportXlsx(Document(), buffer); });
    }

    BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);

    // Floor: the same cells by a plain libxlsxwriter loop.
    void BM_XlsxFloor(benchmark::State& state)
    {
        // WriteToBuffer does not fit here, as workbook_new takes a file name, so the preparation
        // and the item count are repeated. Calling Lines now keeps building them out of the timed
        // loop.
        Application();
        Lines();
        const QTemporaryDir folder;
        // libxlsxwriter expects a plain C string, so the path is converted to the encoding of the
        // file system. The byte array has to live as long as its constData pointer is in use.
        const QByteArray fileName = QFile::encodeName(folder.filePath(QStringLiteral("floor.xlsx")));
        for (auto _ : state) {
            lxw_workbook* workbook = workbook_new(fileName.constData());
            lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
            // Carries on from page to page, so all candidates end up below one another on a single
            // sheet.
            lxw_row_t row = 0;
            for (const QList<TReportTextLine>& page : Lines()) {
                for (const TReportTextLine& line : page) {
                    lxw_col_t column = 0;
                    for (const TReportTextRun& run : line.Runs) {
                        // The UTF-8 bytes exist only until the call returns, which is enough
                        // because libxlsxwriter keeps its own copy of the string.
                        worksheet_write_string(sheet, row, column++, run.Text.toUtf8().constData(), nullptr);
                    }
                    ++row;
                }
            }
            // Assembles and writes the file and frees the workbook, so it belongs inside the timed
            // loop, and neither workbook nor sheet may be used after it.
            workbook_close(workbook);
        }
        state.SetItemsProcessed(state.iterations() * Candidates);
    }

    BENCHMARK(BM_XlsxFloor)->Unit(benchmark::kMillisecond);

    // The page snapshot of a File run: written, read back.
    void BM_SnapshotRoundTrip(benchmark::State& state)
    {
        Application();
        // Outlives the loop and removes the snapshot when it is destroyed; each iteration writes
        // to the same file name.
        const QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("report.ndr"));
        for (auto _ : state) {
            // Saving comes first because the load reads that very file; the reported time is the
            // sum of both.
            Document().SaveToFile(fileName);
            benchmark::DoNotOptimize(TReportDocument::LoadFromFile(fileName));
        }
        state.SetItemsProcessed(state.iterations() * Candidates);
    }

    BENCHMARK(BM_SnapshotRoundTrip)->Unit(benchmark::kMillisecond);
} // namespace
