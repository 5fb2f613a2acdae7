#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        int Count(const QString& sql, const QVariantList& values = {})
        {
            return Scalar(sql, values).toInt();
        }

        void AddExam(int examNo, int status)
        {
            Exec(QStringLiteral("INSERT INTO exams (examno, status) VALUES (?, ?)"), {examNo, status});
            Exec(QStringLiteral("INSERT INTO cands (examno, candref) VALUES (?, 1)"), {examNo});
            Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber) VALUES (?, 1)"), {examNo});
            Exec(QStringLiteral("INSERT INTO audit (examno, comment) VALUES (?, 'x')"), {examNo});
            AddResponse(examNo, 1);
        }

        void AddResponse(int examNo, int candRef)
        {
            Exec(QStringLiteral("INSERT INTO candresps (examno, candref, scanned) VALUES (?, ?, 1)"),
                 {examNo, candRef});
        }

        int RowsOf(int examNo)
        {
            int rows = 0;
            for (const char* table : {"exams", "cands", "osce", "audit", "candresps"}) {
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

        AddExam(7, 0);
        AddResponse(7, 2);
        AddResponse(7, 2);
        AddResponse(8, 3); // another examination's stray row stays
        EXPECT_EQ(RemoveDeletedResponses(Db(), 0), 0);
        EXPECT_EQ(RemoveDeletedResponses(Db(), 7), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 7")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = 8")), 1);
        EXPECT_EQ(RemoveDeletedResponses(Db(), 7), 0);
    }

    TEST_P(TDatabaseMaintenanceTest, RemovesTheDeletedExaminationsWholeOrNotAtAll)
    {
        AddExam(5, 4);
        AddExam(6, 0);
        AddExam(9, 4);
        EXPECT_EQ(DeletedExams(Db()), (QList<int> {5, 9}));

        Exec(QStringLiteral("DROP TABLE osceit"));
        EXPECT_THROW(RemoveDeletedExams(Db()), EDatabaseError);
        EXPECT_EQ(RowsOf(5), 5);
        EXPECT_EQ(RowsOf(9), 5);
        Exec(QStringLiteral("CREATE TABLE osceit (examno INTEGER)"));

        RemoveDeletedExams(Db());
        EXPECT_EQ(RowsOf(5), 0);
        EXPECT_EQ(RowsOf(9), 0);
        EXPECT_EQ(RowsOf(6), 5);
        EXPECT_TRUE(DeletedExams(Db()).isEmpty());
    }

    TEST(DatabaseBackupNames, ProposedNameAndNamesThatLeaveTheFolder)
    {
        EXPECT_EQ(
            TDatabaseBackups::ProposedName(QStringLiteral("osce"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))),
            QStringLiteral("osce_2024-03-05_1407.bak"));
        const TDatabaseBackups backups(QStringLiteral("/srv/backups"));
        EXPECT_EQ(backups.FileOf(QStringLiteral("osce 1.bak")), QStringLiteral("/srv/backups/osce 1.bak"));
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
        void SetUpDatabase() override
        {
            TUsersTest::SetUpDatabase();
            FBackups = std::make_unique<TDatabaseBackups>(FFolder.filePath(QStringLiteral("backups")));
            FBackups->SetClock([this] { return FNow; });
        }

        QString CurrentDatabase()
        {
            return GetCurrentDatabase(Db());
        }

        QStringList Files() const
        {
            return QDir(FBackups->Folder()).entryList(QDir::Files | QDir::Hidden);
        }

        QTemporaryDir FFolder;
        std::unique_ptr<TDatabaseBackups> FBackups;
        QDateTime FNow = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    };

    TEST_P(TDatabaseBackupsTest, BacksUpListsAndRestores)
    {
        AddUser(QStringLiteral("ann"), QStringLiteral("secret1"));
        const QString first = FBackups->Backup(Db(), QStringLiteral("first.bak"));
        FNow = FNow.addSecs(3600);
        const QString second = FBackups->Backup(Db(), QStringLiteral("second.bak"));
        EXPECT_EQ(Files(),
                  (QStringList {QStringLiteral("first.bak"),
                                QStringLiteral("first.bak.ini"),
                                QStringLiteral("second.bak"),
                                QStringLiteral("second.bak.ini")}));
        // Copies of password hashes and results: readable by their owner only.
        for (const QString& file : {first, first + QStringLiteral(".ini")}) {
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

        Exec(QStringLiteral("DELETE FROM admin WHERE username = 'ann'"));
        const TSqlConnectionParams params = SqlConnectionParamsOf(Db());
        FBackups->Verify(params, QStringLiteral("second.bak"));
        Db().close();
        FBackups->Restore(params, QStringLiteral("second.bak"));
        ASSERT_TRUE(Db().open());
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT 1 FROM admin WHERE username = 'ann'")).isValid());
        EXPECT_TRUE(QFile::exists(second));
    }

    TEST_P(TDatabaseBackupsTest, AFailedBackupLeavesNoFile)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a log-in without the right to read a table";
        }
        TestSupport::TPostgresRole reader(QStringLiteral("vt_reader"));
        {
            const TSqlConnectionParams params = reader.Params(SqlConnectionParamsOf(Db()));
            QSqlDatabase limited = OpenSqlConnection(params);
            const QString name = limited.connectionName();
            EXPECT_THROW(FBackups->Backup(limited, QStringLiteral("partial.bak")), EDatabaseError);
            limited = QSqlDatabase();
            CloseSqlConnection(name);
        }
        EXPECT_TRUE(Files().isEmpty());
    }

    TEST_P(TDatabaseBackupsTest, ABackupOfAnotherProgramIsRefused)
    {
        Exec(QStringLiteral("DROP TABLE version"));
        FBackups->Backup(Db(), QStringLiteral("foreign.bak"));
        EXPECT_THROW(FBackups->Verify(SqlConnectionParamsOf(Db()), QStringLiteral("foreign.bak")), EDatabaseError);
        EXPECT_THROW(FBackups->Verify(SqlConnectionParamsOf(Db()), QStringLiteral("../foreign.bak")), EInOutError);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseMaintenanceTest);
    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseBackupsTest);
} // namespace
