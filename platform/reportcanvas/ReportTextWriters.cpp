/*
 * Writes a range of report pages as plain text, HTML or RTF. Each writer cuts the range with
 * Range, announces a page with Taking and gets its texts in reading order from ReportTextLines, so
 * lines, boxes, shades and pictures are left out. The result is built in memory and sent to the
 * device in one Write at the end, so an exception from the page event leaves the device untouched.
 */
#include "platform/reportcanvas/ReportTextWriters.h"

#include <algorithm>
#include <cmath>

#include <QIODevice>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/rtf/RtfWriter.h"

namespace
{
    constexpr double TextColumnsPerInch = 10;
    constexpr double RtfPixelsPerInch = 96;

    void Write(QIODevice& device, const QByteArray& bytes)
    {
        // A write that takes fewer bytes than given counts as a failure, just like the -1 of an
        // error.
        if (device.write(bytes) != bytes.size()) {
            throw EReportCanvasError(QStringLiteral("The document cannot be written: %1").arg(device.errorString()));
        }
    }

    // The pages of the range, counted from 1 and cut to the pages there are.
    QList<TReportPage> Range(const TReportDocument& document, int firstPage, int lastPage)
    {
        // Pages 3 to 99999 of a five-page report give first 3 and last 5, so mid(2, 3) returns
        // pages 3, 4 and 5. A report without pages, or a last page before the first, gives an
        // empty list.
        const qsizetype first = std::max(1, firstPage);
        const qsizetype last = std::min<qsizetype>(lastPage, document.Pages.size());
        return first > last ? QList<TReportPage>() : document.Pages.mid(first - 1, last - first + 1);
    }

    // Tells the page event the number of the range's page at the index.
    void Taking(const TReportPageEvent& onPage, int firstPage, qsizetype index)
    {
        if (onPage) {
            // Raises firstPage to 1 just as Range does, so the numbers told match the pages taken:
            // with firstPage 3, index 0 is page 3.
            onPage(std::max(1, firstPage) + static_cast<int>(index));
        }
    }

    QString Escaped(const QString& text)
    {
        return text.toHtmlEscaped();
    }
} // namespace

void WriteReportText(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage,
                     int lastPage,
                     const TReportPageEvent& onPage)
{
    QString out;
    const QList<TReportPage> pages = Range(document, firstPage, lastPage);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        Taking(onPage, firstPage, index);
        // The form feed stands between pages, so none comes before the first or after the last.
        if (index > 0) {
            out += QStringLiteral("\f\n");
        }
        for (const TReportTextLine& line : ReportTextLines(pages[index])) {
            QString text;
            for (const TReportTextRun& run : line.Runs) {
                // Puts a text at its place on a grid of ten characters per inch: one starting at
                // 2.5 inches belongs in column 25, so a line of 12 characters is first padded with
                // 13 spaces. A line already 30 long gets one space and the text starts at column
                // 31.
                const qsizetype column = std::lround(run.X * TextColumnsPerInch);
                if (text.size() < column) {
                    text += QString(column - text.size(), QLatin1Char(' '));
                } else if (!text.isEmpty()) {
                    // A text that reaches into the next one's column still stays apart from it.
                    text += QLatin1Char(' ');
                }
                text += run.Text;
            }
            out += text + QLatin1Char('\n');
        }
    }
    Write(device, out.toUtf8());
}

void WriteReportHtml(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage,
                     int lastPage,
                     const TReportPageEvent& onPage)
{
    const QList<TReportPage> pages = Range(document, firstPage, lastPage);
    // Links and anchors carry the report's own page numbers: a range starting at page 3 gets
    // page3, page4 and so on.
    const int number = std::max(1, firstPage);
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>table{border-collapse:collapse}td{padding:0 8px}"
                                 ".page{page-break-before:always}</style>\n</head>\n<body>\n")
                      .arg(Escaped(document.Title));
    out += QStringLiteral("<h1>Table Of Contents</h1>\n<ul class=\"toc\">\n");
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The single arg fills both places of %1, the link target and its label. The target must
        // equal the id given to the page's div below.
        out += QStringLiteral("<li><a href=\"#page%1\">Page %1</a></li>\n").arg(number + index);
    }
    out += QStringLiteral("</ul>\n");
    for (qsizetype index = 0; index < pages.size(); ++index) {
        Taking(onPage, firstPage, index);
        out += QStringLiteral("<div class=\"page\" id=\"page%1\">\n<table>\n").arg(number + index);
        // A line becomes a row with one cell for each text. The X positions are not kept, so a
        // line's second text stands in the second column wherever it was printed.
        for (const TReportTextLine& line : ReportTextLines(pages[index])) {
            out += QStringLiteral("<tr>");
            for (const TReportTextRun& run : line.Runs) {
                out += QStringLiteral("<td>") + Escaped(run.Text) + QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    Write(device, out.toUtf8());
}

void WriteReportRtf(const TReportDocument& document,
                    QIODevice& device,
                    int firstPage,
                    int lastPage,
                    const TReportPageEvent& onPage)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    // A new QTextDocument already holds one empty block. The first line takes that block over;
    // inserting another would leave an empty paragraph at the top.
    bool firstBlock = true;
    bool newPage = false;
    const QList<TReportPage> pages = Range(document, firstPage, lastPage);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const TReportPage& page = pages[index];
        Taking(onPage, firstPage, index);
        // The break waits for the page's first line of text. A page without text adds no block, so
        // it vanishes from the document, and the next page with text still gets a single break if
        // anything was written before it.
        newPage = !firstBlock;
        for (const TReportTextLine& line : ReportTextLines(page)) {
            QTextBlockFormat format;
            QList<QTextOption::Tab> tabs;
            QStringList texts;
            for (const TReportTextRun& run : line.Runs) {
                // The first text starts at the margin whatever its X, so it needs no tab stop.
                // Texts at 1, 2.5 and 4 inches give stops at 240 and 384 pixels, one for each tab
                // character that the join below puts between them.
                if (!texts.isEmpty()) {
                    tabs.append(QTextOption::Tab(run.X * RtfPixelsPerInch, QTextOption::LeftTab));
                }
                texts << run.Text;
            }
            format.setTabPositions(tabs);
            if (newPage) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                // Cleared at once, so that the page's further lines do not each start a new page.
                newPage = false;
            }
            if (firstBlock) {
                cursor.setBlockFormat(format);
                firstBlock = false;
            } else {
                cursor.insertBlock(format);
            }
            cursor.insertText(texts.join(QLatin1Char('\t')));
        }
    }
    Write(device, TRtfWriter::Write(text));
}
