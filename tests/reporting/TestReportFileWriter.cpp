/*
 * Saves a valid one-page snapshot, damages its bytes in the way each parameter gives, and hands
 * the result to WriteReportDocument(). The call has to throw EReportCanvasError and leave the
 * directory empty, so a snapshot that cannot be read is deleted too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportDocument.h"
#include "reporting/ReportFileWriter.h"

namespace
{
    // Goes through SaveToFile() and reads the file back, so the damage is done to the form in
    // which snapshots are really stored.
    QByteArray SnapshotBytes()
    {
        TReportDocument document;
        document.Title = QStringLiteral("Snapshot");
        TReportText text;
        text.Origin = QPointF(1, 1);
        text.Text = QStringLiteral("x");
        document.Pages.append(TReportPage {QSizeF(8.27, 11.69), roPortrait, {text}});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.ndr"));
        document.SaveToFile(file);
        QFile read(file);
        read.open(QIODevice::ReadOnly);
        return read.readAll();
    }

    struct TBadSnapshot
    {
        const char* Name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        QByteArray (*Damage)(QByteArray bytes);
    };

    class ReportFileWriter : public ::testing::TestWithParam<TBadSnapshot>
    {
    };
} // namespace

TEST_P(ReportFileWriter, AnUnreadableSnapshotGivesTheCanvasErrorAndNoDocument)
{
    QTemporaryDir dir;
    const QString snapshot = dir.filePath(QStringLiteral("report.ndr"));
    {
        // Closed at the end of the block, so the whole content is on disk before the writer opens
        // it.
        QFile file(snapshot);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().Damage(SnapshotBytes()));
    }
    const QString document = dir.filePath(QStringLiteral("Results.pdf"));
    EXPECT_THROW(WriteReportDocument(snapshot, ftPDF, document), EReportCanvasError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "neither the snapshot nor a document is left";
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots,
    ReportFileWriter,
    ::testing::Values(TBadSnapshot {"CutShort", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }},
                      TBadSnapshot {"NotASnapshot", [](QByteArray) { return QByteArray("%PDF-1.4 junk"); }},
                      TBadSnapshot {"Newer",
                                    [](QByteArray bytes) {
                                        // Changes the twelfth byte alone; the length and the other
                                        // bytes stay as saved, so this value by itself must cause
                                        // the refusal.
                                        bytes[11] = 2;
                                        return bytes;
                                    }}),
    [](const ::testing::TestParamInfo<TBadSnapshot>& info) { return std::string(info.param.Name); });
