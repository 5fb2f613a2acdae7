/*
 * Runs edits, deletes and appends through datasets over tables that have a unique index but no
 * primary key, then asks the database directly which row was hit. A row whose key columns are
 * filled is found by that key, while one holding NULL there needs a hidden row identity fetched
 * with it. Several tests change the table from a second connection, or through a second dataset,
 * between the open and the write, so the dataset works from what it read earlier. The last test
 * fixes which query texts can carry the hidden identity at all.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    // Tables without a primary key but with a unique index (as the user, examination and bank tables are) are
    // written back by that index: the database's own row numbers do not keep naming the same row.
    class TDatasetRowIdentity : public TDatasetTest
    {
    protected:
        // The two tables differ on purpose: the key of banks is NOT NULL and so names every row,
        // while both key columns of exams may be NULL.
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            const QString text = Dialect().TextColumnType();
            Exec(QStringLiteral("CREATE TABLE banks (filename %1 NOT NULL, title %1)").arg(text));
            Exec(QStringLiteral("CREATE UNIQUE INDEX uq_banks ON banks (filename)"));
            Exec(QStringLiteral("CREATE TABLE exams (examno INTEGER, version INTEGER, examname %1)").arg(text));
            // A unique index counts NULLs as distinct, so several rows holding (1, NULL) can stand
            // side by side and the key cannot tell them apart.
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

        // Leaves the cursor on the row it wrote, which a caller may rely on. A failed ASSERT here
        // returns from this helper only; the calling test runs on.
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
            // SQLite may renumber the rows of a table without an INTEGER PRIMARY KEY here, and
            // PostgreSQL rewrites the table, so positions read earlier may no longer fit.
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
        // CHARLIE went in last and holds the highest row number, 3. With it deleted, the highest
        // is 2, so DELTA gets 3 again, and a write by number would land on DELTA.
        ExecSql(other, QStringLiteral("DELETE FROM banks WHERE filename = 'CHARLIE'"));
        ExecSql(other, QStringLiteral("INSERT INTO banks (filename, title) VALUES ('DELTA', 'theirs')"));

        // Locate still succeeds because the dataset holds the rows it read at opening, before the
        // other connection deleted this one.
        ASSERT_TRUE(table.Locate(QStringLiteral("filename"), QStringLiteral("CHARLIE")));
        table.Edit();
        table.FieldByName(QStringLiteral("title")).SetAsString(QStringLiteral("mine"));
        EXPECT_THROW(table.Post(), EDatabaseError) << "the row is gone";
        // The failed Post leaves the edit pending, so it is dropped before the table is checked.
        table.Cancel();
        EXPECT_EQ(Title("DELTA"), QStringLiteral("theirs"));
    }

    TEST_P(TDatasetRowIdentity, AVacuumBetweenOpeningAndPostingWritesTheRightRow)
    {
        TtwTable table;
        table.SetTableName(QStringLiteral("banks"));
        table.Open();
        QSqlDatabase other = Database().OpenConnection();
        // Removing the first row leaves the gap in front of the others. Were rows 2 and 3
        // renumbered 1 and 2, a write to BRAVO by its old number 2 would hit CHARLIE.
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
        // The second edit through the same dataset checks that it can find the row again after its
        // own update moved it.
        SetTitle(first, "BRAVO", QStringLiteral("first again"));
        // This dataset still shows the title "old", yet its post goes through: the row is found by
        // filename, and the last writer wins.
        SetTitle(second, "BRAVO", QStringLiteral("second"));
        EXPECT_EQ(Title("BRAVO"), QStringLiteral("second"));
        EXPECT_EQ(Title("ALPHA"), QStringLiteral("old"));
        EXPECT_EQ(Title("CHARLIE"), QStringLiteral("old"));

        // Deletes BRAVO, where SetTitle left the cursor, so two of the three banks remain.
        second.Delete();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM banks")).toInt(), 2);
        EXPECT_EQ(Title("CHARLIE"), QStringLiteral("old"));
    }

    TEST_P(TDatasetRowIdentity, ARowWhoseKeyHoldsNullIsWrittenByItsRowIdentity)
    {
        // A unique index over columns that may be NULL names the rows that fill it; the others fall back.
        Exec(QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (1, 1, 'Finals')"));
        Exec(QStringLiteral("INSERT INTO exams (examname) VALUES ('draft one')"));
        // Both drafts have the key (NULL, NULL), so only the row identity can single out the
        // second.
        Exec(QStringLiteral("INSERT INTO exams (examname) VALUES ('draft two')"));
        TtwTable table;
        table.SetTableName(QStringLiteral("exams"));
        table.Open();
        EXPECT_EQ(table.FieldCount(), 3) << "the row identity stays hidden";
        ASSERT_TRUE(table.Locate(QStringLiteral("examname"), QStringLiteral("draft two")));
        table.Edit();
        // The post that fills the key must still find the row by its identity, since the key it
        // was read with is NULL.
        table.FieldByName(QStringLiteral("examno")).SetAsInteger(2);
        table.FieldByName(QStringLiteral("version")).SetAsInteger(1);
        table.Post();
        table.Edit(); // now by its key
        table.FieldByName(QStringLiteral("examname")).SetAsString(QStringLiteral("Resits"));
        table.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT examname FROM exams WHERE examno = 2")).toString(),
                  QStringLiteral("Resits"));
        // One draft must be left: 0 would mean both were written, 2 that neither was.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno IS NULL")).toInt(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT examname FROM exams WHERE examno = 1")).toString(),
                  QStringLiteral("Finals"));
    }

    TEST_P(TDatasetRowIdentity, AQueryEditsAndDeletesRowsWhoseKeyHoldsNull)
    {
        // An examination read from an archive with an empty version: its key (examno, version) names no row.
        Exec(QStringLiteral("INSERT INTO exams (examno, version, examname) VALUES (1, 1, 'Finals')"));
        Exec(QStringLiteral("INSERT INTO exams (examno, examname) VALUES (1, 'Resits')"));
        // Shares the key (1, NULL) with Resits, so a delete matching on key values alone could
        // take both rows.
        Exec(QStringLiteral("INSERT INTO exams (examno, examname) VALUES (1, 'Spare')"));
        Exec(QStringLiteral("INSERT INTO exams (examno, examname) VALUES (2, 'Other')"));
        TtwQuery exams;
        exams.SQL() << QStringLiteral("SELECT * FROM exams") << QStringLiteral("WHERE examno = ? ORDER BY examname");
        exams.Params() << 1;
        exams.SetUpdateTable(QStringLiteral("exams"));
        exams.Open();
        ASSERT_EQ(exams.RecordCount(), 3);
        EXPECT_EQ(exams.FieldCount(), 3) << "the row identity stays hidden";

        ASSERT_TRUE(exams.Locate(QStringLiteral("examname"), QStringLiteral("Resits")));
        for (const char* name : {"Resits in May", "Resits in June"}) {
            // Twice: on PostgreSQL the first update moves the row.
            exams.Edit();
            exams.FieldByName(QStringLiteral("examname")).SetAsString(QLatin1String(name));
            exams.Post();
        }
        ASSERT_TRUE(exams.Locate(QStringLiteral("examname"), QStringLiteral("Spare")));
        exams.Delete();
        exams.Append();
        // The version is left unset, so the appended row also has a key that names no row.
        exams.FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        exams.FieldByName(QStringLiteral("examname")).SetAsString(QStringLiteral("Added"));
        exams.Post();
        exams.Edit(); // the appended row, found again by its identity as read back
        exams.FieldByName(QStringLiteral("examname")).SetAsString(QStringLiteral("Added and changed"));
        exams.Post();

        QStringList rows;
        QSqlQuery query =
            ExecSql(Db(), QStringLiteral("SELECT examno, version, examname FROM exams ORDER BY examname"));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < 3; ++i) {
                // NULL is spelled out because toString would turn it into an empty string.
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            }
            rows << values.join(u'/');
        }
        // Four rows went in, Spare was deleted and one was appended, which makes four again.
        // Finals and Other, the latter outside the query, must be unchanged.
        EXPECT_EQ(rows.join(QStringLiteral("; ")).toStdString(),
                  "1/NULL/Added and changed; 1/1/Finals; 2/NULL/Other; 1/NULL/Resits in June");
    }

    // The single exams row has the key (1, NULL), so a post succeeds only if the query brought the
    // row identity along.
    TEST_P(TDatasetRowIdentity, OnlyAQueryOfTheTableAloneGivesRowsTheirIdentity)
    {
        Exec(QStringLiteral("INSERT INTO exams (examno, examname) VALUES (1, 'Resits')"));
        // The title equals the examname, so the join case returns its one row.
        Exec(QStringLiteral("INSERT INTO banks (filename, title) VALUES ('DELTA', 'Resits')"));

        struct TCase
        {
            const char* Sql;
            bool Writes;
        };

        // Letter case, line breaks, quoted names and a column list without the key do not prevent
        // writing. An alias, DISTINCT, grouping, a UNION in a subquery, a join or another table
        // does.
        const TCase cases[] {
            {"SELECT * FROM exams", true},
            {"select examno, \"examname\"\n  from \"exams\"\nwhere examno = 1\norder by examname", true},
            {"SELECT examname FROM exams WHERE examname LIKE 'R%'", true},
            {"SELECT * FROM exams e", false},
            {"SELECT DISTINCT * FROM exams", false},
            {"SELECT examno, version, MAX(examname) AS examname FROM exams GROUP BY examno, version", false},
            {"SELECT * FROM exams WHERE examno IN (SELECT examno FROM exams UNION SELECT 2)", false},
            {"SELECT exams.* FROM exams JOIN banks ON banks.title = exams.examname", false},
            {"SELECT * FROM exams_old", false},
        };
        // Its name merely begins with "exams", and its row looks the same, so a loose match on the
        // name would wrongly write to exams.
        Exec(QStringLiteral("CREATE TABLE exams_old (examno INTEGER, version INTEGER, examname %1)")
                 .arg(Dialect().TextColumnType()));
        Exec(QStringLiteral("INSERT INTO exams_old (examno, examname) VALUES (1, 'Resits')"));
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Sql);
            TtwQuery query;
            query.SQL() << QString::fromLatin1(c.Sql);
            query.SetUpdateTable(QStringLiteral("exams"));
            query.Open();
            ASSERT_EQ(query.RecordCount(), 1);
            bool written = true;
            // A refusal may come from any of the three steps; each counts as not written.
            try {
                query.Edit();
                query.FieldByName(QStringLiteral("examname")).SetAsString(QStringLiteral("Changed"));
                query.Post();
            } catch (const EDatabaseError&) {
                written = false;
                query.Cancel();
            }
            EXPECT_EQ(written, c.Writes);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT examname FROM exams")).toString(),
                      c.Writes ? QStringLiteral("Changed") : QStringLiteral("Resits"));
            // Puts the name back for the next case: with "Changed" left in place, LIKE 'R%' and
            // the join on title would find no row and the count of 1 would fail.
            Exec(QStringLiteral("UPDATE exams SET examname = 'Resits'"));
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetRowIdentity);
} // namespace
