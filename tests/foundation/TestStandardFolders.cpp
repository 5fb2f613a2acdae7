/*
 * Checks how folder tags turn into real directories and how files are looked up in them, inside a
 * temporary home supplied by the fixture. The first tests compare the folder getters with literal
 * paths and look at permissions and unique file names. The LocateFileInFolders tests place files
 * in one of three candidate folders and check which path comes back and whether a copy was made.
 * The last test creates two homes in turn and checks that the tags follow each one and return to
 * their earlier values.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "foundation/Exceptions.h"
#include "foundation/PathTags.h"
#include "foundation/StandardFolders.h"
#include "tests/foundation/PathTagFixture.h"

namespace
{
    // Creates the missing parent folders first, because QFile::open does not make them. A failed
    // ASSERT_TRUE leaves just this helper: the calling test is marked as failed but runs on.
    void WriteFile(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened reads as empty, so a missing file looks the same as an empty
    // one. Compare with non-empty content to prove that a file exists.
    QByteArray ReadFile(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
} // namespace

using StandardFolders = TPathTagFixture;

TEST_F(StandardFolders, FoldersAreMappedAndCreated)
{
    // In these getters true selects the "All Versions" folder and false the one named after the
    // version, 1.0.0.0. The documents folder differs: with false it ends in "Vantrel 1".
    const QString common = GetCommonAppDataDir(true);
    EXPECT_EQ(common, CommonFolder() + QStringLiteral("/Tarnwick/Vantrel/All Versions/"));
    EXPECT_TRUE(QFileInfo(common).isDir());
    EXPECT_EQ(GetCommonAppDataDir(false, QStringLiteral("Sub")),
              CommonFolder() + QStringLiteral("/Tarnwick/Vantrel/1.0.0.0/Sub/"));
    EXPECT_EQ(GetCommonAppDataSharedDir(), CommonFolder() + QStringLiteral("/Tarnwick/Common/"));
    EXPECT_EQ(GetAppDataDir(true), Home() + QStringLiteral("/.config/Tarnwick/Vantrel/All Versions/"));
    EXPECT_EQ(GetLocalAppDataDir(false), Home() + QStringLiteral("/.local/share/Tarnwick/Vantrel/1.0.0.0/"));
    EXPECT_EQ(GetMyDocumentsDir(false), Home() + QStringLiteral("/Documents/Vantrel 1/"));
    EXPECT_TRUE(QFileInfo(GetMyDocumentsDir(true)).isDir());
    EXPECT_EQ(GetTempDir(), TempFolder() + QLatin1Char('/'));
    EXPECT_EQ(GetAppDir(), AppDir());
    EXPECT_EQ(GetProductName(), QStringLiteral("Vantrel"));
    EXPECT_EQ(GetCompanyName(), QStringLiteral("Tarnwick"));
    EXPECT_EQ(GetCrashReportFileName(), Home() + QStringLiteral("/Documents/Vantrel/bugreport.txt"));
}

TEST_F(StandardFolders, NewCommonFoldersAreSharedWithTheGroup)
{
    WriteFile(Home() + QStringLiteral("/tarnomr.ini"), "[OMR]\n");
    const QString copied = LocateFileInFolders({QStringLiteral("tarnomr.ini")},
                                               {QStringLiteral("%CommonAppData%\\%CompanyName%\\Common\\"), Home()},
                                               loCopyToTarget | loFirstWritable);
    EXPECT_EQ(copied, CommonFolder() + QStringLiteral("/Tarnwick/Common/tarnomr.ini"));
    // The company folder is checked too, not just the last level: each folder made on the way and
    // the copied file must be readable and writable for the group.
    for (const QString& path : {CommonFolder() + QStringLiteral("/Tarnwick"), GetCommonAppDataSharedDir(), copied}) {
        EXPECT_TRUE(QFile::permissions(path).testFlags(QFile::ReadGroup | QFile::WriteGroup)) << path.toStdString();
    }
    // On a directory the execute bit permits entering it; without it group members could not reach
    // the files inside.
    EXPECT_TRUE(QFile::permissions(GetCommonAppDataSharedDir()).testFlag(QFile::ExeGroup));
}

TEST_F(StandardFolders, GetUniqueFileNameCreatesTheFile)
{
    // Two calls with the same arguments must give different names. The file is created by the call
    // itself, which keeps the name taken for the next caller.
    const QString first = GetUniqueFileName(QStringLiteral(".rtf"), QStringLiteral("RTF"));
    const QString second = GetUniqueFileName(QStringLiteral(".rtf"), QStringLiteral("RTF"));
    EXPECT_NE(first, second);
    // The home path is escaped because it may hold characters with a meaning in a pattern, such as
    // dots. The file name is eight upper-case hexadecimal digits plus the extension.
    const QRegularExpression pattern(
        QRegularExpression::escape(Home())
        + QStringLiteral("/\\.local/share/Tarnwick/Vantrel/1\\.0\\.0\\.0/RTF/[0-9A-F]{8}\\.rtf$"));
    EXPECT_TRUE(pattern.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_TRUE(QFileInfo(second).isFile());
}

TEST_F(StandardFolders, GetUniqueFileNameFailsWhereNoFileCanBeMade)
{
    // A file where the folder should be: nothing can be created below it.
    WriteFile(Home() + QStringLiteral("/.local/share/Tarnwick"), "in the way");
    EXPECT_THROW(GetUniqueFileName(QStringLiteral(".tmp")), ETwError);
}

class LocateFileInFoldersTest : public TPathTagFixture
{
protected:
    const QStringList Folders = {QStringLiteral("%CommonAppData%\\%CompanyName%\\%ProductName%\\All Versions\\"),
                                 QStringLiteral("%LocalAppData%\\%CompanyName%\\%ProductName%\\All Versions\\"),
                                 QStringLiteral("%AppData%\\%CompanyName%\\%ProductName%\\All Versions\\")};
    // Order matters: the first name is also the name of the copy, so a found osce.def arrives in
    // the target folder as Vantrel.def.
    const QStringList Names = {QStringLiteral("%ProductName%.def"), QStringLiteral("osce.def")};

    // Gives the expected real path for an entry of Folders. The roots must stay in the same order
    // as that list, and folder must be 0 to 2, as the index is not checked.
    QString InFolder(int folder, const QString& name) const
    {
        static const QString subFolder = QStringLiteral("/Tarnwick/Vantrel/All Versions/");
        const QString roots[] = {
            CommonFolder(), Home() + QStringLiteral("/.local/share"), Home() + QStringLiteral("/.config")};
        return roots[folder] + subFolder + name;
    }
};

TEST_F(LocateFileInFoldersTest, CopiesIntoTheFirstWritableFolder)
{
    WriteFile(InFolder(2, QStringLiteral("osce.def")), "[Config]\n");
    const QString result = LocateFileInFolders(Names, Folders, loCopyToTarget | loFirstWritable);
    EXPECT_EQ(result, InFolder(0, QStringLiteral("Vantrel.def")));
    EXPECT_EQ(ReadFile(result), QByteArray("[Config]\n"));
    EXPECT_TRUE(QFileInfo(result).isWritable());
}

TEST_F(LocateFileInFoldersTest, SkipsFoldersThatCannotBeWritten)
{
    // A plain file takes the place of the shared root, so no folder can be made below it and the
    // copy has to go to folder 1.
    WriteFile(CommonFolder(), "a file where the shared folder should be");
    WriteFile(InFolder(2, QStringLiteral("Vantrel.def")), "found");
    const QString result = LocateFileInFolders(Names, Folders, loCopyToTarget | loFirstWritable);
    EXPECT_EQ(result, InFolder(1, QStringLiteral("Vantrel.def")));
    EXPECT_EQ(ReadFile(result), QByteArray("found"));
}

TEST_F(LocateFileInFoldersTest, WithoutCopyReturnsTheFoundFile)
{
    WriteFile(InFolder(1, QStringLiteral("osce.def")), "x");
    EXPECT_EQ(LocateFileInFolders(Names, Folders, 0), InFolder(1, QStringLiteral("osce.def")));
    EXPECT_FALSE(QFileInfo::exists(InFolder(0, QStringLiteral("Vantrel.def"))));
}

TEST_F(LocateFileInFoldersTest, ExistingTargetWins)
{
    WriteFile(InFolder(0, QStringLiteral("Vantrel.def")), "target");
    WriteFile(InFolder(1, QStringLiteral("Vantrel.def")), "other");
    EXPECT_EQ(LocateFileInFolders(Names, Folders, loCopyToTarget), InFolder(0, QStringLiteral("Vantrel.def")));
    EXPECT_EQ(ReadFile(InFolder(0, QStringLiteral("Vantrel.def"))), QByteArray("target"));
}

TEST_F(LocateFileInFoldersTest, NothingFound)
{
    // The two calls differ in loEmptyIfMissing: with it a failed search gives an empty string,
    // without it the path where the target would be. Neither call creates that file.
    EXPECT_EQ(LocateFileInFolders(Names, Folders, loCopyToTarget | loEmptyIfMissing), QString());
    EXPECT_EQ(LocateFileInFolders(Names, Folders, loCopyToTarget), InFolder(0, QStringLiteral("Vantrel.def")));
    EXPECT_FALSE(QFileInfo::exists(InFolder(0, QStringLiteral("Vantrel.def"))));
}

TEST_F(LocateFileInFoldersTest, TagProcessNamesTheFile)
{
    WriteFile(InFolder(1, QStringLiteral("Brenholt.udl")), "bank");
    const TTagProcessPtr process = CreateTagProcess(QStringLiteral("%ProductName%"), QStringLiteral("Brenholt"));
    // The folders follow the tag process too: the search runs in Brenholt's folders, where nothing exists.
    EXPECT_EQ(LocateFileInFolders({QStringLiteral("%ProductName%.udl")}, Folders, loEmptyIfMissing, process),
              QString());
    // These folders are spelled out without tags, so the process changes just the file name, and
    // the search reaches the file written above.
    const QStringList fixedFolders = {CommonFolder() + QStringLiteral("/Tarnwick/Vantrel/All Versions/"),
                                      Home() + QStringLiteral("/.local/share/Tarnwick/Vantrel/All Versions/")};
    EXPECT_EQ(LocateFileInFolders({QStringLiteral("%ProductName%.udl")}, fixedFolders, 0, process),
              InFolder(1, QStringLiteral("Brenholt.udl")));
}

// Every test home moves the folders the program writes to, also after the tag table was built outside it or inside
// an earlier home: otherwise a test writes into the machine's shared folder or into a removed home, which comes back.
TEST(TemporaryHome, EachHomeMovesTheTaggedFoldersAndGivesThemBack)
{
    const QStringList tags = {QStringLiteral("%CommonAppData%"), QStringLiteral("%AppData%")};
    QStringList outside;
    for (const QString& tag : tags) {
        outside << PathDecode(tag);
    }
    // The second round shows that values stored during the first home are not reused. Each home is
    // destroyed at the end of its round, before the next is made.
    for (int round = 0; round < 2; ++round) {
        const TestSupport::TTempHome home;
        for (const QString& tag : tags) {
            SCOPED_TRACE(QStringLiteral("home %1, %2").arg(round).arg(tag).toStdString());
            EXPECT_TRUE(PathDecode(tag).startsWith(home.Path() + QLatin1Char('/')));
        }
    }
    for (qsizetype i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(PathDecode(tags.at(i)), outside.at(i));
    }
}
