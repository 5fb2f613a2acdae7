/*
 * Runs TtwTable and TtwQuery against a live database: the tests put rows in through the fixture's
 * helpers, open a dataset over them, move, edit, sort, filter or locate, and compare the outcome
 * with known values. Writes are mostly checked by separate SQL through Scalar, so a dataset that
 * only changed its own copy of a row would not pass. The tests are parameterised by SQL dialect,
 * so a statement must either suit them all or stand behind a check of Kind(). Exact record counts
 * need tables that start out empty, and expected record numbers rest on the order of the inserts.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    // Adds nothing to the fixture. A class of its own gives these tests their own suite name,
    // which the macro at the end instantiates.
    class TDatasetCursor : public TDatasetTest
    {
    };

    TEST_P(TDatasetCursor, WalksTheRowsAndReadsTypedValues)
    {
        AddCand(1, 10, QStringLiteral("Adams"), 12.5);
        // No score is given, so this row's score is NULL; the second half of the test reads it.
        AddCand(1, 11, QStringLiteral("Baker"));
        // The date goes through the dialect because the form in which it is bound depends on the
        // database. The byte 0xff is never valid in UTF-8, so a photo that passed through text on
        // its way would come back changed.
        Exec(QStringLiteral("UPDATE cands SET regdate = ?, photo = ? WHERE candref = 10"),
             {Dialect().DateTimeValue(QDateTime(QDate(2024, 3, 1), QTime(9, 30))), QByteArray("\x01\x02\xff", 3)});
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        // A dataset that was never opened answers with inactive and zero records instead of
        // throwing.
        EXPECT_FALSE(table.Active());
        EXPECT_EQ(table.RecordCount(), 0);
        table.Open();
        ASSERT_EQ(table.RecordCount(), 2);
        EXPECT_TRUE(table.Bof());
        EXPECT_FALSE(table.Eof());
        // Field names are matched without regard to case: the column is created and queried
        // elsewhere as candname.
        EXPECT_EQ(table.FieldByName(QStringLiteral("CANDNAME")).AsString(), QStringLiteral("Adams"));
        EXPECT_EQ(table.FieldByName(QStringLiteral("candref")).AsInteger(), 10);
        EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("score")).AsFloat(), 12.5);
        EXPECT_EQ(table.FieldByName(QStringLiteral("regdate")).AsDateTime(),
                  QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
        EXPECT_EQ(table.FieldByName(QStringLiteral("photo")).AsBytes(), QByteArray("\x01\x02\xff", 3));
        EXPECT_TRUE(table.HasField(QStringLiteral("Score")));
        EXPECT_FALSE(table.HasField(QStringLiteral("nosuch")));
        // A missing field has two outcomes: FindField returns null for callers that can do without
        // it, FieldByName throws.
        EXPECT_EQ(table.FindField(QStringLiteral("nosuch")), nullptr);
        EXPECT_THROW(table.FieldByName(QStringLiteral("nosuch")), EDatabaseError);

        table.Next();
        EXPECT_EQ(table.RecNo(), 2);
        const TtwField& score = table.FieldByName(QStringLiteral("score"));
        // The accessors differ on NULL: AsFloat gives 0.0, which looks like a real score, while
        // AsFloatOrNaN keeps the difference visible. Code that must tell a zero from no value
        // needs IsNull or the NaN form.
        EXPECT_TRUE(score.IsNull());
        EXPECT_TRUE(std::isnan(score.AsFloatOrNaN()));
        EXPECT_EQ(score.AsFloat(), 0.0);
        EXPECT_EQ(score.AsString(), QString());
        EXPECT_FALSE(table.FieldByName(QStringLiteral("regdate")).AsDateTime().isValid());
        // Stepping past the last row sets Eof but leaves the cursor on row 2, so RecNo does not
        // become 3.
        table.Next();
        EXPECT_TRUE(table.Eof());
        EXPECT_EQ(table.RecNo(), 2);
        // Two steps back from row 2 end at the top: RecNo stops at 1 and does not reach 0, and Bof
        // is set.
        table.Prior();
        table.Prior();
        EXPECT_TRUE(table.Bof());
        EXPECT_EQ(table.RecNo(), 1);
        table.Close();
        EXPECT_EQ(table.RecordCount(), 0);
    }

    // A dataset's values are the driver's, whichever way its rows were read: type, NULL-ness and value alike, texts
    // null or empty alike, numbers to the bit.
    void ExpectDriversValue(const QVariant& read, const QVariant& driver)
    {
        // A failed ASSERT returns from this helper only, so the caller goes on to the next field.
        // Type and NULL-ness come first because the conversions below would hide a difference,
        // such as an integer 3 against a double 3.0.
        ASSERT_EQ(read.typeId(), driver.typeId()) << driver.typeName();
        ASSERT_EQ(read.isNull(), driver.isNull()) << driver.typeName();
        // Qt treats a null and an empty QString or QByteArray as equal, so the plain comparison at
        // the end would let one pass for the other.
        if (driver.typeId() == QMetaType::QString) {
            EXPECT_EQ(read.toString().isNull(), driver.toString().isNull());
        } else if (driver.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(read.toByteArray().isNull(), driver.toByteArray().isNull());
        }
        // Comparing the bytes tells -0.0 from 0.0 and lets a NaN match itself, both of which ==
        // would get wrong. For a NULL both sides convert to 0, which is fine as NULL-ness was
        // compared above.
        if (driver.typeId() == QMetaType::Double) {
            const double a = read.toDouble();
            const double b = driver.toDouble();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << b;
        } else {
            EXPECT_EQ(read, driver);
        }
    }

    TEST_P(TDatasetCursor, HoldsTheValuesTheDriverGives)
    {
        // Every kind of value a column gives: texts plain, accented, beyond 16 bits, empty and NULL; numbers whole,
        // fractional, huge and NULL; bytes, no bytes and NULL; on SQLite a column's values of several storage classes.
        const QList<QVariantList> cands {
            {1, QStringLiteral("Adams"), 12.5, QByteArray("\x01\x02\xff", 3)},
            {2, QStringLiteral("Zo\u00eb \u00d8rsted \U0001F600"), QVariant(), QByteArray("")},
            {3, QStringLiteral(""), 1e300, QVariant()},
            {4, QVariant(), -0.1, QByteArray(300, 'x')},
            {5, QString(500, QChar(u'\u00e9')), 3.0, QByteArray("\0", 1)},
        };
        // Each list is bound in the order candref, candname, score, photo. Byte values that hold a
        // zero byte need the explicit length, or QByteArray would stop at the zero and give an
        // empty value instead of one byte.
        for (const QVariantList& cand : cands) {
            Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname, score, photo) VALUES (1, ?, ?, ?, ?)"),
                 cand);
        }
        // SQLite lets a single column hold values of different types, so text can stand where
        // numbers are expected. The shifted value is 1099511627776, too large for 32 bits, so a
        // reader that fixed a column's type from its first row or narrowed its integers would be
        // caught here.
        if (Kind() == TSqlDialectKind::skSQLite) {
            Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname, score) VALUES (1, 'text', 7, 'x'), "
                                "(1, ?, NULL, NULL)"),
                 {qint64(1) << 40});
        }
        AddUser(QStringLiteral("Bo"), 1);
        // Added in alphabetical order, so ordering admin by username gives the same sequence as
        // the inserts. The comparison below walks both results in step and needs that.
        AddUser(QStringLiteral("St\u00e5le"), 2);

        struct TCase
        {
            QString Table;
            QString Order; // the order the dataset keeps the rows in, the table's key or the order of inserting
            bool Calculated;
        };
        // The key table, the one read by its hidden row identity, and a calculated field no handler sets.
        const QList<TCase> cases {{QStringLiteral("cands"), QStringLiteral("id"), false},
                                  {QStringLiteral("admin"), QStringLiteral("username"), false},
                                  {QStringLiteral("cands"), QStringLiteral("id"), true}};
        for (const TCase& tableCase : cases) {
            SCOPED_TRACE(tableCase.Table.toStdString() + (tableCase.Calculated ? " calculated" : ""));
            TtwTable table;
            table.SetTableName(tableCase.Table);
            if (tableCase.Calculated) {
                table.AddCalculatedField(QStringLiteral("extra"), QMetaType::Int);
            }
            table.Open();
            QSqlQuery driver(Db());
            // A plain query on the same connection supplies the reference values. It must return
            // the rows in the dataset's order, or every later comparison would pair different
            // rows.
            ASSERT_TRUE(driver.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tableCase.Table, tableCase.Order)));
            int rows = 0;
            for (table.First(); !table.Eof(); table.Next()) {
                ASSERT_TRUE(driver.next());
                // One index serves both sides, so the table's own columns must come first in the
                // dataset and in the database's order. Counting the driver's columns leaves out
                // the calculated field, which is checked separately.
                for (int field = 0; field < driver.record().count(); ++field) {
                    SCOPED_TRACE(testing::Message() << "row " << rows << ", field " << field);
                    ExpectDriversValue(table.Fields(field).Value(), driver.value(field));
                }
                if (tableCase.Calculated) {
                    // With no handler the value is an invalid QVariant, neither a zero nor a NULL
                    // that carries a type.
                    EXPECT_FALSE(table.FieldByName(QStringLiteral("extra")).Value().isValid());
                }
                ++rows;
            }
            // Checks both ends: the driver has no row the dataset missed, and the dataset walked
            // as many rows as it reports.
            EXPECT_FALSE(driver.next());
            EXPECT_EQ(rows, table.RecordCount());
        }

        // Rows read so are written back as any: an edit of the row with the widest text keeps the others' values.
        TtwTable table;
        table.SetTableName(QStringLiteral("admin"));
        table.Open();
        // This row starts at level 2 and is posted with 5, while Bo must stay at 1, so the update
        // has to reach exactly one row.
        ASSERT_TRUE(table.Locate(QStringLiteral("username"), QStringLiteral("St\u00e5le")));
        table.Edit();
        table.FieldByName(QStringLiteral("level")).SetAsInteger(5);
        table.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT level FROM admin WHERE username = ?"), {QStringLiteral("St\u00e5le")})
                      .toInt(),
                  5);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT level FROM admin WHERE username = 'Bo'")).toInt(), 1);
    }

    TEST_P(TDatasetCursor, WritesATableWithAKeyAndTakesBackWhatTheDatabaseStored)
    {
        AddCand(1, 10, QStringLiteral("Adams"));
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        int posts = 0;
        // Counts completed posts. The insert gives the first and the edit posted by Next the
        // second; the cancelled edit between them must not count, hence 2 at the end.
        table.SetAfterPost([&](TtwDataset&) { ++posts; });
        table.Open();
        table.Append();
        EXPECT_EQ(table.State(), dsInsert);
        table.FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        table.FieldByName(QStringLiteral("candref")).SetAsInteger(11);
        // The apostrophe would end a string literal if the value were pasted into the SQL text, so
        // this also checks how the value is passed.
        table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("O'Neil"));
        // A NaN written to a float field is stored as NULL, the counterpart of AsFloatOrNaN on
        // reading.
        table.FieldByName(QStringLiteral("score")).SetAsFloat(std::nan(""));
        table.FieldByName(QStringLiteral("regdate")).SetAsDateTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
        table.Post();
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.RecNo(), 2);
        // The id is not set by the test, so it has to come back from the database during Post. The
        // two SELECTs that follow find the row by it.
        const int newId = table.FieldByName(QStringLiteral("id")).AsInteger();
        EXPECT_GT(newId, 1) << "the identity the database gave is read back";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE id = ?"), {newId}).toString(),
                  QStringLiteral("O'Neil"));
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT score FROM cands WHERE id = ?"), {newId}).isNull());

        table.First();
        table.Edit();
        table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("Abbott"));
        EXPECT_TRUE(table.Modified());
        table.Cancel();
        EXPECT_EQ(table.FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Adams"));
        table.Edit();
        table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("Abbott"));
        table.Next(); // moving on posts the pending edit
        EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 10")).toString(),
                  QStringLiteral("Abbott"));
        EXPECT_EQ(posts, 2);

        // Next has moved to the second row, so O'Neil is the one deleted and the renamed first row
        // remains.
        table.Delete();
        EXPECT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
        // Back in browse state after the delete, a field refuses a value: Edit or Append has to
        // come first.
        EXPECT_THROW(table.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("x")), EDatabaseError);
    }

    TEST_P(TDatasetCursor, WritesATableWithoutAKeyByItsRowIdentity)
    {
        AddUser(QStringLiteral("Administrator"), 4);
        AddUser(QStringLiteral("Same"), 1);
        AddUser(QStringLiteral("Same"), 1); // two rows alike: only the one edited may change
        TtwTable table;
        table.SetTableName(QStringLiteral("admin"));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 3);
        EXPECT_EQ(table.FieldCount(), 3) << "the row identity stays hidden";
        // The last row is the second of the two alike, so its twin lies just before it and would
        // show a stray update.
        table.Last();
        for (int level = 2; level <= 4; ++level) { // a second edit must find the row where the first left it
            table.Edit();
            table.FieldByName(QStringLiteral("level")).SetAsInteger(level);
            table.Post();
        }
        // The loop takes one row through 2 and 3 to 4 while its twin stays at 1. An update that
        // looked for the row by its column values would have matched both on the first pass.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'Same' AND level = 4")).toInt(),
                  1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'Same' AND level = 1")).toInt(),
                  1);

        table.Edit();
        table.FieldByName(QStringLiteral("description")).SetAsString(QStringLiteral("changed"));
        table.Cancel();
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin WHERE description IS NOT NULL")).toInt() == 0);

        // A row just inserted must be editable and deletable without reopening, so its hidden
        // identity has to be known as soon as Post returns. The delete then brings the count from
        // 4 back to 3.
        table.Append();
        table.FieldByName(QStringLiteral("username")).SetAsString(QStringLiteral("New"));
        table.Post();
        table.Edit();
        table.FieldByName(QStringLiteral("level")).SetAsInteger(3);
        table.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT level FROM admin WHERE username = 'New'")).toInt(), 3);
        table.Delete();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 3);

        // Another user deleted the row meanwhile: the post says so and nothing else changes.
        table.First();
        // The row is removed behind the dataset's back. The dataset still holds its copy, so Edit
        // starts normally and only Post finds that there is nothing to update.
        Exec(QStringLiteral("DELETE FROM admin WHERE username = 'Administrator'"));
        table.Edit();
        table.FieldByName(QStringLiteral("level")).SetAsInteger(0);
        EXPECT_THROW(table.Post(), EDatabaseError);
        // A failed post leaves the edit pending and does not drop the user's changes; the caller
        // has to end it, here with Cancel.
        EXPECT_EQ(table.State(), dsEdit);
        table.Cancel();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admin WHERE level = 0")).toInt(), 0);
    }

    // With no row to edit, Edit starts an insert instead of throwing. Callers that go on to set
    // fields and post therefore create a new row.
    TEST_P(TDatasetCursor, EditOnAnEmptyTableInserts)
    {
        TtwTable table;
        table.SetTableName(QStringLiteral("osce"));
        table.Open();
        table.Edit();
        EXPECT_EQ(table.State(), dsInsert);
        table.FieldByName(QStringLiteral("examno")).SetAsInteger(4);
        table.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 4")).toInt(), 1);
    }

    TEST_P(TDatasetCursor, LocatesOnSeveralFieldsWithOptions)
    {
        AddCand(1, 10, QStringLiteral("Adams"));
        AddCand(2, 10, QStringLiteral("Baker"));
        AddCand(2, 11, QStringLiteral("Bakewell"));
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        table.Open();
        // Values pair with the names by position and all must match: Adams has candref 10 too, but
        // examno 1, so the search passes over him.
        EXPECT_TRUE(table.Locate(QStringLiteral("examno;candref"), QVariantList {2, 10}));
        EXPECT_EQ(table.FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Baker"));
        EXPECT_TRUE(table.Locate(QStringLiteral("candref"), 11));
        EXPECT_EQ(table.RecNo(), 3);
        EXPECT_FALSE(table.Locate(QStringLiteral("candname"), QStringLiteral("bake")));
        EXPECT_EQ(table.RecNo(), 3) << "a failed locate leaves the cursor";
        // Each option relaxes one thing only. A partial match is still case-sensitive, so "bake"
        // does not find "Baker" until both options are given.
        EXPECT_FALSE(table.Locate(QStringLiteral("candname"), QStringLiteral("bake"), loPartialKey));
        // Baker and Bakewell both begin so. The cursor stands on row 3, yet the search starts at
        // the top and stops at row 2.
        EXPECT_TRUE(table.Locate(QStringLiteral("candname"), QStringLiteral("bake"), loPartialKey | loCaseInsensitive));
        EXPECT_EQ(table.RecNo(), 2) << "the first match from the top";
        // The examno is given as text and still matches the number in the column.
        EXPECT_TRUE(table.Locate(QStringLiteral("examno;candname"),
                                 QVariantList {QStringLiteral("2"), QStringLiteral("BAKEWELL")},
                                 loCaseInsensitive));
        EXPECT_EQ(table.RecNo(), 3);
        // Two names with a single value are refused outright; the search does not fall back to
        // matching the first field alone.
        EXPECT_THROW(table.Locate(QStringLiteral("examno;candref"), 2), EDatabaseError);
    }

    TEST_P(TDatasetCursor, CalculatedFieldsAreComputedPerRowAndAfterAPost)
    {
        AddCand(1, 10, QStringLiteral("Adams"), 4.0);
        AddCand(1, 11, QStringLiteral("Baker"));
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        // The field is added from the BeforeOpen handler, so it is in place by the time the
        // dataset shows its first row.
        table.SetBeforeOpen(
            [](TtwDataset& dataset) { dataset.AddCalculatedField(QStringLiteral("double"), QMetaType::Double); });
        // The handler runs with the row in question as the current one. It leaves the field alone
        // when score is NULL, which works only if the field is cleared before each row is
        // computed.
        table.SetOnCalcFields([](TtwDataset& dataset) {
            const TtwField& score = dataset.FieldByName(QStringLiteral("score"));
            if (!score.IsNull()) {
                dataset.FieldByName(QStringLiteral("double")).SetAsFloat(score.AsFloat() * 2);
            }
        });
        table.Open();
        TtwField& twice = table.FieldByName(QStringLiteral("double"));
        EXPECT_TRUE(twice.IsCalculated());
        EXPECT_DOUBLE_EQ(twice.AsFloat(), 8.0);
        table.Next();
        // The first row gave 4.0 * 2 = 8.0; the NULL score here must give NULL and not the 8.0
        // left from that row.
        EXPECT_TRUE(table.FieldByName(QStringLiteral("double")).IsNull());
        table.Edit();
        table.FieldByName(QStringLiteral("score")).SetAsFloat(1.5);
        table.Post();
        // Post runs the calculation again: 1.5 * 2 = 3.0, with no need to move off the row or
        // refresh.
        EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("double")).AsFloat(), 3.0);
        // Only the calculation handler may write a calculated field; from outside it throws.
        EXPECT_THROW(table.FieldByName(QStringLiteral("double")).SetAsFloat(1), EDatabaseError);
    }

    TEST_P(TDatasetCursor, SortsAndKeepsBookmarksAcrossRefreshes)
    {
        AddCand(1, 12, QStringLiteral("carter"));
        AddCand(1, 10, QStringLiteral("Adams"));
        AddCand(1, 11, QStringLiteral("Baker"));
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        table.SetIndexFieldNames(QStringLiteral("candname"));
        table.Open();
        QStringList names;
        for (table.First(); !table.Eof(); table.Next()) {
            names << table.FieldByName(QStringLiteral("candname")).AsString();
        }
        EXPECT_EQ(names, (QStringList {u"Adams"_qs, u"Baker"_qs, u"carter"_qs})) << "texts sort ignoring case";
        table.SetSort(QStringLiteral("candref DESC"));
        table.First();
        EXPECT_EQ(table.FieldByName(QStringLiteral("candref")).AsInteger(), 12);
        // Both setters act on one and the same order. After SetSort, IndexFieldNames gives the
        // field without its direction.
        EXPECT_EQ(table.IndexFieldNames(), QStringLiteral("candref"));

        ASSERT_TRUE(table.Locate(QStringLiteral("candref"), 11));
        const TBookmark mark = table.GetBookmark();
        // The reference is taken before the refresh on purpose, as Refresh must keep the field
        // objects alive and not build new ones.
        const TtwField& candRef = table.FieldByName(QStringLiteral("candref"));
        // In descending order 13 comes ahead of 11 and pushes it down a row, so a bookmark that
        // held a mere row number would lead to the wrong candidate.
        AddCand(1, 13, QStringLiteral("Dunn"));
        table.Refresh();
        EXPECT_EQ(table.RecordCount(), 4);
        EXPECT_EQ(candRef.AsInteger(), 11) << "refresh keeps the row, and the fields stay valid";
        table.First();
        EXPECT_TRUE(table.GotoBookmark(mark));
        EXPECT_EQ(table.FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Baker"));
        table.SetFilter(QStringLiteral("candref <> 11"));
        // A bookmark to a row the filter hides reports failure. The mark itself is not spent, and
        // it works again once the filter is cleared.
        EXPECT_FALSE(table.GotoBookmark(mark));
        table.SetFilter(QString());
        EXPECT_TRUE(table.GotoBookmark(mark)) << "the row is found again by its identity";
    }

    TEST_P(TDatasetCursor, ClearingTheOrderBringsBackTheNaturalOne)
    {
        AddCand(1, 10, QStringLiteral("carter"));
        AddCand(1, 11, QStringLiteral("Adams"));
        AddCand(1, 12, QStringLiteral("Baker"));
        TtwQuery query;
        query.SQL() << QStringLiteral("SELECT candref, candname FROM cands ORDER BY candref");
        query.Open();
        // Each call starts again from First and leaves the cursor at the end, so the list shows
        // the order in force at that moment.
        const auto names = [&query] {
            QStringList shown;
            for (query.First(); !query.Eof(); query.Next()) {
                shown << query.FieldByName(QStringLiteral("candname")).AsString();
            }
            return shown;
        };
        // The query's own order by candref is not alphabetical, so a sort by name that was not
        // undone would show.
        const QStringList natural {u"carter"_qs, u"Adams"_qs, u"Baker"_qs};
        EXPECT_EQ(names(), natural);
        query.SetIndexFieldNames(QStringLiteral("candname"));
        EXPECT_EQ(names(), (QStringList {u"Adams"_qs, u"Baker"_qs, u"carter"_qs}));
        query.SetIndexFieldNames(QString());
        EXPECT_EQ(names(), natural);
        query.SetSort(QStringLiteral("candref DESC"));
        // The descending sort would give Baker, Adams, carter. An empty sort must bring back the
        // order the query delivered, not just drop the direction.
        query.SetSort(QString());
        EXPECT_EQ(names(), natural);
    }

    TEST_P(TDatasetCursor, QueriesBindTheirValuesAndWriteOnlyThroughAKey)
    {
        AddCand(1, 10, QStringLiteral("Adams"));
        AddCand(2, 11, QStringLiteral("Baker"));
        TtwQuery query;
        // The statement is given as two lines with no space at the seam, so joining them has to
        // put a separator between "cands" and "WHERE".
        query.SQL() << QStringLiteral("SELECT id, candname FROM cands") << QStringLiteral("WHERE examno = ?");
        query.Params() << 2;
        query.Open();
        ASSERT_EQ(query.RecordCount(), 1);
        EXPECT_EQ(query.FieldByName(QStringLiteral("candname")).AsString(), QStringLiteral("Baker"));
        // A query is read-only until it is told which table it writes to; selecting the id is not
        // enough.
        EXPECT_FALSE(query.CanModify());
        EXPECT_THROW(query.Edit(), EDatabaseError);

        // The id in the SELECT is what lets Post find the row in this table. The parameter 2 set
        // earlier still holds on the second Open, so Baker is the current row again.
        query.SetUpdateTable(QStringLiteral("cands"));
        query.Open();
        query.Edit();
        query.FieldByName(QStringLiteral("candname")).SetAsString(QStringLiteral("Barker"));
        query.Post();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 11")).toString(),
                  QStringLiteral("Barker"));

        TtwQuery change;
        change.SQL() << QStringLiteral("UPDATE cands SET score = ? WHERE examno = ?");
        change.Params() << 5.5 << 1;
        // ExecSQL returns the number of rows changed: only Adams has examno 1.
        EXPECT_EQ(change.ExecSQL(), 1);

        TtwQuery all;
        all.SQL() << QStringLiteral("SELECT candref, candname FROM cands ORDER BY candref");
        // A filter set before Open applies from the first row, and setting a non-empty one
        // switches Filtered on by itself. Of the two candidates only Barker, as renamed above,
        // begins with B.
        all.SetFilter(QStringLiteral("candname LIKE 'B%'"));
        all.Open();
        EXPECT_EQ(all.RecordCount(), 1);
        EXPECT_TRUE(all.Filtered());
    }

    TEST_P(TDatasetCursor, FieldsAreFoundByNameWhateverTheOrderOfAsking)
    {
        AddCand(1, 10, QStringLiteral("Adams"), 1.5);
        AddCand(2, 11, QStringLiteral("Baker"), 2.5);
        TtwQuery query;
        query.SQL() << QStringLiteral("SELECT * FROM cands ORDER BY candref");
        query.Open();
        // Row after row in one order, then in others: the field remembered after the last one found is a guess
        // only, never an answer for another name.
        const QList<QStringList> orders {
            {QStringLiteral("candref"), QStringLiteral("candname"), QStringLiteral("score"), QStringLiteral("photo")},
            {QStringLiteral("score"), QStringLiteral("CANDNAME"), QStringLiteral("candref")},
            {QStringLiteral("candname"), QStringLiteral("candName"), QStringLiteral("score"), QStringLiteral("score")},
        };
        for (const QStringList& order : orders) {
            for (query.First(); !query.Eof(); query.Next()) {
                // The query sorts by candref, so record 1 is 10 and record 2 is 11.
                const int ref = query.RecNo() == 1 ? 10 : 11;
                for (const QString& name : order) {
                    SCOPED_TRACE(name.toStdString());
                    const TtwField& field = query.FieldByName(name);
                    EXPECT_EQ(field.FieldName().toLower(), name.toLower());
                    // Comparing addresses shows that the QLatin1String overload finds the very
                    // same field object, in lower case too, and not an equal copy.
                    EXPECT_EQ(&query.FieldByName(QLatin1String(name.toLower().toLatin1())), &field);
                }
                EXPECT_EQ(query.FieldByName(QStringLiteral("candref")).AsInteger(), ref);
                EXPECT_EQ(query.FieldByName(QLatin1String("candname")).AsString(),
                          ref == 10 ? QStringLiteral("Adams") : QStringLiteral("Baker"));
                // Misses are mixed in with hits, so a failed search must neither return the
                // remembered field nor spoil the next lookup.
                EXPECT_EQ(query.FindField(QStringLiteral("nosuch")), nullptr);
                EXPECT_THROW(query.FieldByName(QLatin1String("nosuch")), EDatabaseError);
                EXPECT_DOUBLE_EQ(query.FieldByName(QLatin1String("score")).AsFloat(), ref == 10 ? 1.5 : 2.5);
            }
        }

        // Fewer columns after the last one asked for: nothing remembered of the old columns is used.
        query.FieldByName(QStringLiteral("photo"));
        // Assigning to SQL() replaces the whole text, where << would add to it. The new result has
        // two columns only, so a remembered position from the wider one may lie beyond its end.
        query.SQL() = QStringList {QStringLiteral("SELECT candname, candref FROM cands ORDER BY candref")};
        query.Open();
        EXPECT_EQ(query.FieldByName(QLatin1String("candref")).AsInteger(), 10);
        EXPECT_EQ(query.FieldByName(QLatin1String("candname")).AsString(), QStringLiteral("Adams"));
        EXPECT_EQ(query.FindField(QStringLiteral("photo")), nullptr);
    }

    TEST_P(TDatasetCursor, DatasetsWithoutAnInnerDatasetDoNothing)
    {
        AddCand(1, 10, QStringLiteral("Adams"));
        // A dataset of this type accepts the calls but stays closed and reports nothing found. Eof
        // is false as well, so a loop that runs until Eof needs to check Active first.
        TtwQuery none(TDatasetType(2));
        none.SQL() << QStringLiteral("SELECT * FROM cands");
        none.Open();
        EXPECT_FALSE(none.Active());
        EXPECT_EQ(none.RecordCount(), 0);
        EXPECT_FALSE(none.Eof());
        EXPECT_FALSE(none.Locate(QStringLiteral("candref"), 10));
        EXPECT_EQ(none.Dataset(), nullptr);
        EXPECT_EQ(none.ExecSQL(), 0);
        // With no inner dataset the routine hands back the one it was given, so its result can be
        // used without a null check here.
        EXPECT_EQ(GetInnerDataset(&none), &none);

        TtwTable legacy(dtBDE);
        legacy.SetTableName(QStringLiteral("osce"));
        EXPECT_EQ(legacy.TableName(), QStringLiteral("osce"));
        // A try block is used in place of EXPECT_THROW because the text of the message is checked
        // too. FAIL returns from the test if Open does not throw.
        try {
            legacy.Open();
            FAIL() << "a legacy Paradox table opened";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Paradox"))) << e.Message().toStdString();
        }
    }

    TEST_P(TDatasetCursor, TheFreeRoutinesShareTheConnection)
    {
        TtwTable table;
        // The schema and the brackets are stripped when the name is set, so later lookups see the
        // bare table name.
        table.SetTableName(QStringLiteral("[dbo].[cands]"));
        EXPECT_EQ(table.TableName(), QStringLiteral("cands"));
        // The table has not been opened: the information comes from its settings and the shared
        // connection, and a table made without a type reports dtADO.
        const TDatasetTableInfo info = GetDatasetTableInfo(&table);
        EXPECT_EQ(info.Dataset, &table);
        EXPECT_EQ(info.Type, dtADO);
        EXPECT_EQ(info.DatabaseName, Db().connectionName());
        EXPECT_EQ(info.TableName, QStringLiteral("cands"));
        TtwQuery query;
        query.SetDatabaseName(QStringLiteral("elsewhere"));
        // The source comes first and the target second; the name set just before must be
        // overwritten.
        CopyDatasetConnection(table, query);
        EXPECT_EQ(GetDatasetDatabase(&query).DatabaseName, Db().connectionName());
    }

    // TEST_P only defines test patterns; this line supplies the dialects they run with. It has to
    // stay in the same namespace as the suite.
    VT_INSTANTIATE_DIALECT_TESTS(TDatasetCursor);
} // namespace
