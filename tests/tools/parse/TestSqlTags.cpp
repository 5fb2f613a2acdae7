/*
 * Runs parser templates whose sql tag executes SQL from configuration entries, then checks both
 * the text the tag leaves behind and the rows left in the database. The fixture fills a small
 * table and registers the SQL sections and a connection entry named db; its tests go through Fill
 * for the template and Count for the effect on the table. The plain tests at the end need no
 * dialect: they call the batch splitter and the connection string reader directly, and run one
 * parser on a database file that does not exist.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "foundation/Exceptions.h"
#include "tests/support/DialectTest.h"
#include "tests/tools/parse/ParseFixture.h"
#include "tools/parse/Parser.h"
#include "tools/parse/SqlBatchRunner.h"

namespace
{
    QStringList Texts(std::initializer_list<const char*> items)
    {
        QStringList list;
        for (const char* item : items) {
            list.append(QString::fromUtf8(item));
        }
        return list;
    }

    // SQL tags against a fresh database of each dialect; the SQL comes from sections of a configuration file,
    // whose lines the parser joins with CR LF, so "GO" lines separate batches.
    class SqlTags : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            QSqlQuery query(Db());
            ASSERT_TRUE(
                query.exec(QStringLiteral("CREATE TABLE items (id INTEGER, name VARCHAR(20), note VARCHAR(20))")));
            // Each column is null in one row, and row 4 has an empty name, so that a null field
            // and an empty one can be told apart in the results.
            ASSERT_TRUE(query.exec(QStringLiteral(
                "INSERT INTO items VALUES (1, 'one', NULL), (2, NULL, 'two'), (NULL, 'three', 'x'), (4, '', 'four')")));
            const TSqlConnectionParams& params = Database().Params();
            const QString connection =
                QStringLiteral("Provider=%1; Data Source=%2; Initial Catalog=%3; User ID=%4")
                    .arg(Dialect().ProviderName(), params.DataSource, params.InitialCatalog, params.UserId);
            // The section called three makes three batches, the last holding two statements. In
            // failing the middle batch names a table that SetUpDatabase does not create, and in
            // goals a string literal runs over a line end so that its second line begins with GO.
            ASSERT_TRUE(
                FParser.AddConfigFile(FFolder.Write(QStringLiteral("sql.ini"),
                                                    "[select]\n"
                                                    "SELECT id, name, note FROM items\n"
                                                    "ORDER BY id\n"
                                                    "[three]\n"
                                                    "INSERT INTO items (id, name) VALUES (5, 'five'), (6, 'six')\n"
                                                    "GO\n"
                                                    "UPDATE items SET note = 'n' WHERE id >= 4\n"
                                                    "GO\n"
                                                    "DELETE FROM items WHERE id = 5;\n"
                                                    "DELETE FROM items WHERE id = 6;\n"
                                                    "[failing]\n"
                                                    "INSERT INTO items (id) VALUES (7)\n"
                                                    "GO\n"
                                                    "INSERT INTO no_such_table VALUES (1)\n"
                                                    "GO\n"
                                                    "INSERT INTO items (id) VALUES (8)\n"
                                                    "[goals]\n"
                                                    "INSERT INTO items (id, name) VALUES (9, 'a\n"
                                                    "GOALS')\n")));
            // The db entry refers to connection, which is added after it, so the reference has to
            // be filled in when a tag uses it and not when the entry is added.
            FParser.AddConfig(QStringLiteral("db"), QStringLiteral("${connection}"));
            FParser.AddConfig(QStringLiteral("connection"), connection);
        }

        // ParseText rewrites its argument in place, so a copy is parsed and given back.
        QString Fill(const QString& text)
        {
            QString filled = text;
            FParser.ParseText(filled);
            return filled;
        }

        // The condition goes into the statement as it stands. A query without a row gives -1,
        // which no count can equal; EXPECT_TRUE is used since the fatal ASSERT macros need a
        // function that returns void.
        int Count(const QString& where)
        {
            QSqlQuery query(Db());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM items WHERE ") + where));
            return query.next() ? query.value(0).toInt() : -1;
        }

        TParseFolder FFolder;
        TParser FParser;
    };
} // namespace

TEST_P(SqlTags, ResultsAreRowsOfTabbedFields)
{
    // Null fields add nothing, not even their tab; nulls sort first on SQLite and last on PostgreSQL.
    const QString rows = Fill(QStringLiteral("${select:s,sql(db,results)}"));
    const QString nullRow = QStringLiteral("three\tx\r\n");
    // Row 1 loses its null note without a trailing tab, while the empty name of row 4 keeps its
    // place: 4, an empty field and four give two tabs in a row.
    const QString others = QStringLiteral("1\tone\r\n2\ttwo\r\n4\t\tfour\r\n");
    EXPECT_EQ(rows, Kind() == TSqlDialectKind::skSQLite ? nullRow + others : others + nullRow);
    EXPECT_FALSE(FParser.SqlBatchFailed());
}

TEST_P(SqlTags, AffectedCountOfTheLastBatch)
{
    // The batches change 2, 3 and 2 rows. Only the last one counts, with its two deletes of one
    // row each added up.
    EXPECT_EQ(Fill(QStringLiteral("${three:s,sql(db)}")), QStringLiteral("2"));
    // The update reached rows 4, 5 and 6; the deletes then took 5 and 6, which leaves one.
    EXPECT_EQ(Count(QStringLiteral("note = 'n'")), 1);
    EXPECT_EQ(Count(QStringLiteral("id >= 5")), 0);
    EXPECT_EQ(Fill(QStringLiteral("[${three:s,sql(db, clear)}]")), QStringLiteral("[]"));
}

TEST_P(SqlTags, GoInsideAWordDoesNotCut)
{
    // A cut at GOALS would split the literal and leave two broken statements; one inserted row
    // shows that the section ran as one batch.
    EXPECT_EQ(Fill(QStringLiteral("${goals:s,sql(db)}")), QStringLiteral("1"));
    QSqlQuery query(Db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT name FROM items WHERE id = 9")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("a\r\nGOALS"));
}

TEST_P(SqlTags, AFailingBatchStopsTheRun)
{
    FParser.SetDebug(true);
    try {
        Fill(QStringLiteral("${failing:s,sql(db)}"));
        FAIL() << "no error";
    } catch (const ETwError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("SQL: \r\nINSERT INTO no_such_table VALUES (1)\r\n")))
            << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("no_such_table")));
        EXPECT_TRUE(error.Message().endsWith(QStringLiteral("\r\n")));
    }
    EXPECT_TRUE(FParser.SqlBatchFailed());
    // Nothing is rolled back: row 7 from the batch before the failing one stays, and the batch
    // after it is not started.
    EXPECT_EQ(Count(QStringLiteral("id = 7")), 1);
    EXPECT_EQ(Count(QStringLiteral("id = 8")), 0);
}

TEST_P(SqlTags, AForcedRunGoesOnAndGivesTheErrors)
{
    const QString value = Fill(QStringLiteral("${failing:s,sql(db,force)}"));
    EXPECT_FALSE(value.startsWith(QStringLiteral("SQL: "))); // only with Debug
    EXPECT_TRUE(value.contains(QStringLiteral("no_such_table"))) << value.toStdString();
    EXPECT_TRUE(FParser.SqlBatchFailed());
    // Checked before the tag runs again: the table has no key, so the next run adds a second row
    // 8.
    EXPECT_EQ(Count(QStringLiteral("id = 8")), 1);
    EXPECT_EQ(Fill(QStringLiteral("[${failing:s,sql(db,\"force\",clear)}]")), QStringLiteral("[]"));
}

TEST_P(SqlTags, WithoutAConnectionNothingHappens)
{
    EXPECT_EQ(Fill(QStringLiteral("${three:s,sql(nodb)}")), Fill(QStringLiteral("${three:s}")));
    EXPECT_EQ(Fill(QStringLiteral("${three:s,sql()}")), Fill(QStringLiteral("${three:s}")));
    EXPECT_EQ(Count(QStringLiteral("id >= 5")), 0);
    EXPECT_FALSE(FParser.SqlBatchFailed());
}

VT_INSTANTIATE_DIALECT_TESTS(SqlTags);

TEST(SqlBatches, SplitOnlyAtGoAsAWord)
{
    // The line break before GO goes with the separator, while the one after it stays at the head
    // of the next batch.
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("a\r\nGO\r\nb")), Texts({"a", "\r\nb"}));
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("a\nGO\nb\r\nGO")), Texts({"a", "\nb", ""}));
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("a\r\nGO -- end\r\nb")), Texts({"a", " -- end\r\nb"}));
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("a\r\nGOTO x\r\nGOALS\r\nGO_ON")),
              Texts({"a\r\nGOTO x\r\nGOALS\r\nGO_ON"}));
    // Case-sensitive, and only at the start of a line.
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("a\r\ngo\r\n GO\r\nb")), Texts({"a\r\ngo\r\n GO\r\nb"}));
    // A separator needs a line break before it, so a GO that opens the text remains part of the
    // first batch.
    EXPECT_EQ(SplitSqlBatches(QStringLiteral("GO\r\na")), Texts({"GO\r\na"}));
}

TEST(SqlBatches, ConnectionStrings)
{
    // Keys are matched whatever their case, blanks round keys and values go, and the port stays
    // within the data source.
    const TSqlConnectionParams postgres = ParseConnectionString(QStringLiteral(
        "Provider=postgresql; Data Source = db.example:5433 ;Initial Catalog=osce;user id=ann;Password=secret"));
    EXPECT_EQ(postgres.Kind, TSqlDialectKind::skPostgreSQL);
    EXPECT_EQ(postgres.DataSource, QStringLiteral("db.example:5433"));
    EXPECT_EQ(postgres.InitialCatalog, QStringLiteral("osce"));
    EXPECT_EQ(postgres.UserId, QStringLiteral("ann"));
    EXPECT_EQ(postgres.Password, QStringLiteral("secret"));
    EXPECT_EQ(ParseConnectionString(QStringLiteral("Provider=SQLite;Data Source=/tmp/x.db")).Kind,
              TSqlDialectKind::skSQLite);
    EXPECT_THROW(ParseConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Data Source=server")), ETwError);
    EXPECT_THROW(ParseConnectionString(QStringLiteral("Data Source=server")), ETwError);
}

TEST(SqlBatches, AMissingSQLiteFileIsNotCreated)
{
    const TParseFolder folder;
    TParser parser;
    parser.AddConfig(QStringLiteral("db"),
                     QStringLiteral("Provider=SQLite;Data Source=") + folder.Path(QStringLiteral("none.db")));
    parser.AddConfig(QStringLiteral("q"), QStringLiteral("SELECT 1"));
    // With force the failure becomes the value of the tag instead of an exception. SQLite would by
    // default create a missing file on opening, hence the check below that none.db is still
    // absent.
    QString text = QStringLiteral("${q:sql(db,force)}");
    parser.ParseText(text);
    EXPECT_EQ(text,
              QStringLiteral("Database file not found: ") + folder.Path(QStringLiteral("none.db"))
                  + QStringLiteral("\r\n"));
    EXPECT_TRUE(parser.SqlBatchFailed());
    EXPECT_FALSE(QFileInfo::exists(folder.Path(QStringLiteral("none.db"))));
}
