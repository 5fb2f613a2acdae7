/*
 * Checks how tags such as %AppDir% are expanded in folder names, file names and texts, and how
 * file names are turned back into tagged ones. Most expansions are rows of a table: Decode picks
 * the function for a row, and Expand puts the folders of the current run into the expected text.
 * The remaining tests call the functions directly for tag processes, encoding, creation of folders
 * and files, and the log. They all stand on the same fixture, which supplies the folders that the
 * tags lead to.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "foundation/Exceptions.h"
#include "foundation/PathTags.h"
#include "foundation/TagProcess.h"
#include "tests/foundation/PathTagFixture.h"

namespace
{
    enum class TDecodeKind
    {
        dkPath,
        dkFile,
        dkText
    };

    struct TDecodeCase
    {
        const char* Name;
        TDecodeKind Kind;
        const char* Input;
        // Handed to PathDecode and FileDecode; Decode drops it for dkText, because TextDecode is
        // called with the text alone.
        int Options;
        // {app} is the program folder with its separator, {home} the temporary home, {common} the shared folder.
        const char* Expected;

        // Names the row in test listings instead of dumping its bytes.
        friend void PrintTo(const TDecodeCase& row, std::ostream* out)
        {
            *out << row.Name;
        }
    };

    QString Decode(TDecodeKind kind, const QString& input, int options)
    {
        switch (kind) {
        case TDecodeKind::dkPath:
            return PathDecode(input, options);
        case TDecodeKind::dkFile:
            return FileDecode(input, options);
        case TDecodeKind::dkText:
            return TextDecode(input);
        }
        // The three kinds have returned by now; this covers a value outside the enumeration.
        return QString();
    }
} // namespace

// Joins the fixture's folders with the table rows, since the expected paths are known only at run
// time.
class PathDecodeTest : public TPathTagFixture, public ::testing::WithParamInterface<TDecodeCase>
{
protected:
    // The row supplies the slash after {home} and {common} but not after {app}. With a program
    // folder /a/b/, "{app}data/x.ini" becomes /a/b/data/x.ini.
    QString Expand(const char* pattern) const
    {
        QString text = QString::fromUtf8(pattern);
        text.replace(QStringLiteral("{app}"), AppDir());
        text.replace(QStringLiteral("{home}"), Home());
        text.replace(QStringLiteral("{common}"), CommonFolder());
        return text;
    }
};

TEST_P(PathDecodeTest, Expands)
{
    const TDecodeCase& c = GetParam();
    // Set for every row, so that UnknownTagStays proves something: the variable exists, yet
    // without poEnvironment its tag is left alone.
    qputenv("Missing", "/srv/missing");
    // The value contains its own tag, so each replacement adds one "a" and leaves a tag to replace
    // again. The expected aaaaa%SELFREF% is the result of five rounds, after which the expansion
    // must give up.
    qputenv("SELFREF", "a%SELFREF%");
    EXPECT_EQ(Decode(c.Kind, QString::fromUtf8(c.Input), c.Options), Expand(c.Expected));
    // The environment belongs to the whole process, so both variables are removed before other
    // tests run. A failed EXPECT does not leave the test, so this is reached after a mismatch too.
    qunsetenv("Missing");
    qunsetenv("SELFREF");
}

// Doubled backslashes are C++ escapes: "data\\\\x.ini" holds two separators and must come out with
// one slash. A pair at the very start is kept, as in //server/share/dir/. In "50% and %AppDir%"
// the first two percent signs enclose " and ", which is no tag, so the second sign must still be
// free to open %AppDir%. The last argument turns Name into the test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PathTags,
    PathDecodeTest,
    ::testing::Values(
        TDecodeCase {"OneSeparatorAtEachJoint", TDecodeKind::dkFile, "%appdir%data\\\\x.ini", 0, "{app}data/x.ini"},
        TDecodeCase {"ForwardSeparators", TDecodeKind::dkFile, "%AppDir%/data//x.ini", 0, "{app}data/x.ini"},
        TDecodeCase {"LeadingDoubleSeparatorStays",
                     TDecodeKind::dkPath,
                     "\\\\server\\share\\\\dir",
                     0,
                     "//server/share/dir/"},
        TDecodeCase {"FolderGetsSeparator", TDecodeKind::dkPath, "%LocalAppData%", 0, "{home}/.local/share/"},
        TDecodeCase {"FileLosesSeparator", TDecodeKind::dkFile, "%AppData%\\", 0, "{home}/.config"},
        TDecodeCase {"Trimmed", TDecodeKind::dkFile, "  %CommonAppData%\\x.ini\t", 0, "{common}/x.ini"},
        TDecodeCase {"UnknownTagStays", TDecodeKind::dkFile, "%Missing%\\x.ini", 0, "%Missing%/x.ini"},
        TDecodeCase {"UnknownTagFromEnvironment",
                     TDecodeKind::dkFile,
                     "%Missing%\\x.ini",
                     poEnvironment,
                     "/srv/missing/x.ini"},
        TDecodeCase {"LonePercentPairsWithNext", TDecodeKind::dkText, "50% and %AppDir%", 0, "50% and {app}"},
        TDecodeCase {"TextNeverUsesEnvironment", TDecodeKind::dkText, "%PATH%", 0, "%PATH%"},
        TDecodeCase {"VersionTags",
                     TDecodeKind::dkText,
                     "%ProductName% %MajorVersion%.%MinorVersion%",
                     0,
                     "Vantrel 1.0"},
        TDecodeCase {"NestedFolders",
                     TDecodeKind::dkPath,
                     "%CommonAppData%\\%CompanyName%\\%ProductName%\\All Versions\\",
                     0,
                     "{common}/Tarnwick/Vantrel/All Versions/"},
        TDecodeCase {"SelfReferenceStops", TDecodeKind::dkFile, "%SELFREF%", poEnvironment, "aaaaa%SELFREF%"}),
    [](const auto& info) { return std::string(info.param.Name); });

using PathTags = TPathTagFixture;

TEST_F(PathTags, TagProcessChainReplacesTableTagsOnly)
{
    // The inner process becomes the sub-process of the outer one, and both must get their turn.
    // The outer tag is written in lower case to show that it still matches %ProductName%.
    const TTagProcessPtr chain =
        CreateTagProcess(QStringLiteral("%productname%"),
                         QStringLiteral("Brenholt"),
                         CreateTagProcess(QStringLiteral("%CompanyName%"), QStringLiteral("Maker")));
    // The backslash survives here, because TextDecode leaves separators alone, unlike the path and
    // file variants.
    EXPECT_EQ(TextDecode(QStringLiteral("%CompanyName%\\%ProductName%.udl"), chain),
              QStringLiteral("Maker\\Brenholt.udl"));
    // A process cannot add tags: a name the table lacks stays as it is.
    const TTagProcessPtr extra = CreateTagProcess(QStringLiteral("%NotInTable%"), QStringLiteral("x"));
    EXPECT_EQ(TextDecode(QStringLiteral("%NotInTable%"), extra), QStringLiteral("%NotInTable%"));
    // The chain has two links, and a null sub-process marks its end.
    EXPECT_EQ(chain->GetSubProcess()->GetSubProcess(), nullptr);
}

// The replacement brings its own tag back with one more "!", which would go on forever without a
// limit. The tag has 13 characters, so a result under 40 leaves room for at most 26 marks, without
// fixing the exact number of rounds.
TEST_F(PathTags, SelfReferringTagProcessStops)
{
    const TTagProcessPtr process = CreateTagProcess(QStringLiteral("%ProductName%"), QStringLiteral("%ProductName%!"));
    const QString result = TextDecode(QStringLiteral("%ProductName%"), process);
    EXPECT_TRUE(result.startsWith(QStringLiteral("%ProductName%")));
    EXPECT_LT(result.size(), 40);
}

TEST_F(PathTags, FileEncodeRoundTrips)
{
    // One name under each of several tagged folders, and a last one under /srv/elsewhere.
    const QStringList names = {AppDir() + QStringLiteral("data/x.ini"),
                               Home() + QStringLiteral("/.local/share/Tarnwick/scanlog.txt"),
                               Home() + QStringLiteral("/.config/Tarnwick/a b.udl"),
                               CommonFolder() + QStringLiteral("/Tarnwick/Common/tarnomr.ini"),
                               TempFolder() + QStringLiteral("/work.csv"),
                               QStringLiteral("/srv/elsewhere/file.txt")};
    for (const QString& name : names) {
        const QString encoded = FileEncode(name);
        EXPECT_EQ(FileDecode(encoded), name) << encoded.toStdString();
    }
    // The round trip alone would also pass if FileEncode changed nothing, so these lines pin the
    // tags themselves. %AppDir% is followed directly by "data" because it includes its separator;
    // the other tags leave the slash in the text.
    EXPECT_EQ(FileEncode(AppDir() + QStringLiteral("data/x.ini")), QStringLiteral("%AppDir%data/x.ini"));
    EXPECT_EQ(FileEncode(Home() + QStringLiteral("/.local/share/x.ini")), QStringLiteral("%LocalAppData%/x.ini"));
    EXPECT_EQ(FileEncode(CommonFolder() + QStringLiteral("/x.ini")), QStringLiteral("%CommonAppData%/x.ini"));
}

TEST_F(PathTags, FileEncodeMatchesWholeFolders)
{
    // "/opt" stands for %ProgramFiles%, but not inside another folder's name.
    EXPECT_EQ(FileEncode(QStringLiteral("/opt/x/y.ini")), QStringLiteral("%ProgramFiles%/x/y.ini"));
    EXPECT_EQ(FileEncode(QStringLiteral("/optional/y.ini")), QStringLiteral("/optional/y.ini"));
    // A folder counts only at the start of the name, not further inside it.
    EXPECT_EQ(FileEncode(QStringLiteral("/srv/opt/y.ini")), QStringLiteral("/srv/opt/y.ini"));
    // Backslashes are accepted when the folder is matched and come out as slashes.
    EXPECT_EQ(FileEncode(QStringLiteral("\\opt\\y.ini")), QStringLiteral("%ProgramFiles%/y.ini"));
    // Folder names differing in case are other folders.
    EXPECT_EQ(FileEncode(QStringLiteral("/OPT/y.ini")), QStringLiteral("/OPT/y.ini"));
}

TEST_F(PathTags, CreateOptions)
{
    // PathDecode creates the whole chain of folders, here two levels at once.
    const QString folder = PathDecode(QStringLiteral("%LocalAppData%\\made\\here"), poCreateFolder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Both options are needed: poCreateFolder makes "new" first, and poCreateFile then puts an
    // empty file into it. With poCreateFile alone a missing folder is an error, as the last check
    // shows.
    const QString file = FileDecode(QStringLiteral("%LocalAppData%\\new\\x.txt"), poCreateFolder | poCreateFile);
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    // A relative name is never created.
    EXPECT_EQ(PathDecode(QStringLiteral("relative\\folder"), poCreateFolder), QStringLiteral("relative/folder/"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
    // A file that cannot be created raises.
    EXPECT_THROW(FileDecode(Home() + QStringLiteral("/no/such/folder/x.txt"), poCreateFile), ETwError);
}

TEST_F(PathTags, ExpansionLog)
{
    const QString logFile = Home() + QStringLiteral("/tags.log");
    TPathTagLog::Start(logFile);
    // Reset while the log is running, so that building the table anew is logged as well; the
    // Environment line checked below comes from there.
    ResetPathTagTable();
    const QString decoded = PathDecode(QStringLiteral("%AppDir%"));
    // Stopped before the file is read back, so that the log is complete.
    TPathTagLog::Stop();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
    EXPECT_TRUE(text.contains(QStringLiteral(" Environment: %CompanyName% -> Tarnwick\r\n")));
    // MultilineOption lets ^ and $ match at each line of the log. Lines end with a carriage return
    // and a line feed, and $ stands before the line feed, so the carriage return is spelled out.
    // The decoded folder is escaped because a path may hold characters with a meaning in a
    // pattern, such as a dot.
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} PathDecode: %AppDir% -> ")
            + QRegularExpression::escape(decoded) + QStringLiteral("\r$"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}
