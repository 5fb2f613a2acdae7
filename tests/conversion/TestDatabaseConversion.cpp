/*
 * Tests the conversion of a legacy folder, either into a new database or merged into the session's
 * own, and the checks around it. The fixture prepares a database of the dialect under test, a
 * session and a conversion object; a test then writes the folder, scripts the answers to the
 * expected questions and runs Convert. Results are read back from the database, the log and the
 * files, so a test covers what was stored as well as what was reported. Merge tests call
 * ConnectSession first, while tests of a new database must not. The later tests cover input
 * validation and the start-up decision without that fixture.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/UdlFile.h"
#include "data/DatasetRoutines.h"
#include "data/LogOn.h"
#include "data/PasswordHash.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twDataset.h"
#include "model/Globals.h"
#include "model/ScriptedPrompt.h"
#include "model/SessionInteraction.h"
#include "model/SheetDefs.h"
#include "conversion/DatabaseCheck.h"
#include "conversion/DatabaseConversion.h"
#include "conversion/LegacyPasswordTable.h"
#include "tests/conversion/LegacyFolder.h"
#include "tests/support/DialectTest.h"
#include "tests/support/PaceClock.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    QString Quoted(const QString& text)
    {
        return u'\'' + text + u'\'';
    }

    // The legacy administrator logs on through the program's own checks, over the table the conversion offers.
    bool LogOnAsAnn(TtwDataset& users, TUser& user)
    {
        // The user table is marked read-only before the check runs. Both conditions are needed, as
        // a right password alone does not make an administrator; IsAdmin is asked last because the
        // check comes first to identify the user.
        TLogOn logOn(users, user);
        logOn.SetUserTableReadOnly(true);
        return logOn.Check(QString::fromLatin1(LegacyFolder::AdminName),
                           QString::fromLatin1(LegacyFolder::AdminPassword))
                   == TLogOn::lcAccepted
               && user.IsAdmin();
    }

    // Drops what stands before the first tab of a line and compares the rest. The message must be
    // the whole rest or be followed by " (", so "Done" would match "Done (3 rows)" but not "Done
    // again".
    bool LogHas(const QStringList& log, const QString& message)
    {
        for (const QString& line : log) {
            if (line.section(u'\t', 1) == message
                || line.section(u'\t', 1).startsWith(message + QStringLiteral(" ("))) {
                return true;
            }
        }
        return false;
    }

    // Gives an empty list when the archive cannot be opened, which then fails the caller's
    // comparison. Names are copied before zip_close, because the library's pointers belong to the
    // archive, and sorted without regard to case so that the order of packing does not matter.
    QStringList ZipEntries(const QString& fileName)
    {
        QStringList names;
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
        if (archive == nullptr) {
            return names;
        }
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
        }
        zip_close(archive);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    TEST(LegacyPasswordTable, UndoesItselfAndComesFromTheMachineConfiguration)
    {
        const TLegacyPasswordTable standard;
        // Each character is replaced on its own: both letters "e" of "secret1" become "6", and the
        // length stays seven.
        EXPECT_EQ(standard.Scramble(QStringLiteral("secret1")), QStringLiteral("D64C6E`"));
        // Blanks around the stored text are dropped before it is turned back.
        EXPECT_EQ(standard.Unscramble(QStringLiteral("  D64C6E`  ")), QStringLiteral("secret1"));
        EXPECT_EQ(standard.Unscramble(standard.Scramble(QStringLiteral("Zoë 9!"))), QStringLiteral("Zoë 9!"));

        // A table that swaps "a" and "b" only.
        QByteArray swapped(256, 0);
        // Starts from a table that maps each byte to itself and exchanges only entries 97 and 98.
        // Applying it twice gives the first text back, which a valid table must do.
        for (int byte = 0; byte < 256; ++byte) {
            swapped[byte] = char(byte == 'a' ? 'b' : byte == 'b' ? 'a' : byte);
        }
        const TestSupport::TTempHome home;
        const QString config = QDir(home.Path()).filePath(QStringLiteral("osce.def"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The 256 entries are written as 512 hexadecimal digits. The file is closed before it is
        // read, so that buffered text has reached the disk.
        file.write("[Conversion]\r\nPassword Table=" + swapped.toHex() + "\r\n");
        file.close();
        EXPECT_EQ(TLegacyPasswordTable::FromConfigFile(config).Unscramble(QStringLiteral("abc")),
                  QStringLiteral("bac"));
        // A missing file falls back to the standard table, in which "D" stands for "s" as in the
        // first expectation.
        EXPECT_EQ(
            TLegacyPasswordTable::FromConfigFile(config + QStringLiteral(".missing")).Unscramble(QStringLiteral("D")),
            QStringLiteral("s"));

        swapped[0] = 'a'; // 0 -> a -> b: no longer undoes itself
        // The three texts fail for different reasons: the first has the full length but is not its
        // own inverse, the second holds just two bytes, and the third is not hexadecimal.
        for (const QString& bad :
             {QString::fromLatin1(swapped.toHex()), QStringLiteral("00ff"), QStringLiteral("xyz")}) {
            EXPECT_THROW(TLegacyPasswordTable::FromText(bad), EConvertError) << bad.left(8).toStdString();
        }
    }

    // A session over a fresh database of each dialect, and a legacy folder beside it. Conversions run as at start-up
    // (no data modules, a new database made by the conversion), merges with the session connected to its database.
    class TDatabaseConversionTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The cost of hashing grows with the number of iterations, so a low count keeps the
            // tests quick. It is set before the database is made and before a password is
            // converted.
            SetPasswordHashIterations(1000);
            ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
            FGlobals = std::make_unique<TGlobals>();
            FConversion = std::make_unique<TDatabaseConversion>(FGlobals.get());
            FLegacy = QDir(FFolder.path()).filePath(QStringLiteral("Data"));
            QDir().mkpath(FLegacy);
            FConversion->SetParadoxFolder(FLegacy);
            FConversion->SetAdministratorLogOn(LogOnAsAnn);
            // PostgreSQL needs a server and a user, so both come from the test server, with host
            // and port joined by a colon. For another dialect the fields keep the conversion's own
            // values.
            if (Kind() == TSqlDialectKind::skPostgreSQL) {
                const auto server = TestSupport::PostgresServer();
                FConversion->ServerName = QStringLiteral("%1:%2").arg(server->Host).arg(server->Port);
                FConversion->UserId = server->User;
            }
            // Twelve hexadecimal digits of a new UUID keep runs on a shared server apart. The
            // prefix has lower-case letters, so the upper-case form of the name is sure to differ.
            FConversion->DatabaseName =
                QStringLiteral("Converted_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        }

        void TearDown() override
        {
            FGlobals.reset();
            FModules.reset();
            // A connected session may have renamed the main connection, and the name is shared by
            // the whole process; the default is put back for the next test.
            SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
            if (FTargetOpen) {
                // Qt wants no handle to a connection alive when that connection is removed, so the
                // member is emptied first.
                FTarget = QSqlDatabase();
                CloseSqlConnection(QStringLiteral("vtConvertedTarget"));
            }
            // A skipped case made no conversion.
            if (FConversion && Kind() == TSqlDialectKind::skPostgreSQL && !FConversion->DatabaseName.isEmpty()) {
                // A database on the server outlives the temporary folders, so it is dropped by
                // name. The target connection was closed above, because PostgreSQL refuses to drop
                // a database that is in use.
                const TSqlConnectionParams params = TargetParams(FConversion->DatabaseName);
                SqlDialect(params.Kind).DropDatabase(params);
            }
            TDialectTest::TearDown();
        }

        TSqlConnectionParams TargetParams(const QString& name) const
        {
            TUdlFile udl = TUdlFile::CreateBlank(FConversion->ServerName, name);
            udl.SetUserId(FConversion->UserId);
            return udl.ConnectionParams();
        }

        // The converted database, opened after the run.
        QSqlDatabase& Target()
        {
            // Opened on first use, as the database does not exist before the conversion has run.
            // Later calls reuse the connection, and the flag tells TearDown whether there is one
            // to close.
            if (!FTargetOpen) {
                FTarget =
                    OpenSqlConnection(TargetParams(FConversion->DatabaseName), QStringLiteral("vtConvertedTarget"));
                FTargetOpen = true;
            }
            return FTarget;
        }

        // Reads any single number and not just a row count, as with the level of a user. A null
        // result reads as 0.
        static int Count(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
        {
            return SqlScalar(db, sql, values).toInt();
        }

        // A missing key reads as an empty string, so a test can also use this to show that a
        // setting was not stored.
        static QString Setting(QSqlDatabase& db, const QString& root, const QString& section, const QString& key)
        {
            TDatabaseIniFile ini(db);
            ini.ChangeRoot(root, true);
            return ini.ReadString(section, key, QString());
        }

        // The session connected to the test's database, as when the main window merges.
        void ConnectSession()
        {
            // The data modules must exist before the session connects. The link file is written
            // where the session looks for it, and ConnectAtStartup reports success by returning no
            // value.
            FModules = std::make_unique<TModules>();
            TestSupport::WriteDataLink(FGlobals->UDLFileName(), Database().Params());
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
        }

        // Members are built in this order and destroyed in reverse when FModules is reset.
        struct TModules
        {
            TdmBNADOData Bank;
            TdmUser Users;
            TdmOSCEADOData Main;
            TdmOSCEData Data;
            TdmOSCECandData Cand;
        };

        // The order of the members matters: the home and the folder come first and so are
        // destroyed last, after the objects that use files in them. FPromptScope refers to FPrompt
        // and has to follow it.
        TestSupport::TTempHome FHome;
        QTemporaryDir FFolder;
        QString FLegacy;
        TScriptedPrompt FPrompt;
        TPromptScope FPromptScope {FPrompt};
        std::unique_ptr<TDatabaseConversion> FConversion;
        std::unique_ptr<TModules> FModules;
        std::unique_ptr<TGlobals> FGlobals;
        QSqlDatabase FTarget;
        bool FTargetOpen = false;
    };

    TEST_P(TDatabaseConversionTest, AFolderBecomesANewDatabase)
    {
        LegacyFolder::Write(FLegacy);
        // What the window was shown: a table's rows move it as they go in (each of them here, as on a slow machine),
        // and stay out of the log.
        const TestSupport::TPaceClock clock(TestSupport::TPaceClock::pcTicking);
        QList<std::pair<QString, double>> shown;
        // The handler holds a reference to the local list, so the list has to exist for as long as
        // the conversion may report progress.
        FConversion->SetProgressHandler([&shown](const QString& message, double percent) {
            shown.append({message, percent});
        });
        FConversion->Convert();
        ASSERT_TRUE(FConversion->Succeeded()) << FConversion->Log().join(u'\n').toStdString();
        EXPECT_EQ(TdmOSCEADOData::Instance(), nullptr) << "the module made for the run is gone again";

        QSqlDatabase& db = Target();
        // The legacy users replace the default administrator, their passwords hashed.
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM admin")), 2);
        // The stored text is fetched once and checked from two sides: it verifies against the old
        // password, and it does not contain that password in clear.
        const QString stored =
            SqlScalar(db, QStringLiteral("SELECT password FROM admin WHERE username = ?"), {QStringLiteral("Ann")})
                .toString();
        EXPECT_TRUE(VerifyPassword(QStringLiteral("secret1"), stored));
        EXPECT_FALSE(stored.contains(QStringLiteral("secret1")));
        // Asks for "ann" although the user was written as "Ann", so this also checks that user
        // names match without regard to case.
        EXPECT_EQ(Count(db, QStringLiteral("SELECT level FROM admin WHERE username = ?"), {QStringLiteral("ann")}), 4);

        // Examination tables land in the shared tables under the number of their name.
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 5")), 1);
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 5 AND bank IS NULL")), 2);
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 5")), 3);
        // The column "ward" has no counterpart in the shared table, so its value is kept as
        // "ward=North". The candidate without a ward gets null here and not an empty "ward=".
        EXPECT_EQ(SqlScalar(db, QStringLiteral("SELECT extrafields FROM cands WHERE candref = 1")).toString(),
                  QStringLiteral("ward=North"));
        EXPECT_EQ(SqlScalar(db, QStringLiteral("SELECT candname FROM cands WHERE candref = 1")).toString(),
                  QStringLiteral("Zoë Brown"));
        EXPECT_TRUE(SqlScalar(db, QStringLiteral("SELECT extrafields FROM cands WHERE candref = 2")).isNull());
        // The memo was stored compressed, so finding the plain text proves that it was unpacked on
        // the way.
        EXPECT_EQ(SqlScalar(db, QStringLiteral("SELECT text FROM osceit WHERE itemnumber = 0")).toByteArray(),
                  QByteArray("{\\rtf1 Take a history}"));
        EXPECT_TRUE(SqlScalar(db, QStringLiteral("SELECT configuration FROM exams WHERE examno = 5"))
                        .toString()
                        .startsWith(QStringLiteral("[Labels]")));

        // Settings: the examination's from its configuration, the template's from OSCE.def.
        EXPECT_EQ(Setting(db, QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam")),
                  QStringLiteral("Assessment"));
        EXPECT_EQ(Setting(db, QStringLiteral("exam5"), QStringLiteral("Topics"), QStringLiteral("1")),
                  QStringLiteral("Anatomy"));
        EXPECT_EQ(Setting(db, QStringLiteral("exam0"), QStringLiteral("Topics"), QStringLiteral("2")),
                  QStringLiteral("Ethics"));
        // The folder's OSCE.def holds nothing but topics, so this value was added during the run;
        // had it not been stored, the helper would return an empty text.
        EXPECT_EQ(Setting(db, QStringLiteral("exam0"), QStringLiteral("Config"), QStringLiteral("LegacyDesigner")),
                  QStringLiteral("0"));
        EXPECT_EQ(
            Count(db, QStringLiteral("SELECT COUNT(*) FROM sheets WHERE filename = ?"), {QStringLiteral("MYSHEET")}),
            1);

        const QStringList& log = FConversion->Log();
        EXPECT_TRUE(
            LogHas(log, QStringLiteral("Imported sheet definition ") + Quoted(FLegacy + QStringLiteral("/MYSHEET"))));
        EXPECT_TRUE(LogHas(log,
                           QStringLiteral("Table ") + Quoted(FLegacy + QStringLiteral("/5notes"))
                               + QStringLiteral(" is not an OSCE data table, and was not converted.")));
        EXPECT_TRUE(LogHas(log, QStringLiteral("Field ward converted to extra field in [cands]")));
        EXPECT_TRUE(LogHas(
            log, QStringLiteral("Copying sheet definition files ") + Quoted(FLegacy + QStringLiteral("/MYSHEET"))));
        EXPECT_TRUE(LogHas(log, QStringLiteral("Backing up ") + Quoted(FLegacy + QStringLiteral("/5osce.*")) + u'.'));
        EXPECT_TRUE(LogHas(log, QStringLiteral("Table '5candresps' converted")));
        // Collects the percentages of one table's row messages. The three rows give three
        // messages, and the values may stay level but not fall, so a progress bar would not jump
        // back.
        QList<double> rowPercents;
        for (const auto& [message, percent] : shown) {
            if (message.startsWith(QStringLiteral("Copying table '5candresps', row "))) {
                rowPercents << percent;
            }
        }
        EXPECT_EQ(rowPercents.size(), 3);
        EXPECT_TRUE(std::is_sorted(rowPercents.cbegin(), rowPercents.cend()));
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const auto& line) {
            return line.first == QStringLiteral("Copying table '5candresps', row 3 of 3.");
        }));
        EXPECT_TRUE(log.filter(QStringLiteral(", row ")).isEmpty());
        EXPECT_TRUE(log.last().endsWith(QStringLiteral("\tDatabase conversion complete.")));
        // The text is handed on to the session below, and it must not carry the key word under
        // which a password would stand.
        EXPECT_FALSE(FConversion->ConnectionString().contains(QStringLiteral("Password"), Qt::CaseInsensitive));

        // The legacy files are zipped beside themselves.
        const QStringList backups = QDir(FLegacy).entryList({QStringLiteral("oscebackup*.zip")});
        // Stops here if there is not exactly one archive, because first() below needs an entry.
        ASSERT_EQ(backups.size(), 1);
        // Holds the tables, the .mb files of the two that have memo columns, and the sheet
        // definition. OSCE.def is not among them, and the order is the case-blind one of
        // ZipEntries.
        EXPECT_EQ(ZipEntries(QDir(FLegacy).filePath(backups.first())),
                  QStringList({QStringLiteral("5candresps.db"),
                               QStringLiteral("5CANDS.DB"),
                               QStringLiteral("5notes.db"),
                               QStringLiteral("5osce.db"),
                               QStringLiteral("5osceit.db"),
                               QStringLiteral("5osceit.mb"),
                               QStringLiteral("ADMIN.DB"),
                               QStringLiteral("EXAMS.DB"),
                               QStringLiteral("EXAMS.mb"),
                               QStringLiteral("MYSHEET.sdi")}));

        // The program then takes the new database.
        ASSERT_TRUE(FinishDatabaseConversion(Globals(), true, false, FConversion->ConnectionString()));
        EXPECT_EQ(FGlobals->DatabaseType(), dtMSDE);
        // Reads the link file back from disk, so the check covers what a later start would find
        // and not just the session's memory.
        TUdlFile written;
        written.LoadFromFile(FGlobals->UDLFileName());
        EXPECT_EQ(written.InitialCatalog(), FConversion->DatabaseName);
    }

    TEST_P(TDatabaseConversionTest, ANameTakenInAnotherCaseIsOverwrittenOnlyOnYes)
    {
        LegacyFolder::Write(FLegacy);
        // Creates an empty database whose name differs from the wanted one only in case:
        // "Converted_ab" would meet "CONVERTED_AB".
        const TSqlConnectionParams upper = TargetParams(FConversion->DatabaseName.toUpper());
        SqlDialect(upper.Kind).CreateDatabase(upper);
        const QString question = QStringLiteral("Database ") + Quoted(FConversion->DatabaseName)
                                 + QStringLiteral(" already exists on server ") + Quoted(FConversion->ServerName)
                                 + QStringLiteral(".\r\nDo you want to overwrite it?");

        // The check of the name reports the clash as a plain statement; the question about
        // overwriting is put only by Convert.
        EXPECT_EQ(FConversion->CheckDatabaseName(),
                  QStringLiteral("Database ") + Quoted(FConversion->DatabaseName)
                      + QStringLiteral(" already exists on server ") + Quoted(FConversion->ServerName) + u'.');
        // The refusal ends the run as cancelled, and the existing database must still be there
        // afterwards.
        FPrompt.AddAnswers({pbNo});
        FConversion->Convert();
        EXPECT_FALSE(FConversion->Succeeded());
        EXPECT_EQ(FPrompt.LastText(), question);
        EXPECT_TRUE(FConversion->Log().last().endsWith(QStringLiteral("\tDatabase conversion cancelled.")));
        EXPECT_TRUE(SqlDialect(upper.Kind).DatabaseExists(upper));

        // The same object runs again with the other answer, so a cancelled run must leave it fit
        // for use.
        FPrompt.AddAnswers({pbYes});
        FConversion->Convert();
        ASSERT_TRUE(FConversion->Succeeded()) << FConversion->Log().join(u'\n').toStdString();
        EXPECT_TRUE(LogHas(FConversion->Log(), QStringLiteral("Deleting old database.")));
        EXPECT_FALSE(SqlDialect(upper.Kind).DatabaseExists(upper)) << "the database of the other spelling went";
        EXPECT_EQ(Count(Target(), QStringLiteral("SELECT COUNT(*) FROM exams")), 1);
    }

    TEST_P(TDatabaseConversionTest, AWrongAdministratorStopsBeforeAnythingIsWritten)
    {
        LegacyFolder::Write(FLegacy);
        // Tries two ways in, and either would let the run go on if it succeeded. && binds before
        // ||, so the first needs both an accepted password and administrator rights, while the
        // second needs acceptance alone.
        FConversion->SetAdministratorLogOn([](TtwDataset& users, TUser& user) {
            TLogOn logOn(users, user);
            logOn.SetUserTableReadOnly(true);
            // Anna knows her password, but she is no administrator; the scrambled text is no password.
            return (logOn.Check(QStringLiteral("Anna"), QStringLiteral("other22")) == TLogOn::lcAccepted
                    && user.IsAdmin())
                   || logOn.Check(QStringLiteral("Ann"), TLegacyPasswordTable().Scramble(QStringLiteral("secret1")))
                          == TLogOn::lcAccepted;
        });
        FConversion->Convert();
        EXPECT_FALSE(FConversion->Succeeded());
        // No log line, no archive and no target database: the refusal has to come before the first
        // step that leaves a trace.
        EXPECT_TRUE(FConversion->Log().isEmpty());
        EXPECT_TRUE(QDir(FLegacy).entryList({QStringLiteral("*.zip")}).isEmpty());
        const TSqlConnectionParams params = TargetParams(FConversion->DatabaseName);
        EXPECT_FALSE(SqlDialect(params.Kind).DatabaseExists(params));
    }

    TEST_P(TDatabaseConversionTest, MergingRenumbersAnExistingExaminationWithAllItsTables)
    {
        ConnectSession();
        // Number 5 is taken by another examination, so the legacy one has to move to the next
        // number, 6.
        ExecSql(Db(), QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (5, 0, 'Mock')"));
        // Differs from the legacy "Anna" only in case, and so has to count as the same user.
        ExecSql(Db(), QStringLiteral("INSERT INTO admin (username, level) VALUES ('ANNA', 2)"));
        LegacyFolder::Write(FLegacy);
        FConversion->Merge = true;
        FPrompt.AddYesNoToAllAnswers({ynYes});
        FConversion->Convert();
        ASSERT_TRUE(FConversion->Succeeded()) << FConversion->Log().join(u'\n').toStdString();
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("Exam 5 already exists in the database. Would you like to merge using a new number?"));
        EXPECT_EQ(FPrompt.Count(), 1) << "the examination's tables follow the number without asking again";
        EXPECT_TRUE(TdmOSCEADOData::Instance()->Connected()) << "the program's connection stays";

        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 5")).toString(),
                  QStringLiteral("Mock"));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 6")).toString(),
                  QStringLiteral("Finals"));
        // Zero rows outside number 6 would also be true of an empty table, so the row count of
        // candresps is checked separately below.
        for (const char* table : {"osce", "osceit", "cands", "candresps"}) {
            EXPECT_EQ(
                Count(Db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno <> 6").arg(QLatin1String(table))), 0)
                << table;
        }
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM candresps")), 3);
        EXPECT_EQ(Setting(Db(), QStringLiteral("exam6"), QStringLiteral("Topics"), QStringLiteral("1")),
                  QStringLiteral("Anatomy"));
        // The examination that was there first must not receive the settings of the one that was
        // merged in.
        EXPECT_TRUE(Setting(Db(), QStringLiteral("exam5"), QStringLiteral("Topics"), QStringLiteral("1")).isEmpty());
        // "Ann" comes in beside "ANNA"; "Anna" is there already; the default administrator stays.
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM admin")), 3);
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = ?"), {QStringLiteral("Ann")}),
                  1);
    }

    TEST_P(TDatabaseConversionTest, MergingSkipsAnExaminationOnSkip)
    {
        ConnectSession();
        ExecSql(Db(), QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (5, 0, 'Mock')"));
        LegacyFolder::Write(FLegacy);
        FConversion->Merge = true;
        // The same question as in the renumbering test gets another answer, and it has to hold for
        // the tables of the examination as well as for its row in exams.
        FPrompt.AddYesNoToAllAnswers({ynSkip});
        FConversion->Convert();
        ASSERT_TRUE(FConversion->Succeeded());
        // The one examination left is the "Mock" row inserted above, and no responses have come in
        // under any number.
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM exams")), 1);
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM candresps")), 0);
        EXPECT_TRUE(LogHas(FConversion->Log(),
                           QStringLiteral("Table ") + Quoted(FLegacy + QStringLiteral("/5osce"))
                               + QStringLiteral(" was not processed - skipped.")));
    }

    // A refused row asks whether to go on: Yes keeps the other rows, No leaves the database as it was.
    TEST_P(TDatabaseConversionTest, ARefusedRowIsSkippedOrEndsTheRunWithNothingStored)
    {
        ConnectSession();
        // Index 1 is the second response row; its candidate reference is left empty, and the
        // database refuses it.
        LegacyFolder::Write(FLegacy, 1);
        FConversion->Merge = true;
        // One answer is enough for the first run, since number 5 is still free and no question
        // about renumbering comes up.
        FPrompt.AddAnswers({pbYes});
        FConversion->Convert();
        ASSERT_TRUE(FConversion->Succeeded());
        EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("Error occured while saving table 5candresps (")));
        EXPECT_TRUE(FPrompt.LastText().endsWith(QStringLiteral("\r\nDo you wish to continue?")));
        // The message lists the fields of the refused row, and the blank after candref shows which
        // value was missing.
        EXPECT_TRUE(FPrompt.LastText().contains(QStringLiteral("\r\nFields:\r\ncandref: \r\nqnnumber: 1\r\n")));
        // Three rows less the refused one leave two.
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM candresps")), 2);

        // The second run merges the examination again under a new number, until its refused row ends it.
        const QStringList tables {QStringLiteral("exams"),
                                  QStringLiteral("osce"),
                                  QStringLiteral("osceit"),
                                  QStringLiteral("cands"),
                                  QStringLiteral("candresps"),
                                  QStringLiteral("admin"),
                                  QStringLiteral("sheets"),
                                  QStringLiteral("userconfig")};
        // The counts are taken after the first run, so they include what it stored. The second run
        // must bring each table back to this state and not to an empty one.
        QList<int> before;
        for (const QString& table : tables) {
            before.append(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
        }
        // Number 5 is in use by now, so the second run asks two things: first whether to merge
        // under a new number, then whether to go on after the refused row.
        FPrompt.AddYesNoToAllAnswers({ynYes});
        FPrompt.AddAnswers({pbNo});
        FConversion->Convert();
        EXPECT_FALSE(FConversion->Succeeded());
        for (int i = 0; i < tables.size(); ++i) {
            EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables.at(i))), before.at(i))
                << tables.at(i).toStdString();
        }
        const QStringList& log = FConversion->Log();
        // The error is the last line but one and the end of the run the last, so nothing may be
        // logged between them.
        EXPECT_TRUE(log.at(log.size() - 2)
                        .contains(QStringLiteral("\t*ERROR*: Error occured while saving table 5candresps (")));
        EXPECT_TRUE(log.last().endsWith(QStringLiteral("\tDatabase conversion aborted.")));
    }

    TEST_P(TDatabaseConversionTest, AnAbortedRunLeavesTheSessionsDefinitionListsAsTheyWere)
    {
        ConnectSession();
        LegacyFolder::Write(FLegacy, 1);
        FConversion->Merge = true;
        // The number of definitions in memory is compared with the rows in the database as well as
        // with itself after the run. Undoing the database changes would not by itself take a
        // definition out of the session's list, so both are checked.
        const int sheetsBefore = Globals().SheetList().Count();
        FPrompt.AddAnswers({pbNo});
        FConversion->Convert();
        ASSERT_FALSE(FConversion->Succeeded());
        EXPECT_EQ(Count(Db(), QStringLiteral("SELECT COUNT(*) FROM sheets")), sheetsBefore);
        EXPECT_EQ(Globals().SheetList().Count(), sheetsBefore);
        // Looks for the imported sheet by name too, as an equal count alone could hide that one
        // entry had replaced another.
        EXPECT_EQ(Globals().SheetList().Find(QStringLiteral("MYSHEET")), nullptr);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseConversionTest);

    // One row of the input test: what the user would enter, and the message expected for it.
    struct TInputCase
    {
        const char* Name;
        bool Merge;
        const char* Database;
        bool HasAdmin;
        const char* Message; // %1 the folder, %2 the name; empty: accepted
    };

    class TConversionInput : public ::testing::TestWithParam<TInputCase>
    {
    };

    TEST_P(TConversionInput, IsCheckedInOrder)
    {
        const TInputCase& row = GetParam();
        QTemporaryDir folder;
        // Without this step the folder exists but is empty, which is the case of a missing user
        // table.
        if (row.HasAdmin) {
            LegacyFolder::Write(folder.path());
        }
        TDatabaseConversion conversion(TGlobals::Instance());
        conversion.Merge = row.Merge;
        conversion.DatabaseName = QString::fromUtf8(row.Database);
        // The blanks and the small letters are deliberate: a row with the name in capitals must
        // still be refused, so the comparison has to ignore both.
        conversion.DisallowDatabase = QStringLiteral(" vantrel ");
        const QString typed = folder.path();
        const auto problem = conversion.ValidateInput(typed);
        // Fills the placeholders from the values in use, because the folder has a new name on each
        // run.
        const QString expected = QString::fromLatin1(row.Message)
                                     .replace(QLatin1String("%1"), typed)
                                     .replace(QLatin1String("%2"), conversion.DatabaseName);
        // No problem is treated like an empty message, so accepted and refused rows share one
        // comparison.
        EXPECT_EQ(problem ? problem->Message : QString(), expected);
    }

    // The accepted row shows that digits, "_", "#" and "@" may follow a first letter. The last row
    // has the same empty name as the refused "Empty" row and passes only because a merge does not
    // use the name.
    INSTANTIATE_TEST_SUITE_P(
        Rows,
        TConversionInput,
        ::testing::Values(
            TInputCase {"Accepted", false, "Good_1#@", true, ""},
            TInputCase {"NoUserTable", false, "Good", false, "Folder '%1' does not contain a Vantrel database."},
            TInputCase {"DigitFirst", false, "1abc", true, "Invalid database name '%2'"},
            TInputCase {"Hyphen", false, "a-b", true, "Invalid database name '%2'"},
            TInputCase {"PathInName", false, "../x", true, "Invalid database name '%2'"},
            TInputCase {"Empty", false, "", true, "Invalid database name '%2'"},
            TInputCase {"InUse", false, "VANTREL", true, "Cannot convert currently used database: '%2'"},
            TInputCase {"MergeTakesNoName", true, "", true, ""}),
        [](const ::testing::TestParamInfo<TInputCase>& info) { return std::string(info.param.Name); });

    TEST(ConversionInput, AFolderThatDoesNotExistIsNamed)
    {
        TDatabaseConversion conversion(TGlobals::Instance());
        // The name is valid, so the folder is the only thing left to complain about, and the
        // reported field has to point to it.
        conversion.DatabaseName = QStringLiteral("Good");
        const auto problem = conversion.ValidateInput(QStringLiteral("/nonexistent/legacy"));
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->Message, QStringLiteral("Folder '/nonexistent/legacy' does not exist."));
        EXPECT_EQ(problem->Field, TDatabaseConversion::ifFolder);
    }

    // The start-up's look at the machine configuration.
    class TRecordingSession final : public ISessionInteraction
    {
    public:
        // Refuses any log-on; the start-up check under test is expected to get by without one.
        bool LogOn(TUser&, TtwDataset&, bool) override
        {
            return false;
        }

        void ShowAuditLog(TExamAudit&) override {}

        // Notes the argument of each call and returns the preset answer, so a test can check how
        // often the conversion was opened and from where.
        bool RunDatabaseConversion(bool fromConnect) override
        {
            Calls.append(fromConnect);
            return Answer;
        }

        QList<bool> Calls;
        bool Answer = true;
    };

    TEST(DatabaseCheck, ALegacyConfigurationOpensTheConversionOnce)
    {
        const TestSupport::TTempHome home;
        TRecordingSession interaction;
        QString configFile;
        {
            // The first session lives only in this inner block, so it is gone before the second is
            // made. Just the path of its configuration file is carried out.
            const TGlobals session;
            EXPECT_TRUE(CheckDatabaseAtStartup(Globals(), interaction)) << "no configuration: the server's database";
            EXPECT_TRUE(interaction.Calls.isEmpty());
            configFile = session.GlobalConfigFileName();
        }
        // The legacy type is written to disk before the second session is created, so that this
        // session starts from the changed configuration.
        TMemIniFile config(configFile);
        config.WriteInteger(QStringLiteral("Config"), QStringLiteral("Database Type"), dtParadox);
        config.UpdateFile();

        const TGlobals legacy;
        // Stands for a conversion window that was cancelled, and the start-up check has to pass
        // that answer on.
        interaction.Answer = false;
        EXPECT_FALSE(CheckDatabaseAtStartup(Globals(), interaction));
        // The list holds a single false: the window was opened once, and as part of the start-up
        // rather than after a failed connection.
        EXPECT_EQ(interaction.Calls, QList<bool>({false}));

        // Cancel at start-up goes on with the server's database; from a failed connection it means: try again.
        EXPECT_TRUE(FinishDatabaseConversion(Globals(), false, false, QString()));
        // After the cancelled start-up the session no longer counts as a legacy one, although its
        // configuration file said so.
        EXPECT_EQ(legacy.DatabaseType(), dtMSDE);
        EXPECT_FALSE(FinishDatabaseConversion(Globals(), false, true, QString()));
    }
} // namespace
