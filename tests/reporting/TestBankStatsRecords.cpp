/*
 * Builds question statistics in memory, saves them through a TtwQuery and checks the result both
 * in the tables and by loading it into a fresh object. Question and Item supply the data; Save and
 * Load attach the object to a query, find its row and detach it again. A question row lives in the
 * table the query selects, while its items go to osceitst and their responses to oscerespst. The
 * key is bank, number, version, test, subject and filter, and the items and responses take it from
 * the question when it is saved.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "data/twQuery.h"
#include "reporting/BankStatsRecords.h"
#include "tests/model/ModelDatabaseFixture.h"

// The statistics records of the bank product on each dialect: a station question with two items and their
// responses saved and read back (NaN as NULL), the old item rows replaced, '' and NULL subjects and filters, a table
// without a pass mark, Compare and the three Find operations.
namespace
{
    class BankStatsRecords : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            Exec(QStringLiteral("INSERT INTO banks (filename, name, status) VALUES ('GEN', 'General', 2)"));
        }

        // Builds an item without the question's key. Item number and response number also serve as
        // the passed counts, so the rows can be told apart.
        static std::unique_ptr<TOSCEItemStats> Item(int sheet, int itemNo, int responses)
        {
            auto item = std::make_unique<TOSCEItemStats>(QStringLiteral("GEN"), nullptr);
            item->fItemNo = itemNo;
            item->fSheetNo = sheet;
            item->fCandCount = 4;
            item->fNoPassed = itemNo;
            item->fMean = 1.25f;
            // Item 1 has no standard deviation and item 2 has one, so both NULL and a stored
            // number are covered.
            item->fStdDev = itemNo == 1 ? qQNaN() : 0.5f;
            item->fFacility = 0.625f;
            item->fCorrCoeff = qQNaN();
            for (int r = 1; r <= responses; ++r) {
                item->fResps.push_back(std::make_unique<TOSCERespStats>());
                TOSCERespStats& response = *item->fResps.back();
                response.fRespNo = r;
                response.fCandCount = 4;
                response.fNoPassed = r;
                // Response 1 gets a mean of 0.5 and response 2 one of 1.0, which is checked after
                // loading.
                response.fMean = 0.5f * r;
                response.fStdDev = qQNaN();
                response.fFacility = 0.25f;
                response.fCorrCoeff = -0.5f;
            }
            return item;
        }

        // A question of test 9 with its items, saved into a new row of oscest.
        void Save(TOSCEQnStats& question, const QString& table = QStringLiteral("oscest"))
        {
            TtwQuery rows;
            rows.SQL() << QStringLiteral("SELECT * FROM ") + table;
            // Needed because this query writes its rows back; Load only reads and does without it.
            rows.SetUpdateTable(table);
            rows.Open();
            question.SetTable(&rows);
            // A successful find leaves the query on the matching row, so Edit changes that row.
            // Otherwise Append starts a new one, and saving the same key twice never doubles it.
            if (!question.FindQnStats(question.fBankName,
                                      question.fNumber,
                                      question.fVersion,
                                      question.fTestNo,
                                      question.fSubject,
                                      question.fFilter)) {
                rows.Append();
            } else {
                rows.Edit();
            }
            // Has to stand between Append or Edit and Post: it fills the current row, which Post
            // then writes.
            question.SaveToFile();
            rows.Post();
            // The question keeps only a pointer to this local query, so it must be detached before
            // the query goes out of scope.
            question.SetTable(nullptr);
        }

        std::unique_ptr<TOSCEQnStats> Load(const QString& table = QStringLiteral("oscest"), int options = 999)
        {
            TtwQuery rows;
            rows.SQL() << QStringLiteral("SELECT * FROM ") + table;
            rows.Open();
            // Starts without a bank name, so the name that Compare sees later has to come from the
            // stored row.
            auto loaded = std::make_unique<TOSCEQnStats>(QString(), &rows);
            // The key is fixed to that of Question, with an empty subject and filter.
            EXPECT_TRUE(loaded->FindQnStats(QStringLiteral("GEN"), 41, -1, 9, QString(), QString()));
            // The default of 999 brings the items and responses along; a value of 30 loads the
            // question's own figures only.
            EXPECT_TRUE(loaded->PartialLoadFromFile(options));
            loaded->SetTable(nullptr);
            return loaded;
        }

        // The standard record: two items on sheet 1 with two responses and one, which makes two
        // item rows and three response rows.
        static std::unique_ptr<TOSCEQnStats> Question()
        {
            auto question = std::make_unique<TOSCEQnStats>(QStringLiteral("GEN"), nullptr);
            question->fNumber = 41;
            question->fVersion = -1;
            question->fTestNo = 9;
            question->fTestDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
            question->fTestName = QStringLiteral("Finals");
            question->fTestQnNo = 1;
            question->fNoOfCands = 4;
            question->fMean = 2.25f;
            question->fStdDev = 1.5f;
            question->fNoPassed = 3;
            // Left as NaN on purpose, to be stored as NULL and read back as NaN.
            question->fFacility = qQNaN();
            question->fCorrCoeff = 0.5f;
            question->fPassMark = 2;
            question->fItems.push_back(Item(1, 1, 2));
            question->fItems.push_back(Item(1, 2, 1));
            return question;
        }
    };
} // namespace

TEST_P(BankStatsRecords, SavedAndReadBackWithTheirItemsAndResponses)
{
    const auto question = Question();
    Save(*question);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osceitst")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscerespst")).toInt(), 3);
    // A missing figure is stored as NULL.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT facility FROM oscest")).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT stddev FROM osceitst WHERE itemnumber = 1")).isNull());

    const auto loaded = Load();
    // The children take the question's key when saved.
    for (const auto& item : question->fItems) {
        // The item list gives access through a base type, so the cast is needed to reach the
        // responses.
        for (const auto& response : static_cast<TOSCEItemStats&>(*item).fResps) {
            EXPECT_EQ(response->fItemNo, item->fItemNo);
            EXPECT_EQ(response->fNumber, 41);
        }
    }
    // Facility is NaN on both sides, so Compare has to treat two NaN as equal, which a plain ==
    // would not.
    EXPECT_TRUE(loaded->Compare(question.get()));
    EXPECT_TRUE(std::isnan(loaded->fFacility));
    ASSERT_EQ(loaded->fItems.size(), 2u);
    const auto& first = static_cast<const TOSCEItemStats&>(*loaded->fItems[0]);
    ASSERT_EQ(first.fResps.size(), 2u);
    EXPECT_FLOAT_EQ(first.fResps[1]->fMean, 1.0f);
    EXPECT_TRUE(std::isnan(first.fResps[1]->fStdDev));

    // Options up to 30 leave the items out.
    EXPECT_TRUE(Load(QStringLiteral("oscest"), 30)->fItems.empty());
}

TEST_P(BankStatsRecords, EveryFigureInItsOwnColumn)
{
    // Every figure differs from the others, so that two columns swapped or one left out show.
    TOSCEQnStats question(QStringLiteral("GEN"), nullptr);
    question.fNumber = 41;
    question.fVersion = -1;
    question.fTestNo = 9;
    question.fTestDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    question.fTestName = QStringLiteral("Finals");
    question.fTestQnNo = 7;
    question.fSubject = QStringLiteral("Surgery");
    question.fFilter = QStringLiteral("Centre A");
    question.fNoOfCands = 11;
    // The fractions here and below are sums of powers of two, which float and double both hold
    // exactly, so the stored values can be compared without rounding.
    question.fMean = 2.25f;
    question.fStdDev = 1.5f;
    question.fNoPassed = 3;
    question.fFacility = 0.375f;
    question.fCorrCoeff = 0.625f;
    question.fPassMark = 4.5f;
    // The item gets no question number or test number; the values expected in its row below come
    // from the question.
    auto item = std::make_unique<TOSCEItemStats>(QStringLiteral("GEN"), nullptr);
    item->fItemNo = 2;
    item->fSheetNo = 1;
    item->fCandCount = 12;
    item->fNoPassed = 5;
    item->fMean = 1.75f;
    item->fStdDev = 0.5f;
    item->fFacility = 0.125f;
    item->fCorrCoeff = -0.25f;
    auto response = std::make_unique<TOSCERespStats>();
    response->fRespNo = 3;
    response->fCandCount = 13;
    response->fNoPassed = 6;
    response->fMean = 0.75f;
    response->fStdDev = 0.875f;
    response->fFacility = 0.0625f;
    response->fCorrCoeff = -0.5f;
    item->fResps.push_back(std::move(response));
    question.fItems.push_back(std::move(item));
    Save(question);

    // One expected column value. The type of the QVariant decides below whether it is compared as
    // a number or as text.
    struct TStored
    {
        const char* Table;
        const char* Column;
        QVariant Value;
    };

    const QString bank = QStringLiteral("GEN");
    const QString subject = QStringLiteral("Surgery");
    const QString filter = QStringLiteral("Centre A");
    const TStored stored[] = {
        {"oscest", "bank", bank},
        {"oscest", "qnnumber", 41},
        {"oscest", "version", -1},
        {"oscest", "testno", 9},
        {"oscest", "testname", QStringLiteral("Finals")},
        {"oscest", "testqnno", 7},
        {"oscest", "subject", subject},
        {"oscest", "\"filter\"", filter},
        {"oscest", "cands", 11},
        {"oscest", "mean", 2.25},
        {"oscest", "stddev", 1.5},
        {"oscest", "passed", 3},
        {"oscest", "facility", 0.375},
        {"oscest", "corrcoeff", 0.625},
        {"oscest", "passmark", 4.5},
        {"osceitst", "bank", bank},
        {"osceitst", "qnnumber", 41},
        {"osceitst", "version", -1},
        {"osceitst", "testno", 9},
        {"osceitst", "itemnumber", 2},
        {"osceitst", "subject", subject},
        {"osceitst", "\"filter\"", filter},
        {"osceitst", "cands", 12},
        {"osceitst", "passed", 5},
        {"osceitst", "mean", 1.75},
        {"osceitst", "stddev", 0.5},
        {"osceitst", "facility", 0.125},
        {"osceitst", "corrcoeff", -0.25},
        {"osceitst", "sheetno", 1},
        {"oscerespst", "bank", bank},
        {"oscerespst", "qnnumber", 41},
        {"oscerespst", "version", -1},
        {"oscerespst", "testno", 9},
        {"oscerespst", "itemnumber", 2},
        {"oscerespst", "respnumber", 3},
        {"oscerespst", "subject", subject},
        {"oscerespst", "\"filter\"", filter},
        {"oscerespst", "cands", 13},
        {"oscerespst", "passed", 6},
        {"oscerespst", "mean", 0.75},
        {"oscerespst", "stddev", 0.875},
        {"oscerespst", "facility", 0.0625},
        {"oscerespst", "corrcoeff", -0.5},
        {"oscerespst", "sheetno", 1},
    };
    for (const TStored& row : stored) {
        // No WHERE is needed, as each of the three tables holds exactly one row in this test.
        const QVariant value =
            Scalar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(row.Column), QLatin1String(row.Table)));
        if (row.Value.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(value.toDouble(), row.Value.toDouble()) << row.Table << '.' << row.Column;
        } else {
            // Integers are compared as text too, so 41 matches "41". Trimming ignores blanks
            // around a stored string.
            EXPECT_EQ(value.toString().trimmed(), row.Value.toString()) << row.Table << '.' << row.Column;
        }
    }

    // Read back into a fresh record, and copied from it, every figure returns to its own member.
    TtwQuery rows;
    rows.SQL() << QStringLiteral("SELECT * FROM oscest");
    rows.Open();
    TOSCEQnStats loaded(QString(), &rows);
    // No find is needed: after Open the query stands on its first row, which is the only one.
    ASSERT_TRUE(loaded.PartialLoadFromFile(999));
    loaded.SetTable(nullptr);
    // The test date is missing from the column list above, so it is checked here after the round
    // trip.
    EXPECT_EQ(loaded.fTestDate, question.fTestDate);
    EXPECT_TRUE(loaded.Compare(&question));
    TOSCEQnStats copy(QString(), nullptr);
    copy.Assign(loaded);
    EXPECT_TRUE(copy.Compare(&question));
}

TEST_P(BankStatsRecords, ASecondSaveReplacesTheOldItemRows)
{
    auto question = Question();
    Save(*question);
    question->fItems.clear();
    // The new item is number 1 again but on sheet 2, so that the rows of the old item 1 on sheet 1
    // can be told from it.
    question->fItems.push_back(Item(2, 1, 1));
    // A changed figure of the question itself must reach the existing row through Edit.
    question->fMean = 3;
    Save(*question);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscest")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osceitst")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT sheetno FROM osceitst")).toInt(), 2);
    // Response rows are replaced item by item: the new item's are written, those of the items gone stay.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscerespst WHERE sheetno = 2")).toInt(), 1);
    // Response rows of item 1 on sheet 1 are still stored, so this holds only if responses are
    // matched by sheet as well as by item number.
    EXPECT_TRUE(Load()->Compare(question.get()));

    // No items: the old item rows are deleted all the same.
    question->fItems.clear();
    Save(*question);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osceitst")).toInt(), 0);
}

TEST_P(BankStatsRecords, EmptySubjectsAndFiltersMatchNull)
{
    const auto question = Question();
    Save(*question);
    // Each table gets a different mix of NULL and empty text: the question only the subject, the
    // items both columns, the responses only the filter.
    Exec(QStringLiteral("UPDATE oscest SET subject = NULL"));
    Exec(QStringLiteral("UPDATE osceitst SET subject = NULL, filter = NULL"));
    Exec(QStringLiteral("UPDATE oscerespst SET filter = NULL"));
    const auto loaded = Load();
    ASSERT_EQ(loaded->fItems.size(), 2u);
    // The responses are found too, although their filter is NULL and their subject is still empty
    // text.
    EXPECT_EQ(static_cast<const TOSCEItemStats&>(*loaded->fItems[0]).fResps.size(), 2u);
    // The rows stored with NULL are found and replaced, not doubled.
    Save(*question);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscest")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osceitst")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscerespst")).toInt(), 3);

    // A subset's rows are its own.
    question->fSubject = QStringLiteral("Cardiology");
    TtwQuery rows;
    rows.SQL() << QStringLiteral("SELECT * FROM oscest");
    rows.SetUpdateTable(QStringLiteral("oscest"));
    rows.Open();
    question->SetTable(&rows);
    // The stored row has no subject, and it must not be taken for the row of "Cardiology"; with an
    // empty subject the same row is found.
    EXPECT_FALSE(question->FindQnStats(QStringLiteral("GEN"), 41, -1, 9, question->fSubject, QString()));
    EXPECT_TRUE(question->FindQnStats(QStringLiteral("GEN"), 41, -1, 9, QString(), QString()));
    // Save attaches a query of its own. The local one is destroyed before the question, so no
    // pointer to it may remain.
    question->SetTable(nullptr);
    Save(*question);
    // The subset is added beside the whole group: two question rows, each with its two items, make
    // four item rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM oscest")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osceitst")).toInt(), 4);
}

TEST_P(BankStatsRecords, ATableWithoutPassMark)
{
    // The statistics table as it stood before the pass mark was added.
    const QString id = GetParam() == TSqlDialectKind::skSQLite ? QStringLiteral("INTEGER PRIMARY KEY")
                                                               : QStringLiteral("SERIAL PRIMARY KEY");
    Exec(QStringLiteral("CREATE TABLE oldst (id %1, bank VARCHAR(8), qnnumber INTEGER, version INTEGER, testno "
                        "INTEGER NOT NULL, testdate TIMESTAMP, testname VARCHAR(100), cands INTEGER, passed INTEGER, "
                        "mean FLOAT, facility FLOAT, stddev FLOAT, corrcoeff FLOAT, testqnno INTEGER, subject "
                        "VARCHAR(100), \"filter\" VARCHAR(100))")
             .arg(id));
    const auto question = Question();
    // Saving has to get by without the passmark column instead of failing on it.
    Save(*question, QStringLiteral("oldst"));
    const auto loaded = Load(QStringLiteral("oldst"));
    // A column that is not there reads as 0, not as an error.
    EXPECT_FLOAT_EQ(loaded->fPassMark, 0);
    // Set by hand because the table could not keep it, so that Compare judges the remaining
    // figures.
    loaded->fPassMark = question->fPassMark;
    EXPECT_TRUE(loaded->Compare(question.get()));
}

TEST_P(BankStatsRecords, CompareAndFind)
{
    const auto question = Question();
    // Comparing with nothing is a plain false.
    EXPECT_FALSE(question->Compare(nullptr));
    TOSCEQnStats copy(QString(), nullptr);
    copy.Assign(*question);
    EXPECT_TRUE(copy.Compare(question.get()));

    // One change to a copy of the question that Compare must notice, at the level of the question,
    // an item or a response.
    struct TChange
    {
        const char* Name;
        std::function<void(TOSCEQnStats&)> Change;
    };

    const TChange changes[] = {
        {"a NaN against a number", [](TOSCEQnStats& q) { q.fFacility = 0; }},
        {"a number against a NaN", [](TOSCEQnStats& q) { q.fStdDev = qQNaN(); }},
        {"the test name", [](TOSCEQnStats& q) { q.fTestName = QStringLiteral("Resit"); }},
        {"an item's mean", [](TOSCEQnStats& q) { static_cast<TOSCEItemStats&>(*q.fItems[1]).fMean = 9; }},
        {"a response's number",
         [](TOSCEQnStats& q) { static_cast<TOSCEItemStats&>(*q.fItems[0]).fResps[0]->fRespNo = 7; }},
        {"one item fewer", [](TOSCEQnStats& q) { q.fItems.pop_back(); }},
    };
    for (const TChange& change : changes) {
        TOSCEQnStats changed(QString(), nullptr);
        // The copy must own its items and responses. If they were shared, changing an item's mean
        // to 9 would change the original as well, and Compare would still find both equal.
        changed.Assign(*question);
        change.Change(changed);
        EXPECT_FALSE(changed.Compare(question.get())) << change.Name;
    }

    Save(*question);
    TtwQuery items;
    items.SQL() << QStringLiteral("SELECT * FROM osceitst");
    items.Open();
    TOSCEItemStats item(QStringLiteral("GEN"), &items);
    EXPECT_TRUE(item.FindItemStats(41, -1, 9, 2, QString(), QString()));
    // Finding only moves the query to the row, so the result is read from the query and not from
    // the item.
    EXPECT_EQ(items.FieldByName(QStringLiteral("itemnumber")).AsInteger(), 2);
    // Test 8 was never saved, so one part of the key that differs is enough for no match.
    EXPECT_FALSE(item.FindItemStats(41, -1, 8, 2, QString(), QString()));
    TtwQuery responses;
    responses.SQL() << QStringLiteral("SELECT * FROM oscerespst");
    responses.Open();
    TOSCERespStats response(&responses);
    EXPECT_TRUE(response.FindRespStats(41, -1, 9, 1, 1, 2, QString(), QString()));
    // Loads from the row that the find above has moved to, hence response 2 and not the first row.
    ASSERT_TRUE(response.LoadFromFile());
    EXPECT_EQ(response.fRespNo, 2);
    EXPECT_FALSE(response.FindRespStats(41, -1, 9, 2, 1, 2, QString(), QString()));
    // Without a table nothing is found, loaded or saved.
    TOSCERespStats none;
    EXPECT_FALSE(none.FindRespStats(41, -1, 9, 1, 1, 2, QString(), QString()));
    EXPECT_FALSE(none.LoadFromFile());
    // There is nothing to check afterwards: the call only has to return without a table to write
    // to.
    none.SaveToFile();
}

// Supplies the dialect that GetParam returns in the test of the older table.
VT_INSTANTIATE_DIALECT_TESTS(BankStatsRecords);
