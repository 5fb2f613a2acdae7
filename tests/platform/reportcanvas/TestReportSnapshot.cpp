/*
 * Saves report documents, loads them back and compares, then gives the loader cut, foreign or
 * altered bytes and expects EReportCanvasError. Snapshot and Read work in memory, so that a test
 * can change bytes between saving and loading; the round trip and the open failures use paths in a
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportCanvasError.h"
#include "SampleReport.h"

namespace
{
    QByteArray Snapshot(const TReportDocument& document)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        document.SaveToDevice(buffer);
        return buffer.data();
    }

    TReportDocument Read(QByteArray bytes)
    {
        // The buffer reads the parameter's own bytes, so they must outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return TReportDocument::LoadFromDevice(buffer);
    }

    // A page with every kind of drawing, a picture included.
    TReportDocument EveryItem()
    {
        TReportCanvas canvas;
        canvas.BeginDocument(QStringLiteral("Every item \u00e9"));
        canvas.SetFont(QStringLiteral("Arial"), 9.5);
        canvas.SetBold(true);
        canvas.SetUnderline(true);
        canvas.SetFontColor(qRgb(10, 20, 30));
        canvas.PrintRotated(QStringLiteral("turned"), 1, 2, 90);
        canvas.SetPenWidth(0.02);
        canvas.SetPenStyle(cpsDash);
        canvas.Line(1, 1, 2, 2);
        canvas.SetBrushStyle(cbsDiagCross);
        canvas.Rectangle(1, 1, 2, 2);
        canvas.Ellipse(3, 3, 4, 4);
        canvas.SetTab(1, pjLeft, 1, 0, bxNone, 15);
        canvas.PrintTab(QString());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        canvas.DrawImage(5, 5, 6, 6, image);
        return canvas.EndDocument();
    }
} // namespace

TEST(ReportSnapshot, ReadsBackWhatWasWritten)
{
    for (const TReportDocument& document : {TSampleReport::Build().Document, EveryItem()}) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.ndr"));
        document.SaveToFile(file);
        EXPECT_EQ(TReportDocument::LoadFromFile(file), document);
    }
}

TEST(ReportSnapshot, RefusesWhatIsNotAWholeSnapshotOfThisFormat)
{
    const QByteArray good = Snapshot(EveryItem());
    // Cut anywhere: every length short of the whole is refused, never read as a shorter report.
    for (int length = 0; length < good.size(); length += 7) {
        EXPECT_THROW(Read(good.left(length)), EReportCanvasError) << "cut at " << length;
    }
    EXPECT_THROW(Read(QByteArrayLiteral("%PDF-1.4 not a snapshot at all")), EReportCanvasError);

    QByteArray newer = good;
    // Byte 8 is the first after the magic and the low byte of the version, which becomes 2.
    newer[8] = 2;
    try {
        Read(newer);
        FAIL() << "a newer format was read";
    } catch (const EReportCanvasError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("format 2"))) << error.Message().toStdString();
    }

    QByteArray badCount = good;
    // The page count follows the magic, the version and the title.
    const int pageCount = 8 + 4 + 4 + 2 * int(QStringLiteral("Every item \u00e9").size());
    // The title has 12 UTF-16 units, so the count starts at 8 + 4 + 4 + 24 = 40. Byte 43 is its
    // high byte: the count becomes at least 0x7f000000, huge yet still positive when signed.
    badCount[pageCount + 3] = char(0x7f);
    EXPECT_THROW(Read(badCount), EReportCanvasError);
}

TEST(ReportSnapshot, FilesThatCannotBeOpenedRaise)
{
    QTemporaryDir dir;
    EXPECT_THROW(TReportDocument::LoadFromFile(dir.filePath(QStringLiteral("missing.ndr"))), EReportCanvasError);
    // Opening for writing creates a file but not its parent folders.
    EXPECT_THROW(EveryItem().SaveToFile(dir.filePath(QStringLiteral("no/such/folder/report.ndr"))), EReportCanvasError);
}
