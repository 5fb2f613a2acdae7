#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    // Tables without a primary key but with a unique index (as the user, examination and bank tables are) are
    // written back by that index: the database's own row numbers do not keep naming the same row.
    class TDatasetRowIdentity : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            const QString text = Dialect().TextColumnType();
            Exec(QStringLiteral("CREATE TABLE banks (filename %1 NOT NULL, title %1)").arg(text));
            Exec(QStringLiteral("CREATE UNIQUE INDEX uq_banks ON banks (filename)"));
            Exec(QStringLiteral("CREATE TABLE exams (examno INTEGER, version INTEGER, examname %1)").arg(text));
            Exec(QStringLiteral("CREATE UNIQUE INDEX uq_exams ON exams (examno, version)"));
            for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) {
                Exec(QStringLiteral("INSERT INTO banks (filename, title) VALUES (?, ?)"),
                     {QLatin1String(name), QStringLiteral("old")});
            }
        }

        QString Title(const char* bank)
        {
            return Scalar(QStringLiteral("SELECT title FROM banks WHERE filename = ?"), {QLatin1String(bank)})
                .toString();
        }

        void SetTitle(TtwTable& table, const char* bank, const QString& title)
        {
            ASSERT_TRUE(table.Locate(QStringLiteral("filename"), QLatin1String(bank)));
            table.Edit();
            table.FieldByName(QStringLiteral("title")).SetAsString(title);
            table.Post();
        }

        // Another program removes the table's free space; on PostgreSQL only a full vacuum moves rows.
        void Vacuum(QSqlDatabase& other)
        {
            ExecSql(other,
                    Kind() == TSqlDialectKind::skSQLite ? QStringLiteral("VACUUM")
                                                        : QStringLiteral("VACUUM FULL banks"));
        }
    };

    TEST_P(TDatasetRowIdentity, ARowRemovedAndItsSpaceReusedIsNotOverwritten)
    {
        TtwTable table;
        table.SetTableName(QStringLiteral("banks"));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.FieldCount(), 2) << "no hidden identity: the key names every row";

        // Another user removes the last bank and adds one: SQLite hands the new row the removed row's number.
        QSqlDatabase other = Database().OpenConnection();
        ExecSql(other, QStringLiteral("DELETE FROM banks WHERE filename = 'CHARLIE'"));
        ExecSql(other, QStringLiteral("INSERT INTO banks (filename, title) VALUES ('DELTA', 'theirs')"));

        ASSERT_TRUE(table.Locate(QStringLiteral("filename"), QStringLiteral("CHARLIE")));
        table.Edit();
        table.FieldByName(QStringLiteral("title")).SetAsString(QStringLiteral("mine"));
        EXPECT_THROW(table.Post(), EDatabaseError) << "the row is gone";
        table.Cancel();
        EXPECT_EQ(Title("DELTA"), QStringLiteral("theirs"));
    }

    TEST_P(TDatasetRowIdentity, AVacuumBetweenOpeningAndPostingWritesTheRightRow)
    {
        TtwTable table;
        table.SetTableName(QStringLiteral("banks"));
        table.Open();
        QSqlDatabase other = Database().OpenConnection();
        ExecSql(other, QStringLiteral("DELETE FROM banks WHERE filename = 'ALPHA'"));
        Vacuum(other);

        SetTitle(table, "BRAVO", QStringLiteral("bravo"));
        SetTitle(table, "CHARLIE", QStringLiteral("charlie"));
        EXPECT_EQ(Title("BRAVO"), QStringLiteral("bravo"));
        EXPECT_EQ(Title("CHARLIE"), QStringLiteral("charlie"));
    }

    TEST_P(TDatasetRowIdentity, TwoDatasetsEditTheSameRowInTurn)
    {
        // On PostgreSQL every update moves the row: the second dataset still holds where it was.
        TtwTable first;
        first.SetTableName(QStringLiteral("banks"));
        first.Open();
        TtwTable second;
        second.SetTableName(QStringLiteral("banks"));
        second.Open();
        SetTitle(first, "BRAVO", QStringLiteral("first"));
        SetTitle(first, "BRAVO", QStringLiteral("first again"));
        SetTitle(second, "BRAVO", QStringLiteral("second"));
        EXPECT_EQ(Title("BRAVO"), QStringLiteral("second"));
        EXPECT_EQ(Title("ALPHA"), QStringLiteral("old"));
        EXPECT_EQ(Title("CHARLIE"), QStringLiteral("old"));

        second.Delete();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM banks")).toInt(), 2);
        EXPECT_EQ(Title("CHARLIE"), QStringLiteral("old"));
    }

    TEST_P(TDatasetRowIdentity, ARowWhoseKeyHoldsNullIsWrittenByItsRowIdentity)
    {
        // A unique index over columns that may be NULL names the rows that fill it; the others fall back.
        Exec(QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (1, 1, 'Finals')"));
        Exec(QStringLiteral("INSERT INTO exams (examname) VALUES ('draft one')"));
        Exec(QStringLiteral("INSERT INTO exams (examname) VALUES ('draft two')"));
        TtwTable table;
        table.SetTableName(QStringLiteral("exams"));
        table.Open();
        EXPECT_EQ(table.FieldCount(), 3) << "the row identity stays hidden";
        ASSERT_TRUE(table.Locate(QStringLiteral("examname"), QStringLiteral("draft two")));
        table.Edit();
        table.FieldByName(QStringLiteral("examno")).SetAsInteger(2);
        table.FieldByName(QStringLiteral("version")).SetAsInteger(1);
        table.Post();
        table.Edit(); // now by its key
        table.FieldByName(QStringLiteral("examname")).SetAsString(QStringLiteral("Resits"));
        table.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT examname FROM exams WHERE examno = 2")).toString(),
                  QStringLiteral("Resits"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno IS NULL")).toInt(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT examname FROM exams WHERE examno = 1")).toString(),
                  QStringLiteral("Finals"));
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetRowIdentity);
} // namespace
