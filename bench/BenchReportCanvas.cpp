/*
 * Measures two stages of a report: recording a table into a document of positioned items, and
 * rendering that document to PDF in memory. Record supplies the input for all the benchmarks; only
 * the first one times it, while the others record once before their loop and reuse the result.
 * Each stage is paired with a floor that handles the same items without the canvas or renderer
 * logic.
 */
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportFonts.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "BenchSupport.h"

namespace
{
    constexpr int Pages = 200;
    constexpr int Columns = 10;
    constexpr double CellWidth = 0.7;

    // Called before any recording, because Qt needs the application object in place before it can
    // work with fonts.
    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_ReportCanvas");
    }

    // Depends on row and column alone, so every recording has the same texts. Row 3, column 2
    // gives 111 + 22 = 133, shown as 13.30; values run from 0.00 to 99.90.
    QString Cell(int row, int column)
    {
        return QString::number((row * 37 + column * 11) % 1000 / 10.0, 'f', 2);
    }

    // A results table as the station scores report draws it: boxed cells, alternate rows shaded.
    TReportDocument Record()
    {
        TReportCanvas canvas;
        canvas.SetMargins(0.25, 0.4, 0.25, 0.4);
        canvas.SetFont(QStringLiteral("Arial"), 12);
        canvas.BeginDocument(QStringLiteral("bench"));
        // The loop has no end condition of its own: it stops when the page numbered Pages has
        // fewer than two lines left. Checking before the row is drawn keeps a row from starting
        // where it might not fit.
        for (int row = 0;; ++row) {
            if (canvas.LinesLeft() < 2) {
                if (canvas.CurrentPage() == Pages) {
                    break;
                }
                canvas.NewPage();
            }
            // The tabs are cleared first, or each row would add ten more to those already set.
            canvas.ClearTabs();
            for (int column = 0; column < Columns; ++column) {
                canvas.SetTab(TReportCanvas::TabNext, pjRight, CellWidth, 0.01, bxAll);
            }
            canvas.SetTabShade(row % 2 ? 15 : 0);
            for (int column = 0; column < Columns; ++column) {
                canvas.PrintTab(Cell(row, column));
            }
            canvas.NewLine();
        }
        return canvas.EndDocument();
    }

    void BM_RecordTablePages(benchmark::State& state)
    {
        Application();
        for (auto _ : state) {
            benchmark::DoNotOptimize(Record());
        }
        state.SetItemsProcessed(state.iterations() * Pages);
    }

    BENCHMARK(BM_RecordTablePages)->Unit(benchmark::kMillisecond);

    // Floor: the same cells appended as items, without measuring or positioning.
    void BM_RecordFloor(benchmark::State& state)
    {
        Application();
        const TReportDocument document = Record();
        for (auto _ : state) {
            // Starts from an empty document each time, so the growth of the lists is included.
            TReportDocument copy;
            for (const TReportPage& page : document.Pages) {
                TReportPage target;
                for (const TReportItem& item : page.Items) {
                    target.Items.append(item);
                }
                copy.Pages.append(target);
            }
            benchmark::DoNotOptimize(copy);
        }
        state.SetItemsProcessed(state.iterations() * Pages);
    }

    BENCHMARK(BM_RecordFloor)->Unit(benchmark::kMillisecond);

    void BM_RenderPdf(benchmark::State& state)
    {
        Application();
        const TReportDocument document = Record();
        for (auto _ : state) {
            // Declared before the writer, which keeps a pointer to it, so the buffer is destroyed
            // last.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            RenderReport(document, writer);
            benchmark::DoNotOptimize(buffer.data().size());
        }
        state.SetItemsProcessed(state.iterations() * Pages);
    }

    BENCHMARK(BM_RenderPdf)->Unit(benchmark::kMillisecond);

    // Floor: a bare painter drawing the same texts at the same places onto a PDF, without shades or lines.
    void BM_RenderPdfFloor(benchmark::State& state)
    {
        Application();
        const TReportDocument document = Record();
        for (auto _ : state) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            // Lets positions be given at the reference resolution. The two factors cancel out: at
            // 1200 dots per inch an origin of 2 lands at 2400 dots, whatever the reference is.
            painter.scale(writer.resolution() / double(ReportReferenceDpi),
                          writer.resolution() / double(ReportReferenceDpi));
            bool first = true;
            for (const TReportPage& page : document.Pages) {
                // A QPdfWriter starts with its first page open, so a break there would leave a
                // blank page in front.
                if (!first) {
                    writer.newPage();
                }
                first = false;
                for (const TReportItem& item : page.Items) {
                    // Items of other kinds give a null pointer here and are skipped.
                    if (const auto* text = std::get_if<TReportText>(&item)) {
                        painter.setFont(ReferenceFont(text->Font));
                        painter.drawText(text->Origin * ReportReferenceDpi, text->Text);
                    }
                }
            }
            // Ending the painter completes the PDF, so the size read next is that of the whole
            // document.
            painter.end();
            benchmark::DoNotOptimize(buffer.data().size());
        }
        state.SetItemsProcessed(state.iterations() * Pages);
    }

    BENCHMARK(BM_RenderPdfFloor)->Unit(benchmark::kMillisecond);
} // namespace
