/*
 * Checks TUdlFile, which holds a connection string as name=value pairs, and the functions that
 * write, find and create the files it is stored in. Pairs go out as a UTF-16 file without their
 * passwords, come back through LoadFromFile and become database parameters in ConnectionParams.
 * The later tests follow FindUdlFile through its sources: a machine-wide file, the user's own
 * file, a copy from beside the program, or a new blank one. They also pin down the permission
 * bits, since these decide who can redirect a connection. The tests write below the fixture's
 * folders, and those that change the umask put it back at once because it belongs to the whole
 * process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringEncoder>

#include "foundation/InOutError.h"
#include "foundation/UdlFile.h"
#include "tests/foundation/PathTagFixture.h"

namespace
{
    // Builds the expected bytes independently of the code under test. The byte order mark is added
    // by hand because QStringEncoder writes none by default.
    QByteArray Utf16File(const QString& text)
    {
        return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE)(text);
    }

    // A file that can't be opened reads as empty, so a comparison with expected content fails
    // instead of stopping the test.
    QByteArray ReadAll(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failed ASSERT leaves just this helper: the calling test is marked as failed but runs on.
    // The file is closed and flushed when the helper returns, so the caller can load it straight
    // away.
    void WriteAll(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The permission bits of a file.
    int Mode(const QString& fileName)
    {
        struct stat status
        {
        };

        // The mask drops the file type and the special bits, leaving values such as 0600. A failed
        // stat gives -1, which equals no mode, so a missing file fails the expectation.
        return stat(QFile::encodeName(fileName).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    class TUdlFileTest : public TPathTagFixture
    {
    protected:
        QString File(const QString& name) const
        {
            return Home() + u'/' + name;
        }
    };

    // Pairs keep the order in which they were set, and the named properties are views on the same
    // list that SetValue and SetConnectionString change.
    TEST_F(TUdlFileTest, PairsAndProperties)
    {
        TUdlFile udl;
        // A new object is not empty: it starts with these three pairs.
        EXPECT_EQ(udl.ConnectionString(),
                  QStringLiteral("Provider=SQLite;Integrated Security=SSPI;Persist Security Info=False;"));

        udl.SetDataSource(QStringLiteral("/data/exams.db"));
        udl.SetInitialCatalog(QStringLiteral("Vantrel"));
        // Three initial pairs and two new ones make five.
        EXPECT_EQ(udl.Lines().size(), 5);
        // An empty value removes the pair altogether, so no bare "Data Source=" is left in the
        // string.
        udl.SetDataSource(QString());
        EXPECT_FALSE(udl.ConnectionString().contains(QStringLiteral("Data Source")));
        EXPECT_TRUE(udl.ConnectionString().endsWith(QStringLiteral("Initial Catalog=Vantrel;")));

        // Setting the whole string replaces the earlier pairs. The empty piece between the two
        // semicolons is dropped, and a name keeps its spelling although the lookup ignores case:
        // DataSource() finds "data source".
        udl.SetConnectionString(QStringLiteral("Provider=PostgreSQL;;data source=db.example:5433;"));
        EXPECT_EQ(udl.Lines(),
                  (QStringList {QStringLiteral("Provider=PostgreSQL"), QStringLiteral("data source=db.example:5433")}));
        EXPECT_EQ(udl.DataSource(), QStringLiteral("db.example:5433"));

        // "True" in either case and "1" count as true; other text, such as "yes", counts as false.
        const QList<QPair<QString, bool>> persist = {{QStringLiteral("True"), true},
                                                     {QStringLiteral("true"), true},
                                                     {QStringLiteral("1"), true},
                                                     {QStringLiteral("False"), false},
                                                     {QStringLiteral("yes"), false}};
        for (const auto& [text, expected] : persist) {
            udl.SetValue(QStringLiteral("Persist Security Info"), text);
            EXPECT_EQ(udl.PersistSecurityInfo(), expected) << text.toStdString();
        }
    }

    // Saving filters the password out of the file but leaves the object unchanged, so a connection
    // made from the same object still has it.
    TEST_F(TUdlFileTest, SavesTheExactFileWithoutAPassword)
    {
        TUdlFile udl;
        udl.SetProviderName(QStringLiteral("PostgreSQL"));
        udl.SetDataSource(QStringLiteral("db.example:5433"));
        udl.SetInitialCatalog(QStringLiteral("Vantrel"));
        udl.SetUserId(QStringLiteral("exams"));
        udl.SetValue(QStringLiteral("Password"), QStringLiteral("secret"));
        udl.SaveToFile(File(QStringLiteral("a.udl")));

        // The comparison is byte for byte: byte order mark, the two header lines, CRLF line ends
        // and the closing semicolon are all part of the format.
        EXPECT_EQ(ReadAll(File(QStringLiteral("a.udl"))),
                  Utf16File(QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                           "Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;"
                                           "Data Source=db.example:5433;Initial Catalog=Vantrel;User ID=exams;\r\n")));
        // The password stays in memory for this connection only.
        EXPECT_EQ(udl.ConnectionParams().Password, QStringLiteral("secret"));

        TUdlFile loaded;
        // The loaded object starts with different pairs, so the catalog found afterwards can have
        // come from the file alone.
        loaded.SetConnectionString(QStringLiteral("Provider=SQLite"));
        loaded.LoadFromFile(File(QStringLiteral("a.udl")));
        EXPECT_EQ(loaded.Value(QStringLiteral("Password")), QString());
        EXPECT_EQ(loaded.InitialCatalog(), QStringLiteral("Vantrel"));

        // An empty file name must be accepted quietly; an exception here would fail the test.
        udl.SaveToFile(QString());
    }

    // A separator, quote or edge blank inside a value would change how the line splits on reading.
    // Each row therefore checks the written form first and then the value after a save and a load.
    TEST_F(TUdlFileTest, ValuesThatNeedQuotesAreWrittenQuotedAndReadBackWhole)
    {
        const struct
        {
            const char* Value;
            // The written value is put in double quotes when it holds a semicolon, a quote of
            // either kind, an equals sign or an edge blank. A double quote inside is doubled, so
            // say "hi" becomes say ""hi"", while an apostrophe stays single. The last row shows
            // that a plain path gets no quotes.
            const char* Written;
        } rows[] = {{"/srv/exams;2026/finals.db", "Data Source=\"/srv/exams;2026/finals.db\";"},
                    {"/srv/say \"hi\".db", "Data Source=\"/srv/say \"\"hi\"\".db\";"},
                    {"/srv/o'neil.db", "Data Source=\"/srv/o'neil.db\";"},
                    {"/srv/a=b.db", "Data Source=\"/srv/a=b.db\";"},
                    {" /srv/lead.db", "Data Source=\" /srv/lead.db\";"},
                    {"/srv/trail.db ", "Data Source=\"/srv/trail.db \";"},
                    {"/srv/plain.db", "Data Source=/srv/plain.db;"}};

        for (const auto& row : rows) {
            SCOPED_TRACE(row.Value);
            const QString value = QString::fromUtf8(row.Value);
            TUdlFile udl;
            udl.SetDataSource(value);
            EXPECT_TRUE(udl.ConnectionString().contains(QString::fromUtf8(row.Written)))
                << udl.ConnectionString().toStdString();
            udl.SaveToFile(File(QStringLiteral("quoted.udl")));
            TUdlFile loaded;
            loaded.LoadFromFile(File(QStringLiteral("quoted.udl")));
            EXPECT_EQ(loaded.DataSource(), value);
            // DataSource() returns the value exactly as stored, and the trimming happens in
            // ConnectionParams: " /srv/lead.db" is opened as "/srv/lead.db".
            EXPECT_EQ(loaded.ConnectionParams().DataSource, value.trimmed()) << "a path opens without edge blanks";
            EXPECT_EQ(loaded.ProviderName(), QStringLiteral("SQLite")) << "the pairs after it are whole too";
        }
        // Connection strings quote either way; a doubled quote inside stands for one.
        TUdlFile udl;
        // Blanks around names, equals signs and quoted values are not part of the pair. Inside
        // single quotes the semicolon is plain text and '' stands for one apostrophe, so
        // '/a;b''c.db' reads as /a;b'c.db.
        udl.SetConnectionString(QStringLiteral("Provider=SQLite; Data Source = '/a;b''c.db' ;User ID=\"x\"\"y\""));
        EXPECT_EQ(udl.DataSource(), QStringLiteral("/a;b'c.db"));
        EXPECT_EQ(udl.UserId(), QStringLiteral("x\"y"));
    }

    // A password can hide in a quoted value, under another name, in a repeated pair or in a piece
    // without a name. None of these may survive a save.
    TEST_F(TUdlFileTest, NoPartOfAPasswordReachesTheFile)
    {
        TUdlFile udl;
        // The first password contains a semicolon and a doubled quote, so splitting the text at
        // each semicolon would leave ss""word behind as a separate piece. "sixth" has no equals
        // sign and looks like the tail of an unquoted password.
        udl.SetConnectionString(QStringLiteral("Provider=PostgreSQL;Data Source=db.example;Initial Catalog=Exams;"
                                               "Password=\"pa;ss\"\"word\";PWD=second;"
                                               "Jet OLEDB:Database Password=third;Extended pwd=fourth;"
                                               "User ID=exams;Password=fifth;sixth"));
        // With several password pairs the first one is used, after its quotes are resolved.
        EXPECT_EQ(udl.ConnectionParams().Password, QStringLiteral("pa;ss\"word")) << "kept in memory";
        udl.SaveToFile(File(QStringLiteral("p.udl")));
        const QByteArray written = ReadAll(File(QStringLiteral("p.udl")));
        // The file is UTF-16, so each part is encoded before the search; the plain 8-bit text
        // would not be found even if it were there. "assword" covers both "Password" and
        // "password".
        for (const char* part :
             {"pa;ss", "word", "second", "third", "fourth", "fifth", "sixth", "pwd", "PWD", "assword"}) {
            const QByteArray encoded = QStringEncoder(QStringConverter::Utf16LE)(QString::fromLatin1(part));
            EXPECT_FALSE(written.contains(encoded)) << part;
        }
        TUdlFile loaded;
        loaded.LoadFromFile(File(QStringLiteral("p.udl")));
        // The harmless pairs keep their order. The initial pairs of a new object are absent,
        // because both SetConnectionString and LoadFromFile replace the whole list.
        EXPECT_EQ(loaded.ConnectionString(),
                  QStringLiteral("Provider=PostgreSQL;Data Source=db.example;Initial Catalog=Exams;User ID=exams;"));
    }

    // A file that is emptied and then refilled can be read half written, or be lost if the write
    // fails. A new file put under the old name avoids that.
    TEST_F(TUdlFileTest, SavingReplacesTheFileInsteadOfEmptyingIt)
    {
        const QString name = File(QStringLiteral("b.udl"));
        WriteUdlFile(name, QStringLiteral("Provider=SQLite;Data Source=/old.db"));

        struct stat before
        {
        };

        ASSERT_EQ(stat(QFile::encodeName(name).constData(), &before), 0);
        WriteUdlFile(name, QStringLiteral("Provider=SQLite;Data Source=/new.db"));

        struct stat after
        {
        };

        ASSERT_EQ(stat(QFile::encodeName(name).constData(), &after), 0);
        // Truncating in place would keep the inode number; a different one shows that the name now
        // leads to a new file.
        EXPECT_NE(before.st_ino, after.st_ino);
        TUdlFile udl;
        udl.LoadFromFile(name);
        EXPECT_EQ(udl.ConnectionString(), QStringLiteral("Provider=SQLite;Data Source=/new.db;"));
    }

    // The header, the comment line and blank lines are skipped, and reading stops at the first
    // line with a connection string.
    TEST_F(TUdlFileTest, LoadTakesTheFirstConnectionLine)
    {
        const QString name = File(QStringLiteral("c.udl"));
        WriteAll(name,
                 Utf16File(QStringLiteral(
                     "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n\r\n"
                     "Provider=SQLite;Data Source=/first.db\r\nProvider=SQLite;Data Source=/second.db\r\n")));
        TUdlFile udl;
        udl.LoadFromFile(name);
        EXPECT_EQ(udl.DataSource(), QStringLiteral("/first.db"));
        // A new object has SSPI here, so an empty value shows that loading replaced the initial
        // pairs and did not merge into them.
        EXPECT_EQ(udl.IntegratedSecurity(), QString());

        // A file written in an 8-bit code page yields no connection line: the pairs stay.
        WriteAll(name, QByteArray("[oledb]\r\n; comment\r\nProvider=SQLite;Data Source=/x.db\r\n"));
        udl.LoadFromFile(name);
        EXPECT_EQ(udl.DataSource(), QStringLiteral("/first.db"));

        // A file that is missing raises an error, unlike a readable file without a connection
        // line, which leaves the pairs alone.
        EXPECT_THROW(udl.LoadFromFile(File(QStringLiteral("missing.udl"))), EInOutError);
    }

    // ConnectionParams turns the pairs into typed parameters and is the place where an unusable
    // combination is refused; setting the string accepts it.
    TEST_F(TUdlFileTest, TheProviderSelectsTheDatabase)
    {
        TUdlFile udl;
        // The provider name is matched without regard to case. The data source is handed over
        // whole, with the port still attached to the socket folder.
        udl.SetConnectionString(
            QStringLiteral("Provider=postgresql;Data Source=/run/pg:5433;Initial Catalog=exams;User ID=me"));
        const TSqlConnectionParams pg = udl.ConnectionParams();
        EXPECT_EQ(pg.Kind, TSqlDialectKind::skPostgreSQL);
        EXPECT_EQ(pg.DataSource, QStringLiteral("/run/pg:5433"));
        EXPECT_EQ(pg.InitialCatalog, QStringLiteral("exams"));
        EXPECT_EQ(pg.UserId, QStringLiteral("me"));

        udl.SetConnectionString(
            QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=.;Initial Catalog=x"));
        try {
            udl.ConnectionParams();
            // FAIL leaves the test at once, so it is reached just when no exception came.
            FAIL() << "a Windows provider was accepted";
        } catch (const EUdlError& e) {
            // The message has to name the refused provider and the accepted ones, since the user
            // must correct the file by hand.
            EXPECT_EQ(
                e.Message(),
                QStringLiteral("The data-link provider \"SQLOLEDB.1\" is not supported. Use one of these providers: "
                               "SQLite, PostgreSQL."));
        }
        udl.SetConnectionString(QStringLiteral("Provider=SQLite"));
        // SQLite can't be opened without a data source. The PostgreSQL string below names a server
        // but no catalog, and is refused as well.
        EXPECT_THROW(udl.ConnectionParams(), EUdlError);
        udl.SetConnectionString(QStringLiteral("Provider=PostgreSQL;Data Source=localhost"));
        EXPECT_THROW(udl.ConnectionParams(), EUdlError);
    }

    // A blank file must be usable without editing, so the test goes on until a database is really
    // open.
    TEST_F(TUdlFileTest, ABlankFileConnectsToADatabaseInTheUsersDataFolder)
    {
        const QString name = File(QStringLiteral("blank.udl"));
        // The server "." stands for this computer and selects SQLite; the empty catalog becomes
        // "Vantrel".
        WriteBlankUdlFile(name, QStringLiteral("."), QString());
        TUdlFile udl;
        udl.LoadFromFile(name);
        EXPECT_EQ(udl.ProviderName(), QStringLiteral("SQLite"));
        EXPECT_EQ(udl.InitialCatalog(), QStringLiteral("Vantrel"));
        const TSqlConnectionParams params = udl.ConnectionParams();
        EXPECT_TRUE(params.DataSource.startsWith(Home())) << params.DataSource.toStdString();
        EXPECT_TRUE(params.DataSource.endsWith(QStringLiteral("/All Versions/Vantrel.db")));
        {
            // SQLite creates a missing database file but not its folder, so a successful open also
            // shows that the folder exists by then. The inner block ends the life of the handle
            // before the connection is closed by name, because Qt warns when a connection is
            // removed while a QSqlDatabase still refers to it.
            QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("blank_udl"));
            EXPECT_TRUE(db.isOpen());
        }
        CloseSqlConnection(QStringLiteral("blank_udl"));

        // A named server switches the blank string to PostgreSQL, and the given catalog is used
        // instead of the default.
        EXPECT_EQ(TUdlFile::CreateBlank(QStringLiteral("db.example"), QStringLiteral("Exams")).ConnectionString(),
                  QStringLiteral("Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;"
                                 "Data Source=db.example;Initial Catalog=Exams;"));
    }

    // The second argument is false, so no blank file may be created; the copy is made
    // nevertheless.
    TEST_F(TUdlFileTest, FindUdlFileCopiesAFileFromBesideTheProgramIntoTheUsersOwnFolder)
    {
        // The process number keeps test runs at the same time apart, since the program's folder is
        // a real one that they share.
        const QString product = QStringLiteral("VtUdlTest%1").arg(QCoreApplication::applicationPid());
        const QString besideProgram = AppDir() + product + QStringLiteral(".udl");
        WriteUdlFile(besideProgram, QStringLiteral("Provider=SQLite;Data Source=/shipped.db"));
        const QString found = FindUdlFile(product, false);
        // The source is removed before the first check, so it is not left behind when one fails,
        // and the load below can read nothing but the copy.
        QFile::remove(besideProgram);

        EXPECT_TRUE(found.startsWith(Home() + u'/')) << found.toStdString();
        EXPECT_TRUE(found.endsWith(QStringLiteral("/Tarnwick/") + product + QStringLiteral("/All Versions/") + product
                                   + QStringLiteral(".udl")))
            << found.toStdString();
        EXPECT_FALSE(found.startsWith(CommonFolder())) << "never the machine-wide folder";
        EXPECT_EQ(Mode(found), 0600);
        TUdlFile udl;
        udl.LoadFromFile(found);
        EXPECT_EQ(udl.DataSource(), QStringLiteral("/shipped.db"));
    }

    // A machine-wide file takes precedence and is used in place: FindUdlFile returns its own name,
    // not that of a copy.
    TEST_F(TUdlFileTest, FindUdlFileReadsAMachineWideFileFirstAndLeavesItAsItIs)
    {
        const QString machineWide = GetUdlFileName(QString());
        WriteUdlFile(machineWide, QStringLiteral("Provider=PostgreSQL;Data Source=db.example;Initial Catalog=Exams"));
        // The mode is set explicitly to 0644 so that the check below notices a change made by
        // FindUdlFile.
        QFile::setPermissions(machineWide, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        EXPECT_EQ(FindUdlFile(QString(), true), machineWide);
        EXPECT_EQ(Mode(machineWide), 0644);
        QFile::remove(machineWide);
        // With the machine-wide file gone, the same call falls back to the user's own file and
        // creates it there.
        const QString own = FindUdlFile(QString(), true);
        EXPECT_NE(own, machineWide);
        EXPECT_FALSE(QFile::exists(machineWide)) << "a start never writes the machine-wide file";
    }

    // The folders of the user's own file are the user's alone; those of the machine-wide file are read by all and
    // shared with the group, never written by others.
    TEST_F(TUdlFileTest, TheFoldersMadeForDataLinkFilesHaveTheirModeWhateverTheUmask)
    {
        for (const mode_t mask : {0000, 0022, 0077}) {
            SCOPED_TRACE(mask);
            // The mask is written as three octal digits, so 0022 gives "VtUmask022". A product of
            // its own makes each round create its product folders anew instead of finding those of
            // the round before.
            const QString product = QStringLiteral("VtUmask%1").arg(mask, 3, 8, QLatin1Char('0'));
            // Mask 0000 would let too many bits through and 0077 would remove the group's bits, so
            // the modes below can't come from the process defaults. The old mask returns before
            // the checks run.
            const mode_t before = umask(mask);
            const QString own = FindUdlFile(product, true);
            const QString machineWide = GetUdlFileName(product);
            umask(before);
            EXPECT_EQ(Mode(own), 0600);
            const QString company = Home() + QStringLiteral("/.config/Tarnwick");
            // Climbs from the file's folder up to and including the company folder. The parent
            // above it no longer starts with that path, which ends the loop.
            for (QString folder = QFileInfo(own).absolutePath(); folder.startsWith(company);
                 folder = QFileInfo(folder).path()) {
                EXPECT_EQ(Mode(folder), 0700) << folder.toStdString();
            }
            // This loop stops when it reaches CommonFolder() exactly, so the machine-wide file
            // must lie below that folder. The common folder itself is checked separately, as the
            // group may not write there.
            for (QString folder = QFileInfo(machineWide).absolutePath(); folder != CommonFolder();
                 folder = QFileInfo(folder).path()) {
                EXPECT_EQ(Mode(folder), 0775) << folder.toStdString();
            }
            EXPECT_EQ(Mode(CommonFolder()), 0755);
        }
    }

    // Whoever may change the machine-wide file or its folder chooses every user's database: such a file is refused
    // with the reason, not read.
    TEST_F(TUdlFileTest, AMachineWideFileIsReadOnlyWhenNobodyElseMayChangeIt)
    {
        // The cases with this owner run as root, so the uid is neither root's nor that of the user
        // running the test.
        constexpr uid_t Nobody = 65534;

        // Write access to the folder matters as much as access to the file, since it allows
        // replacing the file. Group write access is accepted: 0664 in a 0775 folder is read, while
        // the others' write bit in 0646 or 0777 leads to a refusal.
        const struct
        {
            const char* Name;
            int FileMode;
            int FolderMode;
            bool OthersOwnFile;
            bool OthersOwnFolder;
            bool Read;
        } cases[] = {
            {"root's or the user's", 0644, 0755, false, false, true},
            {"folder shared with the group", 0664, 0775, false, false, true},
            {"file writable by others", 0646, 0755, false, false, false},
            {"folder writable by others", 0644, 0777, false, false, false},
            {"file of another user", 0644, 0755, true, false, false},
            {"folder of another user", 0644, 0755, false, true, false},
        };

        const QString machineWide = GetUdlFileName(QString());
        const QString folder = QFileInfo(machineWide).absolutePath();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            if ((c.OthersOwnFile || c.OthersOwnFolder) && geteuid() != 0) {
                continue; // only root can give a file away
            }
            WriteUdlFile(machineWide, QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=Exams"));
            // chmod is not subject to the umask, unlike the mode given when a file is created, so
            // the case gets exactly the bits of its row. Setting the folder as well undoes what
            // the row before left.
            ASSERT_EQ(chmod(QFile::encodeName(machineWide).constData(), mode_t(c.FileMode)), 0);
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode_t(c.FolderMode)), 0);
            // The group value -1 leaves the group as it is. Giving a file to its present owner is
            // allowed without root, so the ordinary rows run for each user.
            ASSERT_EQ(
                chown(QFile::encodeName(machineWide).constData(), c.OthersOwnFile ? Nobody : geteuid(), gid_t(-1)), 0);
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), c.OthersOwnFolder ? Nobody : geteuid(), gid_t(-1)),
                      0);
            if (c.Read) {
                EXPECT_EQ(FindUdlFile(QString(), true), machineWide);
            } else {
                try {
                    FindUdlFile(QString(), true);
                    // ADD_FAILURE lets the function continue, so the cleanup at the end of the
                    // round still takes place.
                    ADD_FAILURE() << "the file was read";
                } catch (const EUdlError& e) {
                    // The message has to contain the path, so that the user can find the file
                    // whose access needs changing.
                    EXPECT_TRUE(e.Message().contains(machineWide)) << e.Message().toStdString();
                }
            }
            // The folder goes back to the current user and the file is removed, so the next row
            // starts with a file of its own.
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), geteuid(), gid_t(-1)), 0);
            ASSERT_TRUE(QFile::remove(machineWide));
        }
    }

    TEST_F(TUdlFileTest, FindUdlFileCreatesAMissingFileBlank)
    {
        // Without permission to create, the result is the name the file would have, and nothing is
        // written.
        EXPECT_FALSE(QFile::exists(FindUdlFile(QString(), false)));
        // With a umask of 0 no bits are filtered out, so the 0600 below has to be set by the
        // creating code.
        const mode_t umaskBefore = umask(0);
        const QString created = FindUdlFile(QString(), true);
        umask(umaskBefore);
        EXPECT_TRUE(created.endsWith(QStringLiteral("/Vantrel/All Versions/Vantrel.udl"))) << created.toStdString();
        EXPECT_FALSE(created.startsWith(CommonFolder())) << created.toStdString();
        // Whatever the umask: it leads to a database of password hashes.
        EXPECT_EQ(Mode(created), 0600);
        TUdlFile udl;
        udl.LoadFromFile(created);
        EXPECT_EQ(udl.ProviderName(), QStringLiteral("SQLite"));
        EXPECT_TRUE(udl.DataSource().endsWith(QStringLiteral("/Vantrel.db")));
        // An existing file is found and kept as it is.
        WriteUdlFile(created, QStringLiteral("Provider=PostgreSQL;Data Source=db;Initial Catalog=x"));
        EXPECT_EQ(FindUdlFile(QString(), true), created);
        udl.LoadFromFile(created);
        EXPECT_EQ(udl.ProviderName(), QStringLiteral("PostgreSQL"));
    }
} // namespace
