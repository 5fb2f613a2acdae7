/*
 * Writes the sample report with WriteReportPdf and reads the result back with the command line
 * tools pdfinfo and pdftotext, which have to be installed for these tests to pass. WriteSample
 * makes the file in a temporary directory and RunPdfTool returns what a tool prints about it. The
 * tests cover page sizes, text order, page ranges and a device that is not open.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportPdfWriter.h"
#include "SampleReport.h"
#include "tests/support/EventWait.h"

namespace
{
    // A tool that cannot be started gives an empty string, so the searches in its output fail
    // instead of passing unnoticed.
    QString RunPdfTool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(TestSupport::EventWaitMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The sample written to a file; its name.
    QString WriteSample(const QTemporaryDir& dir, int firstPage = 1, int lastPage = INT_MAX)
    {
        // The name is the same for every call, so a second call with the same directory replaces
        // the first PDF; look at one file before writing the next.
        const QString fileName = dir.filePath(QStringLiteral("sample.pdf"));
        QFile file(fileName);
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function has to return a name.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        WriteReportPdf(TSampleReport::Build().Document,
                       file,
                       QStringLiteral("Vantrel"),
                       QStringLiteral("Tarnwick"),
                       firstPage,
                       lastPage);
        return fileName;
    }
} // namespace

TEST(ReportPdfWriter, PagesKeepTheirSizeOrientationAndTextInOrder)
{
    QTemporaryDir dir;
    const QString fileName = WriteSample(dir);
    // Only with a page range does pdfinfo list a size for each page, which the patterns below look
    // for.
    const QString info =
        RunPdfTool(QStringLiteral("pdfinfo"),
                   {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), fileName});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Vantrel\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Canvas Sample\\n"))));
    // A4 is 595 x 842 points; the second page lies on its side.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();
    // The long side is 841.9 points, so the pattern accepts both 841 and 842.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595"))))
        << info.toStdString();
    const QString text =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    const qsizetype first = text.indexOf(QStringLiteral("Sample page 1"));
    const qsizetype row = text.indexOf(QStringLiteral("Row 5"));
    const qsizetype second = text.indexOf(QStringLiteral("Sample page 2"));
    const qsizetype landscape = text.indexOf(QStringLiteral("Landscape body"));
    // Only the first position is tested against 0. A later text that is missing gives -1 and fails
    // its comparison with the one before it.
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_LT(first, row);
    EXPECT_LT(row, second);
    EXPECT_LT(second, landscape);
}

TEST(ReportPdfWriter, ThePageRangeIsWrittenAndAnEmptyRangeGivesOneBlankPage)
{
    QTemporaryDir dir;
    // The report has two pages, so the range from 2 to 99999 leaves just the second.
    const QString second = WriteSample(dir, 2, 99999);
    EXPECT_TRUE(
        RunPdfTool(QStringLiteral("pdfinfo"), {second}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(RunPdfTool(QStringLiteral("pdftotext"), {second, QStringLiteral("-")})
                    .contains(QStringLiteral("Landscape body")));
    // This range lies wholly behind the last page, yet the file still has to hold one page.
    const QString none = WriteSample(dir, 5, 9);
    EXPECT_TRUE(
        RunPdfTool(QStringLiteral("pdfinfo"), {none}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

TEST(ReportPdfWriter, ADeviceNotOpenForWritingIsRefused)
{
    // The buffer is never opened, so it cannot be written to, and the writer has to report that by
    // an exception.
    QBuffer closed;
    EXPECT_THROW(WriteReportPdf(TSampleReport::Build().Document, closed, QString(), QString()), EReportCanvasError);
}
