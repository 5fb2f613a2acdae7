/*
 * Exercises the path and file helpers in two ways. Joining paths and stripping characters are pure
 * text functions, so they run from tables of input and expected output. The checks for
 * writability, valid paths and recycling touch real files, which each test creates under its own
 * TTempHome and inspects again after the call to see what changed on disk.
 */
#include <ostream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/FileUtils.h"
#include "tests/support/TestEnvironment.h"

struct TJoinCase
{
    const char* Name;
    const char* First;
    const char* Second;
    const char* Joined;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TJoinCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class JoinPathTest : public ::testing::TestWithParam<TJoinCase>
{
};

TEST_P(JoinPathTest, JoinsWithOneSeparator)
{
    const TJoinCase& c = GetParam();
    EXPECT_EQ(JoinPath(QString::fromUtf8(c.First), QString::fromUtf8(c.Second)), QString::fromUtf8(c.Joined));
}

// At most one separator is dropped on each side of the joint, then a slash is put between. For
// OnlyOneDropped, "/a//" becomes "/a/" and "//b" becomes "/b", which join to "/a///b". An empty
// part leaves the other unchanged, so "/a/" keeps its trailing slash.
INSTANTIATE_TEST_SUITE_P(FileUtils,
                         JoinPathTest,
                         ::testing::Values(TJoinCase {"BothSeparators", "/a/", "/b", "/a/b"},
                                           TJoinCase {"Backslashes", "C:\\a\\", "\\b", "C:\\a/b"},
                                           TJoinCase {"NoSeparators", "/a", "b", "/a/b"},
                                           TJoinCase {"OnlyOneDropped", "/a//", "//b", "/a///b"},
                                           TJoinCase {"EmptyFirst", "", "b", "b"},
                                           TJoinCase {"EmptySecond", "/a/", "", "/a/"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TRemoveCase
{
    const char* Name;
    const char* Text;
    // One of the ics constants, which picks the characters to strip.
    int CharSet;
    bool AlsoSpaces;
    const char* Result;

    // Names the row in test listings instead of dumping its bytes.
    friend void PrintTo(const TRemoveCase& row, std::ostream* out)
    {
        *out << row.Name;
    }
};

class RemoveInvalidCharsTest : public ::testing::TestWithParam<TRemoveCase>
{
};

TEST_P(RemoveInvalidCharsTest, Removes)
{
    const TRemoveCase& c = GetParam();
    EXPECT_EQ(RemoveInvalidChars(QString::fromUtf8(c.Text), c.CharSet, c.AlsoSpaces), QString::fromUtf8(c.Result));
}

// The rows pin where the sets differ: a colon goes from a file name but stays in a path, and "$"
// survives icsSymbols but not icsPunctuation. Tab and newline are removed even with AlsoSpaces
// false.
INSTANTIATE_TEST_SUITE_P(
    FileUtils,
    RemoveInvalidCharsTest,
    ::testing::Values(TRemoveCase {"FileName", "a:b?c", icsFileName, false, "abc"},
                      TRemoveCase {"FileNameKeepsSpaces", "a b\\c/d", icsFileName, false, "a bcd"},
                      TRemoveCase {"PathKeepsColon", "C:\\a*b", icsPath, false, "C:\\ab"},
                      TRemoveCase {"Apostrophe", "O'Brien x", icsApostrophe, true, "OBrienx"},
                      TRemoveCase {"Symbols", "a+b-c$d", icsSymbols, false, "abc$d"},
                      TRemoveCase {"Punctuation", "a$b(c)_d", icsPunctuation, false, "abcd"},
                      TRemoveCase {"PunctuationKeepsAccents", "caf\xc3\xa9!", icsPunctuation, false, "caf\xc3\xa9"},
                      TRemoveCase {"AsciiDropsAccents", "caf\xc3\xa9!", icsAscii, false, "caf"},
                      TRemoveCase {"ControlCharacters", "a\tb\nc", icsApostrophe, false, "abc"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FileUtils, CanWriteFileChangesNothing)
{
    const TestSupport::TTempHome home;
    const QString missing = home.Path() + QStringLiteral("/missing.txt");
    EXPECT_TRUE(CanWriteFile(missing));
    // The probe must not leave behind an empty file that it made to find the answer.
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString existing = home.Path() + QStringLiteral("/existing.txt");
    {
        // The inner scope closes the file, which flushes the text before the checks below read it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content");
    }
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(existing, permissions);
    // Read back instead of comparing with the requested set, because Qt also reports the current
    // user's bits.
    const QFile::Permissions before = QFile::permissions(existing);
    EXPECT_TRUE(CanWriteFile(existing));
    EXPECT_EQ(QFile::permissions(existing), before);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opening for writing with truncation would have emptied the file.
    EXPECT_EQ(file.readAll(), QByteArray("content"));

    // A folder, a file whose parent folder is missing and an empty name all count as not writable.
    EXPECT_FALSE(CanWriteFile(home.Path()));
    EXPECT_FALSE(CanWriteFile(home.Path() + QStringLiteral("/no/such/folder/x.txt")));
    EXPECT_FALSE(CanWriteFile(QString()));
}

TEST(FileUtils, CanWriteFileKeepsReadOnlyFilesReadOnly)
{
    // Permission bits do not stop root from writing, so the expectation below would not hold.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes read-only files";
    }
    const TestSupport::TTempHome home;
    const QString name = home.Path() + QStringLiteral("/readonly.txt");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(name, QFile::ReadOwner);
    EXPECT_FALSE(CanWriteFile(name));
    // Write permission must not be granted just to test the file and then left on.
    EXPECT_EQ(QFile::permissions(name) & QFile::WriteOwner, QFile::Permissions());
}

TEST(FileUtils, IsValidPath)
{
    const TestSupport::TTempHome home;
    const QString file = home.Path() + QStringLiteral("/plain.txt");
    {
        QFile created(file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    }
    // The folders of a valid path need not exist yet.
    EXPECT_TRUE(IsValidPath(home.Path() + QStringLiteral("/new/folder/backup.zip")));
    EXPECT_TRUE(IsValidPath(file));
    EXPECT_TRUE(IsValidPath(QStringLiteral("relative\\name.txt")));
    // A regular file cannot contain another entry, so a path below it can never be created.
    EXPECT_FALSE(IsValidPath(file + QStringLiteral("/below.txt")));
    // 300 characters exceed the 255-byte limit for one name on common file systems.
    EXPECT_FALSE(IsValidPath(home.Path() + QLatin1Char('/') + QString(300, QLatin1Char('x'))));
    EXPECT_FALSE(IsValidPath(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
    EXPECT_FALSE(IsValidPath(QString()));
}

TEST(FileUtils, RecycleFile)
{
    const TestSupport::TTempHome home;
    const QString name = home.Path() + QStringLiteral("/old.txt");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(RecycleFile(name));
    EXPECT_FALSE(QFileInfo::exists(name));
    // The file is already gone, so a second call reports failure.
    EXPECT_FALSE(RecycleFile(name));
}
