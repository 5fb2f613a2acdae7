/*
 * Runs the backup, verify and restore calls of a SQL dialect against a real database, for SQLite
 * and PostgreSQL alike. Each test starts from a version table holding 42 and a people table
 * holding Ann; ChangeRows turns the names into Bob and Cy, so the names alone tell whether a
 * restore took effect or was refused without harm. Names reads them back, through the fixture's
 * connection or a second one that shows what happens to other sessions. The fixture's own
 * connection has to be closed during a restore, which the Restore helper sees to. The last test
 * needs no database and checks only the PostgreSQL connection string.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>

#include "platform/sql/PostgresTools.h"
#include "platform/sql/ScopedSqlConnection.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "tests/support/DialectTest.h"
#include "tests/support/PostgresRole.h"

namespace
{
    // A database with the table every backup must hold and one row to change.
    class TSqlBackupTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDialectTest::SetUpDatabase();
            CreateTables(Db());
        }

        // The identity and text column types come from the dialect, because the two databases
        // spell them differently. Ann's id is left to the database, which lets a later insert show
        // whether numbering survived the restore.
        static void CreateTables(QSqlDatabase& db)
        {
            const ISqlDialect& d = SqlDialectOf(db);
            ExecSql(db, QStringLiteral("CREATE TABLE version (id INTEGER NOT NULL)"));
            ExecSql(
                db,
                QStringLiteral("CREATE TABLE people (id %1, name %2)").arg(d.IdentityColumnType(), d.TextColumnType()));
            ExecSql(db, QStringLiteral("INSERT INTO version (id) VALUES (42)"));
            ExecSql(db, QStringLiteral("INSERT INTO people (name) VALUES ('Ann')"));
        }

        // Gives the names in order of id as one text, such as "Ann,Di", so one comparison covers
        // content, count and order. It raises ESqlError when the session behind db has been ended.
        static QString Names(QSqlDatabase& db)
        {
            QSqlQuery query = ExecSql(db, QStringLiteral("SELECT name FROM people ORDER BY id"));
            QStringList names;
            while (query.next()) {
                names.append(query.value(0).toString());
            }
            return names.join(u',');
        }

        // Only builds a path in the test's temporary folder and creates nothing, as BackupDatabase
        // refuses a file that is already there. The cast is there because this const method calls
        // Database() on a non-const object.
        QString BackupFile(const QString& name = QStringLiteral("backup.bak")) const
        {
            return QDir(const_cast<TSqlBackupTest*>(this)->Database().TempPath()).filePath(name);
        }

        // The update has no condition, so it renames each row present: Ann becomes Bob, and with
        // the insert the list reads "Bob,Cy".
        void ChangeRows()
        {
            ExecSql(Db(), QStringLiteral("UPDATE people SET name = 'Bob'"));
            ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES ('Cy')"));
        }

        // A log-in of the test server, dropped after the test's database.
        const TestSupport::TPostgresRole& AddRole(const QString& prefix)
        {
            // Held by pointer, so a reference returned earlier stays valid when the vector grows;
            // one test holds two roles at once.
            FRoles.push_back(std::make_unique<TestSupport::TPostgresRole>(prefix));
            return *FRoles.back();
        }

        // The caller's own connection is closed for the restore and opened again afterwards.
        void
        Restore(const QString& file, const TSqlConnectionParams& params, const ISqlDialect::TProgress& progress = {})
        {
            Db().close();
            try {
                Dialect().RestoreDatabase(params, file, progress);
            } catch (...) {
                // Reopened before the error goes on, so that a test can still query the database
                // after a refused restore.
                Db().open();
                throw;
            }
            ASSERT_TRUE(Db().open());
        }

    private:
        std::vector<std::unique_ptr<TestSupport::TPostgresRole>> FRoles;
    };

    TEST_P(TSqlBackupTest, RestoreBringsBackTheRowsOfTheBackup)
    {
        const QString file = BackupFile();
        Dialect().BackupDatabase(Database().Params(), file);
        ASSERT_TRUE(QFile::exists(file));
        Dialect().VerifyBackup(Database().Params(), file, QStringLiteral("version"));
        ChangeRows();
        // Opened before the restore on purpose: what becomes of this session is where the two
        // databases differ below.
        QSqlDatabase other = Database().OpenConnection();
        ASSERT_EQ(Names(other), QStringLiteral("Bob,Cy"));

        Restore(file, Database().Params());

        EXPECT_EQ(Names(Db()), QStringLiteral("Ann"));
        EXPECT_TRUE(QFile::exists(file));
        if (Kind() == TSqlDialectKind::skSQLite) {
            // Another connection that stayed open reads the restored content.
            EXPECT_EQ(Names(other), QStringLiteral("Ann"));
        } else {
            // Other sessions were ended; a new one reads the restored content.
            EXPECT_THROW(Names(other), ESqlError);
            QSqlDatabase fresh = Database().OpenConnection();
            EXPECT_EQ(Names(fresh), QStringLiteral("Ann"));
        }
        // The restored identity goes on numbering after the restored rows.
        ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES ('Di')"));
        // Di comes second only if she got an id above Ann's, which fails if the restore brought
        // back the rows but not the counter.
        EXPECT_EQ(Names(Db()), QStringLiteral("Ann,Di"));
    }

    TEST_P(TSqlBackupTest, ProgressFollowsBackupAndRestoreAndAStoppedBackupLeavesNoFile)
    {
        // Some 2 MB in a table of their own: a copy of many steps.
        ExecSql(Db(), QStringLiteral("CREATE TABLE filler (body %1)").arg(Dialect().TextColumnType()));
        {
            // One transaction around the 200 inserts spares a commit for each row.
            TSqlTransaction transaction(Db());
            for (int i = 0; i < 200; ++i) {
                ExecSql(Db(), QStringLiteral("INSERT INTO filler (body) VALUES (?)"), {QString(10000, u'x')});
            }
            transaction.Commit();
        }
        using TTold = QList<std::pair<qint64, qint64>>;
        // Done never goes back, and the last word is the whole.
        const auto followed = [](const TTold& told) {
            for (qsizetype i = 1; i < told.size(); ++i) {
                if (told[i].first < told[i - 1].first || told[i].first > told[i].second) {
                    return false;
                }
            }
            return told.size() >= 2 && told.last().first == told.last().second && told.last().second > 0;
        };
        TTold told;
        const auto record = [&told](qint64 done, qint64 total) {
            told.append({done, total});
            // True lets the backup go on; false asks it to stop.
            return true;
        };
        const QString file = BackupFile();
        ASSERT_TRUE(Dialect().BackupDatabase(Database().Params(), file, record));
        EXPECT_TRUE(followed(told));
        // SQLite is held to at least five reports; for PostgreSQL the two that the check above
        // demands are enough.
        if (Kind() == TSqlDialectKind::skSQLite) {
            EXPECT_GE(told.size(), 5);
        }
        Dialect().VerifyBackup(Database().Params(), file, QStringLiteral("version"));

        // Stopped at its start, and (where the copy tells its steps) midway.
        QStringList whole;
        for (const int stopAt : {1, 3}) {
            const QString stopped = BackupFile(QStringLiteral("stopped%1.bak").arg(stopAt));
            int calls = 0;
            // The callback answers true until call number stopAt. With 1 the first call already
            // says stop; with 3 the calls 1 and 2 go on and the third stops.
            const bool done = Dialect().BackupDatabase(
                Database().Params(), stopped, [&calls, stopAt](qint64, qint64) { return ++calls < stopAt; });
            // A PostgreSQL backup may finish before it makes a third call, so for stopAt 3 either
            // outcome is accepted there.
            if (Kind() == TSqlDialectKind::skSQLite || stopAt == 1) {
                EXPECT_FALSE(done) << stopAt;
            }
            if (done) {
                // A backup that ran to its end keeps its file, so its name is expected in the
                // listing below.
                whole << QFileInfo(stopped).fileName();
            }
        }
        // Nothing of a stopped copy is left, not even a journal.
        EXPECT_EQ(QDir(Database().TempPath()).entryList({QStringLiteral("stopped*")}, QDir::Files | QDir::Hidden),
                  whole);

        // A restore tells its progress too, and runs to its end whatever the answer.
        ChangeRows();
        // The list still holds the backup's reports; left in, the restore's first report would
        // seem to go back.
        told.clear();
        Restore(file, Database().Params(), [&told](qint64 done, qint64 total) {
            told.append({done, total});
            return false;
        });
        EXPECT_TRUE(followed(told));
        EXPECT_EQ(Names(Db()), QStringLiteral("Ann"));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM filler")).toInt(), 200);
    }

    TEST_P(TSqlBackupTest, BackupRefusesAnExistingFile)
    {
        const QString file = BackupFile();
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
        // Closed so that "keep" is on disk before the backup meets the file.
        existing.close();
        EXPECT_THROW(Dialect().BackupDatabase(Database().Params(), file), ESqlError);
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("keep"));
    }

    TEST_P(TSqlBackupTest, VerifyRefusesWhatIsNoWholeBackup)
    {
        const QString file = BackupFile();
        Dialect().BackupDatabase(Database().Params(), file);
        // Gives the message of the refusal, or an empty text if the file was accepted, so an empty
        // result is the failing one.
        const auto refused = [&](const QString& name, const QString& table) {
            try {
                Dialect().VerifyBackup(Database().Params(), name, table);
            } catch (const ESqlError& e) {
                return e.Message();
            }
            return QString();
        };
        EXPECT_TRUE(refused(BackupFile(QStringLiteral("missing.bak")), QStringLiteral("version"))
                        .contains(QStringLiteral("does not exist")));
        EXPECT_TRUE(refused(file, QStringLiteral("settings")).contains(QStringLiteral("has no table settings")));

        QFile text(BackupFile(QStringLiteral("text.bak")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // Plain text without the signature of either backup format.
        text.write(QByteArray(4096, 'x'));
        text.close();
        EXPECT_FALSE(refused(text.fileName(), QStringLiteral("version")).isEmpty());

        // The other dialect's backup is refused too.
        const QString foreign =
            Kind() == TSqlDialectKind::skSQLite ? QStringLiteral("PGDMP") : QStringLiteral("SQLite format 3");
        QFile other(BackupFile(QStringLiteral("other.bak")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(foreign.toLatin1() + QByteArray(4096, '\0'));
        other.close();
        EXPECT_FALSE(refused(other.fileName(), QStringLiteral("version")).isEmpty());
    }

    TEST_P(TSqlBackupTest, ABackupCutShortIsRefusedAndChangesNothing)
    {
        // Rows that do not compress, so that the backup spans several pages (SQLite) or data blocks (PostgreSQL).
        TSqlTransaction rows(Db());
        for (int i = 0; i < 200; ++i) {
            // Hashing the counter gives text that looks random yet is the same in each run, 128
            // hex digits per row.
            const QByteArray noise = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha512);
            ExecSql(Db(), QStringLiteral("INSERT INTO people (name) VALUES (?)"), {QString::fromLatin1(noise.toHex())});
        }
        rows.Commit();
        const QString whole = BackupFile();
        Dialect().BackupDatabase(Database().Params(), whole);
        QFile wholeFile(whole);
        ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = wholeFile.readAll();
        const auto size = qint64(bytes.size());
        // Changed after the backup, so a cut file that was restored even in part would show up as
        // a difference from the names noted next.
        ChangeRows();
        const QString before = Names(Db());
        QSqlDatabase other = Database().OpenConnection();

        // One missing byte is the smallest cut and must be noticed too.
        QList<qint64> lengths {size - 1};
        if (Kind() == TSqlDialectKind::skSQLite) {
            // The page size sits big-endian at offset 16 of the header.
            const qint64 page = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
            // Five pages are cut off below; with at least six in the file, one is always left.
            ASSERT_GE(size / page, 6);
            for (int pages = 1; pages <= 5; ++pages) {
                lengths << size - pages * page;
            }
            // Cuts within a page as well as at its edge: half a page short, one byte more than
            // three pages short, and little more than the first page, 4196 bytes for a page of
            // 4096.
            lengths << size - page / 2 << size - 3 * page - 1 << page + 100;
        } else {
            lengths << size - 2 << size - 512 << size * 2 / 3 << size / 2 << size / 4;
        }
        const QString cut = BackupFile(QStringLiteral("cut.bak"));
        // Runs the work and gives its ESqlError message, or an empty text when nothing was raised,
        // which then fails the search for "is incomplete".
        const auto message = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const ESqlError& e) {
                return e.Message();
            }
            return QString();
        };
        for (const qint64 length : lengths) {
            SCOPED_TRACE(length);
            QFile::remove(cut);
            QFile file(cut);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes.left(length));
            file.close();

            const QString refused =
                message([&] { Dialect().VerifyBackup(Database().Params(), cut, QStringLiteral("version")); });
            EXPECT_TRUE(refused.contains(QStringLiteral("is incomplete"))) << refused.toStdString();
            EXPECT_TRUE(refused.contains(cut)) << refused.toStdString();
            // Restore has to refuse by itself, without relying on a caller who verified the file
            // first.
            const QString restoreRefused = message([&] { Restore(cut, Database().Params()); });
            EXPECT_TRUE(restoreRefused.contains(QStringLiteral("is incomplete"))) << restoreRefused.toStdString();
            ASSERT_TRUE(Db().isOpen());
            EXPECT_EQ(Names(Db()), before);
            EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT id FROM version")).toInt(), 42);
            // Refused before any other session was ended.
            EXPECT_EQ(Names(other), before);
        }
        // The whole file restores, so the refusals above were due to the cuts. 201 is Ann and the
        // 200 hashes; the changed table had 202 rows.
        Restore(whole, Database().Params());
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM people")).toInt(), 201) << "the whole one";
    }

    // Waits until the server has let every session of the log-in go (a closed connection's server process ends a
    // moment later).
    void WaitForSessionsToEnd(QSqlDatabase& db, const QString& login)
    {
        // At most 200 rounds of 25 ms, so about five seconds before the test fails. The query
        // leaves out its own session, which would otherwise keep the count above 0 when db uses
        // the same log-in.
        for (int i = 0; i < 200; ++i) {
            if (SqlScalar(db,
                          QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                         "AND usename = ? AND pid <> pg_backend_pid()"),
                          {login})
                    .toInt()
                == 0) {
                return;
            }
            QThread::msleep(25);
        }
        FAIL() << "the sessions of " << login.toStdString() << " did not end";
    }

    TEST_P(TSqlBackupTest, AnOwnerWhoIsNoSuperuserRestoresButCannotEndAnotherUsersSession)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "PostgreSQL log-ins only";
        }
        const TestSupport::TPostgresRole& owner = AddRole(QStringLiteral("vt_owner"));
        const TestSupport::TPostgresRole& other = AddRole(QStringLiteral("vt_other"));
        owner.TakeOwnership(Database().Params());
        // The same database, but reached as its new owner.
        const TSqlConnectionParams params = owner.Params(Database().Params());
        const QString file = BackupFile();
        Dialect().BackupDatabase(params, file);
        ChangeRows();
        // The fixture's session belongs to another user than the owner. It has to be gone, or the
        // restore would be refused because of it and not because of the session opened below.
        Db().close();
        TScopedSqlConnection asOwner(OpenSqlConnection(params));
        WaitForSessionsToEnd(asOwner.Db(), Database().Params().UserId);
        {
            // This session lives only for the block, so leaving the block closes it and clears the
            // way for the second restore.
            TScopedSqlConnection someoneElse(OpenSqlConnection(other.Params(Database().Params())));
            try {
                Dialect().RestoreDatabase(params, file);
                ADD_FAILURE() << "the restore ended a session it may not end";
            } catch (const ESqlError& e) {
                EXPECT_TRUE(e.Message().contains(other.Name())) << e.Message().toStdString();
            }
            // The refused restore left the data and both sessions as they were, the owner's own
            // included.
            EXPECT_EQ(Names(asOwner.Db()), QStringLiteral("Bob,Cy"));
            EXPECT_EQ(SqlScalar(someoneElse.Db(), QStringLiteral("SELECT 1")).toInt(), 1);
        }
        WaitForSessionsToEnd(asOwner.Db(), other.Name());

        // The owner's own earlier session is ended like any other.
        Dialect().RestoreDatabase(params, file);
        // A new connection, since the restore has ended the session behind asOwner. The insert
        // that follows shows that the owner can still write to the restored table.
        TScopedSqlConnection again(OpenSqlConnection(params));
        EXPECT_EQ(Names(again.Db()), QStringLiteral("Ann"));
        ExecSql(again.Db(), QStringLiteral("INSERT INTO people (name) VALUES ('Ed')"));
        // The fixture's connection has been closed since before the first restore; its user must
        // be able to log in again.
        ASSERT_TRUE(Db().open());
    }

    TEST(PostgresConnInfo, EveryValueIsOneQuotedSetting)
    {
        TSqlConnectionParams params;
        params.Kind = TSqlDialectKind::skPostgreSQL;
        // The part after the colon becomes the port, the part before it the host, here a socket
        // folder.
        params.DataSource = QStringLiteral("/run/postgresql:5433");
        params.UserId = QStringLiteral("o'hara");
        // The apostrophe must come out with a backslash before it, so that the text behind it
        // stays part of dbname and does not become a second host setting.
        params.InitialCatalog = QStringLiteral("exams' host='evil.example");
        params.Password = QStringLiteral("secret");
        const QString info = PostgresConnInfo(params);
        EXPECT_EQ(
            info,
            QStringLiteral("host='/run/postgresql' port=5433 user='o\\'hara' dbname='exams\\' host=\\'evil.example' "
                           "connect_timeout=15 application_name=Vantrel"));
        // The password is set above but must not appear in the string.
        EXPECT_FALSE(info.contains(QStringLiteral("secret")));
    }

    // GoogleTest runs the TEST_P bodies above only for a suite that is instantiated, so this line
    // is what makes them run.
    VT_INSTANTIATE_DIALECT_TESTS(TSqlBackupTest);
} // namespace
