/*
 * Runs the two-page sample report through the four writers and checks each result by reading it
 * back: text by splitting it, RTF through TRtfReader, HTML and the workbook through Python
 * scripts. Written collects a writer's output in memory; Saved puts it on disk for the scripts,
 * which need a file name, and Python returns what they printed. The HTML and workbook tests
 * therefore need a Python 3 interpreter when they run, the workbook test openpyxl too.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportTextWriters.h"
#include "platform/rtf/RtfReader.h"
#include "SampleReport.h"
#include "tests/support/EventWait.h"

namespace
{
    using TWriter = void (*)(const TReportDocument&, QIODevice&, int, int, const TReportPageEvent&);

    QByteArray Written(TWriter writer, int firstPage = 1, int lastPage = INT_MAX)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writer(TSampleReport::Build().Document, buffer, firstPage, lastPage, {});
        return buffer.data();
    }

    // Runs a Python script over a file and answers what it printed (the script reads the file name as sys.argv[1]).
    QString Python(const QString& script, const QString& fileName)
    {
        QProcess process;
        // The system's interpreter, which has the Debian packages (openpyxl), before any other on the path.
        const QString system = QStringLiteral("/usr/bin/python3");
        // The arguments go to the process as a list, with no shell between, so the script's quotes
        // and line breaks need no escaping.
        process.start(QFileInfo::exists(system) ? system : QStringLiteral("python3"),
                      {QStringLiteral("-c"), script, fileName});
        process.waitForFinished(TestSupport::EventWaitMs);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The file is closed, and so flushed, when this returns, before a script opens it. The
    // directory must outlive every use of the name, as its destructor removes the files.
    QString Saved(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
    {
        const QString fileName = dir.filePath(name);
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return fileName;
    }
} // namespace

TEST(ReportTextWriters, TextKeepsLinesAndColumnsWithAFormFeedBetweenPages)
{
    const QString text = QString::fromUtf8(Written(WriteReportText));
    // Exactly two pieces also shows that no separator follows the last page, since that would add
    // a third, empty piece.
    const QStringList pages = text.split(QStringLiteral("\f\n"));
    ASSERT_EQ(pages.size(), 2);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().trimmed() == QStringLiteral("Sample page 1")) << lines.first().toStdString();
    const qsizetype row = lines.indexOf(QRegularExpression(QStringLiteral("^\\s+Row 0\\s+centred\\s+0$")));
    ASSERT_GE(row, 0) << pages[0].toStdString();
    // The table's first cell starts half an inch in and its text a twentieth later: column 6 at ten to the inch.
    EXPECT_EQ(lines[row].indexOf(QStringLiteral("Row 0")), 6);
    // Row 5 standing five lines below row 0 shows that table rows take consecutive lines, with no
    // blank ones between.
    EXPECT_TRUE(lines[row + 5].contains(QStringLiteral("Row 5")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Landscape body")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
}

TEST(ReportTextWriters, HtmlHasATableOfContentsAndEveryPageInOrder)
{
    QTemporaryDir dir;
    const QString fileName = Saved(dir, QStringLiteral("sample.htm"), Written(WriteReportHtml));
    // The script prints one line per link, page and table row in document order. Cell text is
    // appended piece by piece, because the parser may deliver it in several calls. Outside a cell
    // only the contents heading counts. A link without href or a div without id raises KeyError,
    // which shows as a nonzero exit code.
    const QString script = QStringLiteral(R"(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.out = []; self.cell = None; self.row = None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'a': self.out.append('link ' + a['href'])
        if tag == 'div': self.out.append('page ' + a['id'])
        if tag == 'tr': self.row = []
        if tag == 'td': self.cell = ''
    def handle_endtag(self, tag):
        if tag == 'td': self.row.append(self.cell); self.cell = None
        if tag == 'tr': self.out.append('row ' + '|'.join(self.row))
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
        elif data.strip() == 'Table Of Contents': self.out.append('toc')
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print('\n'.join(p.out))
)");
    const QStringList out = Python(script, fileName).trimmed().split(QLatin1Char('\n'));
    // A failed script does not stop the test inside Python, so this guards the fixed indexes
    // below. Even empty output splits into one empty string.
    ASSERT_GE(out.size(), 6);
    EXPECT_EQ(out.mid(0, 4),
              (QStringList {QStringLiteral("toc"),
                            QStringLiteral("link #page1"),
                            QStringLiteral("link #page2"),
                            QStringLiteral("page page1")}));
    EXPECT_EQ(out[4], QStringLiteral("row Sample page 1"));
    EXPECT_TRUE(out.contains(QStringLiteral("row Row 3|centred|33")));
    const qsizetype second = out.indexOf(QStringLiteral("page page2"));
    // A missing second page gives -1, which can't be greater than the other index, so the test
    // stops before second + 1 is used.
    ASSERT_GT(second, out.indexOf(QStringLiteral("row Row 5|centred|55")));
    EXPECT_EQ(out[second + 1], QStringLiteral("row Sample page 2"));
    EXPECT_TRUE(out.contains(QStringLiteral("row Landscape body")));
}

TEST(ReportTextWriters, RtfReadsBackWithItsLinesAndAPageBreak)
{
    QTextDocument read;
    TRtfReader::Read(Written(WriteReportRtf), read);
    QStringList lines;
    int breakAt = -1;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            // The block's text is appended after this, so the current size is the index its line
            // will have.
            breakAt = int(lines.size());
        }
        lines << block.text();
    }
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Sample page 1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Row 2\tcentred\t22")));
    // Refuses both -1, no break found, and 0, a break before the first paragraph.
    ASSERT_GT(breakAt, 0);
    EXPECT_EQ(lines[breakAt], QStringLiteral("Sample page 2"));
    EXPECT_TRUE(lines.mid(breakAt).contains(QStringLiteral("Landscape body")));
}

TEST(ReportTextWriters, WorkbookHoldsARowPerLineAndACellPerText)
{
    QTemporaryDir dir;
    const QString fileName = Saved(dir, QStringLiteral("sample.xlsx"), Written(WriteReportXlsx));
    // The sheet count comes first, then the first sheet's rows. Empty cells at a row's end are
    // stripped: a title followed by two empty cells would print as "Sample page 1||" and becomes
    // "Sample page 1". Numbers and text print alike, so the cell type is not checked.
    const QString script = QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(len(wb.worksheets))
for row in wb.worksheets[0].iter_rows(values_only=True):
    print('|'.join('' if v is None else str(v) for v in row).rstrip('|'))
)");
    const QStringList out = Python(script, fileName).trimmed().split(QLatin1Char('\n'));
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], QStringLiteral("1"));
    EXPECT_EQ(out[1], QStringLiteral("Sample page 1"));
    EXPECT_TRUE(out.contains(QStringLiteral("Row 4|centred|44")));
    EXPECT_GT(out.indexOf(QStringLiteral("Landscape body")), out.indexOf(QStringLiteral("Row 5|centred|55")));
}

TEST(ReportTextWriters, OnlyThePageRangeIsWritten)
{
    // A last page far beyond the report's two is accepted and simply means up to the end.
    const QString text = QString::fromUtf8(Written(WriteReportText, 2, 99999));
    EXPECT_FALSE(text.contains(QStringLiteral("Sample page 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Landscape body")));
    // The contents list links to pages as #pageN, so this also shows that it leaves out pages
    // outside the range.
    EXPECT_FALSE(QString::fromUtf8(Written(WriteReportHtml, 2, 2)).contains(QStringLiteral("#page1")));
}

TEST(ReportTextWriters, ADeviceThatCannotBeWrittenIsRefused)
{
    for (const TWriter writer : {WriteReportText, WriteReportHtml, WriteReportRtf, WriteReportXlsx}) {
        // A QBuffer that was never opened is not writable; each writer has to notice this and
        // raise.
        QBuffer closed;
        EXPECT_THROW(writer(TSampleReport::Build().Document, closed, 1, INT_MAX, {}), EReportCanvasError);
    }
}
