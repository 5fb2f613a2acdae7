/*
 * Tests the upkeep of the examination database: clearing locks, removing stray responses and
 * deleted examinations, and writing, listing, verifying and restoring backups. Both fixtures build
 * on the users fixture and run once per SQL dialect. The backup tests work in a temporary folder
 * with a clock they set themselves, so times and order are known in advance. A restore needs the
 * database connection closed, so the connection parameters are taken first, and the connection is
 * opened again afterwards to look at the rows.
 */
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "foundation/InOutError.h"
#include "data/DatabaseBackups.h"
#include "data/DatabaseMaintenance.h"
#include "data/SqlUtilities.h"
#include "tests/data/UsersFixture.h"
#include "tests/support/PostgresRole.h"

namespace
{
    // Maintenance on a fresh database with the program's schema.
    class TDatabaseMaintenanceTest : public TUsersTest
    {
    protected:
        // A query without a row also gives 0, since an empty QVariant converts to 0.
        int Count(const QString& sql, const QVariantList& values = {})
        {
            return Scalar(sql, values).toInt();
        }

        // Puts exactly one row into each of the five tables that RowsOf() counts, so an untouched
        // examination has 5. Status 4 is the one DeletedExams picks up; the tests use 0 for an
        // examination that stays.
        void AddExam(int examNo, int status)
        {
            Exec(QStringLiteral("INSERT INTO exams (examno, status) VALUES (?, ?)"), {examNo, status});
            Exec(QStringLiteral("INSERT INTO cands (examno, candref) VALUES (?, 1)"), {examNo});
            Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (?, 1)"), {examNo});
            Exec(QStringLiteral("INSERT INTO audit (examno, comment) VALUES (?, 'x')"), {examNo});
            AddResponse(examNo, 1);
        }

        // Does not check that the candidate exists; with a candref missing from cands it makes the
        // stray rows that the clean-up looks for.
        void AddResponse(int examNo, int candRef)
        {
            Exec(QStringLiteral("INSERT INTO candresps (examno, candref, scanned) VALUES (?, ?, 1)"),
                 {examNo, candRef});
        }

        // 5 means the examination is whole and 0 that it is gone; anything between would betray a
        // removal that stopped halfway.
        int RowsOf(int examNo)
        {
            int rows = 0;
            for (const char* table : {"exams", "cands", "osce", "audit", "candresps"}) {
                // A table name cannot be bound as a parameter, so it is put into the text; the
                // examination number is bound.
                rows += Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = ?").arg(QLatin1String(table)),
                              {examNo});
            }
            return rows;
        }
    };

    TEST_P(TDatabaseMaintenanceTest, RemovesLocksAndTheResponsesOfCandidatesNoLongerOnFile)
    {
        Exec(QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('osce', '7', 'ann', ?)"),
             {Dialect().DateTimeValue(QDateTime::currentDateTime())});
        RemoveLocks(Db());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM locks")), 0);

        // Examination 7 starts with candidate 1 and one response. The two responses of candidate
        // 2, who is not in cands, are the ones to go, which leaves one.
        AddExam(7, 0);
        AddResponse(7, 2);
        AddResponse(7, 2);
        AddResponse(8, 3); // another examination's stray row stays
        // 0 is no examination and removes nothing; it does not stand for all of them.
        EXPECT_EQ(RemoveDeletedResponses(Db(), 0), 0);
        EXPECT_EQ(RemoveDeletedResponses(Db(), 7), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 7")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 8")), 1);
        EXPECT_EQ(RemoveDeletedResponses(Db(), 7), 0);
    }

    // The removal is first made to fail and then allowed to succeed, on the same rows.
    TEST_P(TDatabaseMaintenanceTest, RemovesTheDeletedExaminationsWholeOrNotAtAll)
    {
        AddExam(5, 4);
        AddExam(6, 0);
        AddExam(9, 4);
        EXPECT_EQ(DeletedExams(Db()), (QList<int> {5, 9}));

        // The removal needs this table, so without it the work fails. That both examinations still
        // have their 5 rows afterwards shows that whatever had been deleted was rolled back.
        Exec(QStringLiteral("DROP TABLE osceit"));
        EXPECT_THROW(RemoveDeletedExams(Db()), EDatabaseError);
        EXPECT_EQ(RowsOf(5), 5);
        EXPECT_EQ(RowsOf(9), 5);
        Exec(QStringLiteral("CREATE TABLE osceit (examno INTEGER)"));

        RemoveDeletedExams(Db());
        EXPECT_EQ(RowsOf(5), 0);
        EXPECT_EQ(RowsOf(9), 0);
        // Examination 6 has status 0 and must come through untouched.
        EXPECT_EQ(RowsOf(6), 5);
        EXPECT_TRUE(DeletedExams(Db()).isEmpty());
    }

    TEST(DatabaseBackupNames, ProposedNameAndNamesThatLeaveTheFolder)
    {
        // 14:07:59 becomes 1407: the seconds are dropped, not rounded up.
        EXPECT_EQ(
            TDatabaseBackups::ProposedName(QStringLiteral("osce"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))),
            QStringLiteral("osce_2024-03-05_1407.bak"));
        const TDatabaseBackups backups(QStringLiteral("/srv/backups"));
        EXPECT_EQ(backups.FileOf(QStringLiteral("osce 1.bak")), QStringLiteral("/srv/backups/osce 1.bak"));
        // Refused are blank names, names that lead out of the folder, either kind of slash, hidden
        // files, and ".ini" names, which belong to the files written beside a backup. A space
        // inside a name is fine, as the line above shows.
        for (const char* name :
             {"", " ", ".", "..", "../osce.bak", "/etc/passwd", "a/b.bak", "a\\b.bak", ".hidden", "osce.bak.ini"}) {
            SCOPED_TRACE(name);
            EXPECT_THROW(backups.FileOf(QString::fromLatin1(name)), EInOutError);
        }
    }

    // Backups into a folder of the test's own.
    class TDatabaseBackupsTest : public TUsersTest
    {
    protected:
        // The folder "backups" is only named here, not created; making it is left to the first
        // backup.
        void SetUpDatabase() override
        {
            TUsersTest::SetUpDatabase();
            FBackups = std::make_unique<TDatabaseBackups>(FFolder.filePath(QStringLiteral("backups")));
            // The clock reads FNow at each call, so a test moves time forward by changing the
            // field.
            FBackups->SetClock([this] { return FNow; });
        }

        QString CurrentDatabase()
        {
            return GetCurrentDatabase(Db());
        }

        // Hidden files are included, so that a leftover under a dotted name would be noticed too.
        // The names come sorted.
        QStringList Files() const
        {
            return QDir(FBackups->Folder()).entryList(QDir::Files | QDir::Hidden);
        }

        // The user rows, every column of each, to compare row for row.
        QString Users()
        {
            // Ordered by username, so that equal contents always give equal text.
            QSqlQuery query = ExecSql(Db(), QStringLiteral("SELECT * FROM admin ORDER BY username"));
            QStringList rows;
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i) {
                    // Keeps a null apart from an empty text, which would otherwise look the same.
                    values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
                }
                rows << values.join(u'|');
            }
            return rows.join(u'\n');
        }

        // The error a restore of the backup gives ("" when it restored), the connection closed around it.
        QString RestoreRefusal(const QString& name)
        {
            // Taken while the connection is open, as the restore works from the parameters alone.
            const TSqlConnectionParams params = SqlConnectionParamsOf(Db());
            Db().close();
            // Opens the connection again on every way out, also when the restore throws, so the
            // caller can query straight away.
            const auto reopen = qScopeGuard([this] { EXPECT_TRUE(Db().open()); });
            try {
                FBackups->Restore(params, name);
            } catch (const ETwError& e) {
                return e.Message();
            }
            return QString();
        }

        // Like RestoreRefusal, but the connection stays open: verifying does not replace the
        // database.
        QString VerifyRefusal(const QString& name)
        {
            try {
                FBackups->Verify(SqlConnectionParamsOf(Db()), name);
            } catch (const ETwError& e) {
                return e.Message();
            }
            return QString();
        }

        // Deleted with all its contents when the fixture goes.
        QTemporaryDir FFolder;
        std::unique_ptr<TDatabaseBackups> FBackups;
        // A fixed start, 5 March 2024, 14:07, so that descriptions and order can be compared
        // exactly.
        QDateTime FNow = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    };

    // Takes two backups an hour apart, checks the files and the list, then brings a deleted user
    // back from the second.
    TEST_P(TDatabaseBackupsTest, BacksUpListsAndRestores)
    {
        AddUser(QStringLiteral("ann"), QStringLiteral("secret1"));
        // With a umask of 0 the process withholds no permission bits, so the modes checked below
        // are those the backup set itself. The umask applies to the whole process and is put back
        // at once.
        const mode_t umaskBefore = umask(0);
        const QString first = FBackups->Backup(Db(), QStringLiteral("first.bak"));
        umask(umaskBefore);
        // Makes the second backup the newer one and moves its time to 15:07, which its description
        // has to show.
        FNow = FNow.addSecs(3600);
        const QString second = FBackups->Backup(Db(), QStringLiteral("second.bak"));
        EXPECT_EQ(Files(),
                  (QStringList {QStringLiteral("first.bak"),
                                QStringLiteral("first.bak.ini"),
                                QStringLiteral("first.bak.sha256"),
                                QStringLiteral("second.bak"),
                                QStringLiteral("second.bak.ini"),
                                QStringLiteral("second.bak.sha256")}));
        // Copies of password hashes and results, and what tells whether they are whole: their owner's only,
        // whatever the umask.
        for (const QString& file : {first, first + QStringLiteral(".ini"), first + QStringLiteral(".sha256")}) {
            // Qt also reports what the current user may do, in the User flags. They are masked
            // out, which leaves the owner's bits and any group or other bits that should not be
            // there.
            EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                      QFile::ReadOwner | QFile::WriteOwner)
                << file.toStdString();
        }

        const QList<TBackupInfo> all = FBackups->List();
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0].FileName, second); // newest first
        EXPECT_EQ(all[1].FileName, first);
        EXPECT_EQ(all[0].Database, CurrentDatabase());
        EXPECT_EQ(all[0].Type, QStringLiteral("Database"));
        EXPECT_EQ(all[0].Name, QStringLiteral("Tarnwick Brenholt"));
        EXPECT_TRUE(all[0].Description.startsWith(QStringLiteral("Backup of ")));
        EXPECT_TRUE(all[0].Description.endsWith(QStringLiteral(", 05 March 2024, 15:07")));
        EXPECT_EQ(all[0].Started, FNow);
        EXPECT_GT(all[0].Size, 0);
        EXPECT_EQ(FBackups->List(CurrentDatabase()).size(), 2);
        EXPECT_TRUE(FBackups->List(QStringLiteral("another")).isEmpty());

        // 'ann' is in both backups, so finding her after the restore shows that the rows came from
        // the file.
        Exec(QStringLiteral("DELETE FROM admin WHERE username = 'ann'"));
        const TSqlConnectionParams params = SqlConnectionParamsOf(Db());
        EXPECT_EQ(FBackups->Verify(params, QStringLiteral("second.bak")), bcChecksum);
        Db().close();
        FBackups->Restore(params, QStringLiteral("second.bak"));
        ASSERT_TRUE(Db().open());
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'ann'")).isValid());
        // A restore must not use up the backup.
        EXPECT_TRUE(QFile::exists(second));
    }

    TEST_P(TDatabaseBackupsTest, TheChecksumIsWrittenAsSha256sumWritesIt)
    {
        const QString file = FBackups->Backup(Db(), QStringLiteral("week 10.bak"));
        QFile backup(file);
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        QFile checksum(file + QStringLiteral(".sha256"));
        ASSERT_TRUE(checksum.open(QIODevice::ReadOnly));
        // The format is the hash in hex, two spaces, the bare file name and a newline. As no
        // folder is included, sha256sum -c can check the file from within the backup folder.
        EXPECT_EQ(checksum.readAll(),
                  QCryptographicHash::hash(backup.readAll(), QCryptographicHash::Sha256).toHex() + "  week 10.bak\n");
        // Names ending in .sha256 are refused in any case, since they belong to checksums and not
        // to backups.
        for (const char* name : {"week 10.bak.sha256", "WEEK.SHA256"}) {
            SCOPED_TRACE(name);
            EXPECT_THROW(FBackups->FileOf(QLatin1String(name)), EInOutError);
        }
        // The checksum file is not listed as a second backup.
        EXPECT_EQ(FBackups->List().size(), 1);
    }

    // Three states of the users are kept apart: week.bak has ann, later.bak has neither, and the
    // live database has bob. A restore that went ahead in spite of the damage would therefore show
    // in Users().
    TEST_P(TDatabaseBackupsTest, ABackupNotAsItWasWrittenIsRefusedAndChangesNothing)
    {
        AddUser(QStringLiteral("ann"), QStringLiteral("secret1"));
        const QString file = FBackups->Backup(Db(), QStringLiteral("week.bak"));
        Exec(QStringLiteral("DELETE FROM admin WHERE username = 'ann'"));
        const QString later = FBackups->Backup(Db(), QStringLiteral("later.bak"));
        AddUser(QStringLiteral("bob"), QStringLiteral("secret2"));
        const QString before = Users();
        QFile original(file);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The backup and its checksum line are kept in memory, to repair both files after each
        // kind of damage.
        const QByteArray bytes = original.readAll();
        original.close();
        const QString checksum = file + QStringLiteral(".sha256");
        QFile recorded(checksum);
        ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
        const QByteArray line = recorded.readAll();
        recorded.close();

        // What verifying says, and what the restore says: it checks the checksum again before anything else.
        struct TDamage
        {
            const char* What;
            // Runs on intact files, since the loop repairs them after every round.
            std::function<void()> Do;
            const char* Verify;
            const char* Restore;
        };

        // An assertion that fails in here leaves only the lambda. The file is closed, and so
        // written out, when out goes.
        const auto write = [](const QString& name, const QByteArray& content) {
            QFile out(name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        };
        const QList<TDamage> damages {
            {"cut by one byte", [&] { write(file, bytes.chopped(1)); }, "is incomplete", "is not as it was written"},
            {"cut by half",
             [&] { write(file, bytes.left(bytes.size() / 2)); },
             "is incomplete",
             "is not as it was written"},
            // A whole backup of the same database, put in its place: only the checksum tells.
            {"replaced",
             [&] {
                 // QFile::copy does not overwrite, so the old file has to go first.
                 QFile::remove(file);
                 QFile::copy(later, file);
             },
             "is not as it was written",
             "is not as it was written"},
            {"checksum damaged",
             [&] {
                 // The backup itself is whole in this case; only its checksum file is unusable.
                 write(file, bytes);
                 write(checksum, "not a checksum\n");
             },
             "holds no SHA-256 checksum",
             "holds no SHA-256 checksum"},
        };
        for (const TDamage& damage : damages) {
            SCOPED_TRACE(damage.What);
            damage.Do();
            const QString verify = VerifyRefusal(QStringLiteral("week.bak"));
            EXPECT_TRUE(verify.contains(QLatin1String(damage.Verify))) << verify.toStdString();
            const QString restore = RestoreRefusal(QStringLiteral("week.bak"));
            EXPECT_TRUE(restore.contains(QLatin1String(damage.Restore))) << restore.toStdString();
            // A refused restore must leave the database as it was.
            EXPECT_EQ(Users(), before);
            write(file, bytes);
            write(checksum, line);
        }

        // Made before checksums were recorded: checked as far as the file tells, and restored.
        ASSERT_TRUE(QFile::remove(checksum));
        // Without a checksum file the verdict is the weaker bcStructure, and verifying still
        // succeeds.
        EXPECT_EQ(FBackups->Verify(SqlConnectionParamsOf(Db()), QStringLiteral("week.bak")), bcStructure);
        // The structure alone is enough to notice one missing byte, in verifying and in restoring.
        write(file, bytes.chopped(1));
        EXPECT_TRUE(VerifyRefusal(QStringLiteral("week.bak")).contains(QStringLiteral("is incomplete")));
        EXPECT_TRUE(RestoreRefusal(QStringLiteral("week.bak")).contains(QStringLiteral("is incomplete")));
        EXPECT_EQ(Users(), before);
        write(file, bytes);
        EXPECT_EQ(RestoreRefusal(QStringLiteral("week.bak")), QString());
        // Ann back and bob gone is the state of week.bak, and of neither later.bak nor the live
        // database.
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'ann'")).isValid());
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'bob'")).isValid());
    }

    TEST_P(TDatabaseBackupsTest, AFailedBackupLeavesNoFile)
    {
        // The failure is provoked with a role that lacks rights on the tables, which the test sets
        // up on PostgreSQL only.
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a log-in without the right to read a table";
        }
        TestSupport::TPostgresRole reader(QStringLiteral("vt_reader"));
        {
            const TSqlConnectionParams params = reader.Params(SqlConnectionParamsOf(Db()));
            QSqlDatabase limited = OpenSqlConnection(params);
            // The name is needed after the handle has been let go.
            const QString name = limited.connectionName();
            EXPECT_THROW(FBackups->Backup(limited, QStringLiteral("partial.bak")), EDatabaseError);
            // Qt wants no QSqlDatabase handle left when a connection is removed, so the local one
            // is emptied before closing.
            limited = QSqlDatabase();
            CloseSqlConnection(name);
        }
        // Hidden files count here too: neither a partial backup nor anything beside it may remain.
        EXPECT_TRUE(Files().isEmpty());
    }

    TEST_P(TDatabaseBackupsTest, ABackupOfAnotherProgramIsRefused)
    {
        // Without its version table the database no longer passes for this program's. The backup
        // is still written; it is verifying that refuses it.
        Exec(QStringLiteral("DROP TABLE version"));
        FBackups->Backup(Db(), QStringLiteral("foreign.bak"));
        EXPECT_THROW(FBackups->Verify(SqlConnectionParamsOf(Db()), QStringLiteral("foreign.bak")), EDatabaseError);
        // A path out of the folder is a different error, about the file name and not about the
        // database.
        EXPECT_THROW(FBackups->Verify(SqlConnectionParamsOf(Db()), QStringLiteral("../foreign.bak")), EInOutError);
    }

    // A new machine: the common data folder does not exist and an ordinary user cannot make it. The backup goes to
    // the user's own folder, which the list and the restore take with the common one's.
    TEST_P(TDatabaseBackupsTest, WithoutACommonFolderToWriteBackupsGoToTheUsersOwn)
    {
        AddUser(QStringLiteral("ann"), QStringLiteral("secret1"));
        const QString common = FFolder.filePath(QStringLiteral("common"));
        const QString own = FFolder.filePath(QStringLiteral("home/.config/Vantrel/Backups"));
        {
            // Creates an empty ordinary file, closed again at the end of the block.
            QFile plain(FFolder.filePath(QStringLiteral("plain")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        }
        // A folder below a plain file cannot be made, whoever asks: the superuser too.
        TDatabaseBackups newMachine(FFolder.filePath(QStringLiteral("plain/Backups")), own);
        newMachine.SetClock([this] { return FNow; });
        // The refusal names the part of the path that stands in the way, the plain file, and not
        // the whole folder.
        EXPECT_EQ(newMachine.BackupFolderRefusal(),
                  FFolder.filePath(QStringLiteral("plain")) + QStringLiteral(": Not a directory"));
        const mode_t umaskBefore = umask(0);
        const QString privateFile = newMachine.Backup(Db(), QStringLiteral("mine.bak"));
        umask(umaskBefore);
        EXPECT_EQ(privateFile, QDir(own).filePath(QStringLiteral("mine.bak")));
        // The private folder itself is also the owner's alone, even with a umask of 0.
        EXPECT_EQ(QFileInfo(own).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(QFileInfo(privateFile).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner);
        // Without a private folder the backup is refused as before, naming the folder and why.
        try {
            TDatabaseBackups(FFolder.filePath(QStringLiteral("plain/Backups"))).Backup(Db(), QStringLiteral("x.bak"));
            ADD_FAILURE() << "a backup into a folder below a plain file";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Not a directory"))) << e.Message().toStdString();
        }

        // Where the common folder can be written, it is used, and both folders are listed.
        TDatabaseBackups machine(common, own);
        // One hour after the private backup, so the shared one must come first in the list.
        FNow = FNow.addSecs(3600);
        machine.SetClock([this] { return FNow; });
        const QString commonFile = machine.Backup(Db(), QStringLiteral("shared.bak"));
        EXPECT_EQ(commonFile, QDir(common).filePath(QStringLiteral("shared.bak")));
        const QList<TBackupInfo> all = machine.List(CurrentDatabase());
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0].FileName, commonFile);
        EXPECT_EQ(all[1].FileName, privateFile);
        // The private backup keeps its own time, 14:07, although another object made it and the
        // clock has moved on.
        EXPECT_EQ(machine.InfoOf(privateFile).Started, FNow.addSecs(-3600));
        // A name alone is found in the folder that holds it; a path only in one of the two folders.
        EXPECT_EQ(machine.FileOf(QStringLiteral("mine.bak")), privateFile);
        EXPECT_EQ(machine.FileOf(privateFile), privateFile);
        // The same file name, but directly in the temporary folder, which is neither of the two.
        EXPECT_THROW(machine.FileOf(FFolder.filePath(QStringLiteral("mine.bak"))), EInOutError);

        Exec(QStringLiteral("DELETE FROM admin WHERE username = 'ann'"));
        const TSqlConnectionParams params = SqlConnectionParamsOf(Db());
        // The backup lies in the private folder and was written by newMachine; here machine
        // verifies and restores it by its full path.
        EXPECT_EQ(machine.Verify(params, privateFile), bcChecksum);
        Db().close();
        machine.Restore(params, privateFile);
        ASSERT_TRUE(Db().open());
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'ann'")).isValid());
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseMaintenanceTest);
    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseBackupsTest);
} // namespace
