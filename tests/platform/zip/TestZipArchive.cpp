/*
 * Checks packing and extraction against archives in a temporary folder that is new for each test.
 * Raw libzip calls build the input archives and inspect the packed ones, so an error shared by
 * CreateZipArchive and ExtractZipArchive cannot hide itself. Failures are turned into message
 * texts by ErrorOf, and the tests then look both at the message and at what is left on disk.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/zip/ZipArchive.h"

using namespace Qt::StringLiterals;

namespace
{
    using TEntries = QList<QPair<QString, QByteArray>>;

    // A zip archive of the entries, written with libzip.
    void WriteZip(const QString& fileName, const TEntries& entries)
    {
        int error = 0;
        // ZIP_TRUNCATE drops the entries of an existing archive, so a test can write the same path
        // again and again.
        zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, data] : entries) {
            // With the last argument 0 libzip neither copies nor frees the buffer. It reads the
            // bytes in zip_close, so the entries must live until then.
            zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
            ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    void WriteFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also
    // proves that the file exists.
    QByteArray ReadFile(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An empty result means that no EZipError was thrown. Exceptions of other types pass through
    // and fail the test.
    QString ErrorOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const EZipError& e) {
            return e.Message();
        }
        return {};
    }

    class ZipArchive : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            FTarget = FDir.filePath(u"out"_s);
            QDir().mkpath(FTarget);
            FArchive = FDir.filePath(u"a.zip"_s);
        }

        bool TargetEmpty() const
        {
            return QDir(FTarget).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
        }

        QTemporaryDir FDir;
        QString FTarget;
        QString FArchive;
    };

    TEST_F(ZipArchive, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten)
    {
        // The names climb out directly, climb out after entering a folder, or are absolute in Unix
        // or Windows form. The valid good.txt comes first, so an extraction that checked names
        // only as it went would leave it behind and fail TargetEmpty.
        for (const char* bad : {"../evil.txt", "sub/../../evil.txt", "/tmp/evil.txt", "C:\\evil.txt"}) {
            WriteZip(FArchive, {{u"good.txt"_s, "x"}, {QString::fromLatin1(bad), "y"}});
            const QString error = ErrorOf([&] { ExtractZipArchive(FArchive, FTarget); });
            EXPECT_TRUE(error.contains(FArchive) && error.contains(QString::fromLatin1(bad))) << error.toStdString();
            EXPECT_TRUE(TargetEmpty()) << bad;
        }
        // Both climbing names resolve to this path, one level above the target folder.
        EXPECT_FALSE(QFile::exists(FDir.filePath(u"evil.txt"_s)));

        // An ordinary subfolder must still be accepted, and its folder created, as the target is
        // empty here.
        WriteZip(FArchive, {{u"sub/b.txt"_s, "bee"}});
        ExtractZipArchive(FArchive, FTarget);
        EXPECT_EQ(ReadFile(QDir(FTarget).filePath(u"sub/b.txt"_s)), QByteArray("bee"));
    }

    TEST_F(ZipArchive, AFileThatIsNoArchiveIsNamedInTheError)
    {
        const QString text = FDir.filePath(u"plain.txt"_s);
        WriteFile(text, "not a zip");
        const QString error = ErrorOf([&] { ExtractZipArchive(text, FTarget); });
        EXPECT_TRUE(error.startsWith(u"Cannot open the archive "_s + text)) << error.toStdString();
        EXPECT_FALSE(ErrorOf([&] { ExtractZipArchive(FDir.filePath(u"missing.zip"_s), FTarget); }).isEmpty());
    }

    TEST_F(ZipArchive, PackedFilesAreDeflatedUnderTheirBareNamesAndOpenOnlyWithTheirPassword)
    {
        // 13 bytes repeated 500 times give 6500 bytes, repetitive enough for the deflated size to
        // be smaller even with the encryption header added.
        const QByteArray text = QByteArray("row of text\r\n").repeated(500);
        QDir().mkpath(FDir.filePath(u"in"_s));
        const QStringList files {FDir.filePath(u"in/one.csv"_s), FDir.filePath(u"in/two.csv"_s)};
        WriteFile(files.at(0), text);
        WriteFile(files.at(1), "2");
        CreateZipArchive(FArchive, files, "Secret01");

        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(FArchive).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(zip_get_num_entries(zip, 0), 2);
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(zip, 0, 0, &stat), 0);
        EXPECT_STREQ(stat.name, "one.csv");
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
        EXPECT_EQ(stat.encryption_method, ZIP_EM_TRAD_PKWARE);
        EXPECT_LT(stat.comp_size, stat.size);
        // Closes the archive without writing anything back, before the extractions below open the
        // same file.
        zip_discard(zip);

        // Covers a missing password and a wrong one of the right length.
        for (const QByteArray& wrong : {QByteArray(), QByteArray("Secret02")}) {
            const QString message = ErrorOf([&] { ExtractZipArchive(FArchive, FTarget, wrong); });
            EXPECT_TRUE(message.contains(u"one.csv"_s) && message.contains(FArchive)) << message.toStdString();
        }
        // Starts from an empty folder again, so the files read below can only come from the
        // extraction with the right password.
        QDir(FTarget).removeRecursively();
        QDir().mkpath(FTarget);
        ExtractZipArchive(FArchive, FTarget, "Secret01");
        EXPECT_EQ(ReadFile(QDir(FTarget).filePath(u"one.csv"_s)), text);
        EXPECT_EQ(ReadFile(QDir(FTarget).filePath(u"two.csv"_s)), QByteArray("2"));

        // Packs over the encrypted archive without a password. Finding two.csv alone shows that
        // the old entries were replaced, not added to.
        CreateZipArchive(FArchive, {files.at(1)});
        QDir(FTarget).removeRecursively();
        QDir().mkpath(FTarget);
        ExtractZipArchive(FArchive, FTarget);
        EXPECT_EQ(QDir(FTarget).entryList(QDir::Files), QStringList {u"two.csv"_s});
    }

    TEST_F(ZipArchive, AFailedPackKeepsTheOlderArchive)
    {
        WriteFile(FArchive, "older");
        EXPECT_FALSE(ErrorOf([&] { CreateZipArchive(FArchive, {FDir.filePath(u"missing.csv"_s)}); }).isEmpty());
        EXPECT_EQ(ReadFile(FArchive), QByteArray("older"));
        // The filter lists files only, so the folder "out" made by SetUp does not count.
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList {u"a.zip"_s}) << "no temporary file is left";
    }
} // namespace
