/*
 * Times reading and writing RTF through a QTextDocument, on generated inputs of about 1 MB of
 * mixed text and 2 MB of table rows. Both inputs are function-local statics built on first use,
 * ahead of the timed loops. Reading and writing have one shared body each, which takes its input
 * as a function pointer, so nothing is generated before the application exists. A round trip of
 * the table as RTF stands beside Qt's HTML round trip of a like table. Passes are bracketed by
 * Start and Stop of a named TFirstIteration, which reports after the loop.
 */
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "BenchSupport.h"
#include "FirstIteration.h"

namespace
{
    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_Rtf");
    }

    // About 1 MB of RTF as a station text grows: styled paragraphs with special characters, a score table,
    // and a picture.
    const QByteArray& Document()
    {
        static const QByteArray rtf = [] {
            QByteArray out(
                "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\r\n");
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // RTF carries picture bytes as hexadecimal digits, so the PNG takes twice its size.
            // The goal sizes are in twips: 64 pixels at 96 to the inch are 64 * 15 = 960.
            out += "\\pard{\\pict\\pngblip\\picw64\\pich64\\picwgoal960\\pichgoal960 " + png.toHex() + "}\\par\r\n";
            int n = 0;
            // The size is tested before an item is added, so the text ends slightly over 1 MB.
            while (out.size() < 1024 * 1024) {
                ++n;
                out += "\\pard\\li360\\sa120\\tx2880 \\f0\\fs20 Item " + QByteArray::number(n)
                       + ": the candidate \\b examines\\b0  the patient\\rquote s \\i abdomen\\i0 , "
                         "caf\\'e9 \\u8364? \\cf1 score\\cf0\\tab 2.5\\par\r\n";
                if (n % 50 == 0) {
                    out += "\\trowd\\cellx2000\\cellx4000\\intbl Done\\cell Not done\\cell\\row\r\n";
                }
            }
            // Closes the group opened by {\rtf1.
            return out + "}";
        }();
        return rtf;
    }

    // About 2 MB of one table of two-cell rows, as an exported results list grows.
    const QByteArray& TableDocument()
    {
        static const QByteArray rtf = [] {
            QByteArray out("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Results\\par\r\n");
            for (int row = 0; out.size() < 2 * 1024 * 1024; ++row) {
                // The figure cycles from 0.5 to 96.5: row 100 gives 100 % 97 = 3, so 3.5.
                // TableHtml repeats this rule and must change with it.
                out += "\\trowd\\cellx3000\\cellx6000\\intbl Candidate " + QByteArray::number(row) + "\\cell \\b "
                       + QByteArray::number(row % 97) + ".5\\b0\\cell\\row\r\n";
            }
            return out + "\\pard End\\par}";
        }();
        return rtf;
    }

    // The document is made only once the application exists.
    void ReadBenchmark(benchmark::State& state, const QByteArray& (*document)(), TFirstIteration& first)
    {
        Application();
        const QByteArray& rtf = document();
        for (auto _ : state) {
            first.Start();
            // A new document each pass, so the reader starts from an empty one. It is destroyed
            // after Stop, but still within the library's own timing.
            QTextDocument doc;
            TRtfReader::Read(rtf, doc);
            benchmark::DoNotOptimize(doc.characterCount());
            first.Stop();
        }
        first.Report(state);
        state.SetBytesProcessed(state.iterations() * rtf.size());
    }

    // The floor of reading: writing the same document back out.
    void WriteBenchmark(benchmark::State& state, const QByteArray& (*document)(), TFirstIteration& first)
    {
        Application();
        QTextDocument doc;
        // Read once, outside the loop. The writer gets what the reader kept of the RTF, so a
        // change in the reader can move these figures too.
        TRtfReader::Read(document(), doc);
        qsizetype written = 0;
        for (auto _ : state) {
            first.Start();
            const QByteArray out = TRtfWriter::Write(doc);
            written = out.size();
            benchmark::DoNotOptimize(out.constData());
            first.Stop();
        }
        first.Report(state);
        // The rate counts bytes written, not the size of the RTF read in. The last pass stands for
        // all, as the same document is written each time.
        state.SetBytesProcessed(state.iterations() * written);
    }

    // The table read, written and read again, as a results list is opened, saved and opened once more.
    void BM_RoundTripRtfTable(benchmark::State& state)
    {
        Application();
        const QByteArray& rtf = TableDocument();
        TFirstIteration& first = FirstIteration("RoundTripRtfTable");
        for (auto _ : state) {
            first.Start();
            QTextDocument doc;
            TRtfReader::Read(rtf, doc);
            const QByteArray written = TRtfWriter::Write(doc);
            QTextDocument again;
            TRtfReader::Read(written, again);
            benchmark::DoNotOptimize(again.characterCount());
            first.Stop();
        }
        first.Report(state);
    }

    // The same table as plain HTML: its rows of two cells of the same widths, the figure in bold.
    QString TableHtml()
    {
        // Counts table rows: \trowd does not match, as a t follows its backslash, so each row
        // counts once.
        const qsizetype rows = TableDocument().count("\\row");
        QString html = QStringLiteral("<p>Results</p><table cellspacing=\"0\">");
        for (qsizetype row = 0; row < rows; ++row) {
            // A width of 200 pixels matches the 3000 twips between cell edges at 15 twips a pixel.
            // In %2.5 only %2 is a place marker and .5 stays as text, so row 100 gives 3.5.
            html += QStringLiteral("<tr><td width=\"200\">Candidate %1</td><td width=\"200\"><b>%2.5</b></td></tr>")
                        .arg(row)
                        .arg(row % 97);
        }
        return html + QStringLiteral("</table><p>End</p>");
    }

    // The floor of the round trip: Qt's own import and export of the same table as HTML.
    void BM_RoundTripHtmlTableFloor(benchmark::State& state)
    {
        Application();
        const QString html = TableHtml();
        TFirstIteration& first = FirstIteration("RoundTripHtmlTableFloor");
        for (auto _ : state) {
            first.Start();
            QTextDocument doc;
            doc.setHtml(html);
            const QString written = doc.toHtml();
            benchmark::DoNotOptimize(written.constData());
            first.Stop();
        }
        first.Report(state);
    }

    void BM_ReadRtf(benchmark::State& state)
    {
        ReadBenchmark(state, Document, FirstIteration("ReadRtf"));
    }

    void BM_WriteRtf(benchmark::State& state)
    {
        WriteBenchmark(state, Document, FirstIteration("WriteRtf"));
    }

    void BM_ReadRtfTable(benchmark::State& state)
    {
        ReadBenchmark(state, TableDocument, FirstIteration("ReadRtfTable"));
    }

    void BM_WriteRtfTable(benchmark::State& state)
    {
        WriteBenchmark(state, TableDocument, FirstIteration("WriteRtfTable"));
    }
} // namespace

BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtfTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRtfTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripRtfTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripHtmlTableFloor)->Unit(benchmark::kMillisecond);
