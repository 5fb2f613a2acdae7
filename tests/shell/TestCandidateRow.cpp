/*
 * Edits one candidate through TCandidateRow on a live table and checks both the table's state and
 * what reaches the database. The fixture inserts a row by SQL and opens the table, which the tests
 * then share between TCandidateRow and TCandidate. A change first sits in the table's edit or
 * insert buffer; Post stores it and Cancel drops it, so stored values are read back with separate
 * SQL. The check of extra field values needs no table and runs as a plain test.
 */
#include <gtest/gtest.h>

#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "shell/CandidateRow.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // The stored candidate has a value in each column the first test switches off, while examday
    // already holds the mark "(not used)". A mark read from the database can so be told from one
    // that the row has just written.
    class CandidateRow : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            // The order counts: extra values are passed as a plain list and matched by position,
            // Gender first and Year second.
            FFields.AddField(QStringLiteral("Gender"));
            FFields.AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
            Exec(
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                               "circuit, startstn) VALUES (5, 1, 'A1', 'Ann', 'North', '(not used)', 'AM', 'Red', 2)"));
            // Opened after the insert, so that the candidate is among the table's rows. The 5
            // matches the examno of that row.
            FTable = std::make_unique<TtwExamTable>(5);
            FTable->SetTableName(QStringLiteral("cands"));
            FTable->Open();
        }

        void TearDown() override
        {
            // The table goes before the base fixture tears down the database under it.
            FTable.reset();
            TModelDatabaseTest::TearDown();
        }

        // TCandidate is given a pointer to these fields, so they have to outlive the candidates
        // that the tests create.
        TExtraFields FFields;
        std::unique_ptr<TtwExamTable> FTable;
    };
} // namespace

TEST_P(CandidateRow, UnusingWritesTheMarkAtOnceAndUsingAgainEmptiesTheField)
{
    TCandidateRow row(FTable.get());
    for (const auto field : {TCandidateRow::cfName,
                             TCandidateRow::cfCentre,
                             TCandidateRow::cfSession,
                             TCandidateRow::cfCircuit,
                             TCandidateRow::cfStartStation}) {
        SCOPED_TRACE(TCandidateRow::ColumnName(field).toStdString());
        ASSERT_TRUE(row.Used(field));
        row.SetUsed(field, false);
        // SetUsed puts the browsing table into edit state by itself; the test never calls Edit.
        EXPECT_EQ(FTable->State(), dsEdit);
        EXPECT_FALSE(row.Used(field));
        // The start station is marked with the number -1, the other columns with text: centre goes
        // from "North" to "(not used)", startstn from 2 to -1.
        EXPECT_EQ(FTable->FieldByName(TCandidateRow::ColumnName(field)).AsString(),
                  field == TCandidateRow::cfStartStation ? QStringLiteral("-1") : QStringLiteral("(not used)"));
        row.SetUsed(field, true);
        EXPECT_TRUE(row.Used(field));
        // The former value does not come back. All five columns are therefore null after the loop,
        // which the list of missing fields below relies on.
        EXPECT_TRUE(FTable->FieldByName(TCandidateRow::ColumnName(field)).IsNull());
    }
    EXPECT_FALSE(row.Used(TCandidateRow::cfExamDay)) << "the row's own mark";
    // An unused field does not count as missing, so the exam day is absent here, and the number
    // still holds "A1".
    EXPECT_EQ(row.MissingFields(),
              (QList<TCandidateRow::TField> {TCandidateRow::cfName,
                                             TCandidateRow::cfCentre,
                                             TCandidateRow::cfSession,
                                             TCandidateRow::cfCircuit,
                                             TCandidateRow::cfStartStation}));
    // Three changes to the five missing fields: the number joins them, the name leaves as unused
    // and the start station leaves with a value, which makes four.
    row.SetText(TCandidateRow::cfNumber, QString());
    row.SetUsed(TCandidateRow::cfName, false);
    row.SetStartStation(3);
    EXPECT_EQ(
        row.MissingFields(),
        (QList<TCandidateRow::TField> {
            TCandidateRow::cfNumber, TCandidateRow::cfCentre, TCandidateRow::cfSession, TCandidateRow::cfCircuit}))
        << "the number first, unused fields never";
    // Nothing was posted, so cancelling must leave the stored name untouched.
    row.Cancel();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candref = 1")).toString(), QStringLiteral("Ann"));
}

TEST_P(CandidateRow, PostingANewRowStoresItsValuesAndExtraFields)
{
    TCandidate candidate(&FFields);
    // Leaves the table on a new, unposted record; the row built on the table afterwards finds
    // itself inserting.
    candidate.CreateNew(FTable.get(), 5);
    TCandidateRow row(FTable.get());
    EXPECT_TRUE(row.Inserting());
    // One above the stored candidate's reference 1, and known before the row is posted.
    EXPECT_EQ(row.Reference(), QStringLiteral("2"));
    EXPECT_FALSE(row.Used(TCandidateRow::cfExamDay)) << "the pattern row's mark is kept";
    row.SetText(TCandidateRow::cfNumber, QStringLiteral("B7"));
    row.SetText(TCandidateRow::cfName, QStringLiteral("Bob"));
    row.SetStartStation(1);
    // The list follows the order of FFields: "M" goes to Gender and "1999" to Year.
    row.Post(candidate, {QStringLiteral("M"), QStringLiteral("1999")});
    EXPECT_EQ(FTable->State(), dsBrowse);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT candname FROM cands WHERE candno = 'B7'")).toString(),
              QStringLiteral("Bob"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT startstn FROM cands WHERE candno = 'B7'")).toInt(), 1);
    const QString extra = Scalar(QStringLiteral("SELECT extrafields FROM cands WHERE candno = 'B7'")).toString();
    EXPECT_TRUE(extra.contains(QStringLiteral("Gender=M"))) << extra.toStdString();
    EXPECT_TRUE(extra.contains(QStringLiteral("Year=1999"))) << extra.toStdString();
    EXPECT_EQ(candidate.fCandRef, 2);
}

TEST_P(CandidateRow, CancellingAnAppendedRowLeavesNoRow)
{
    TCandidate candidate(&FFields);
    candidate.CreateNew(FTable.get(), 5);
    TCandidateRow row(FTable.get());
    row.SetText(TCandidateRow::cfNumber, QStringLiteral("B7"));
    // Cancelling an insertion removes the whole record, not just its values: the table and the
    // database both still count one.
    row.Cancel();
    EXPECT_EQ(FTable->State(), dsBrowse);
    EXPECT_EQ(FTable->RecordCount(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
}

// The result is the offending text itself, or nothing if all values pass. "12a" is fine for the
// text field Gender but not for Year, a sign or a leading blank is refused, and an empty value
// passes.
TEST(CandidateRowExtraFields, OnlyAWholeNumberOrNothingPassesForAnIntegerField)
{
    TExtraFields fields;
    fields.AddField(QStringLiteral("Gender"));
    fields.AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;

    const struct
    {
        QStringList Values;
        std::optional<QString> Invalid;
    } cases[] = {
        {{QStringLiteral("12a"), QStringLiteral("12")}, std::nullopt},
        {{QStringLiteral("F"), QStringLiteral("12a")}, QStringLiteral("12a")},
        {{QStringLiteral("F"), QStringLiteral(" 12")}, QStringLiteral(" 12")},
        {{QStringLiteral("F"), QStringLiteral("-3")}, QStringLiteral("-3")},
        {{QStringLiteral("F"), QString()}, std::nullopt},
        {{QStringLiteral("F"), QStringLiteral("1999")}, std::nullopt},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Values.join(u'|').toStdString());
        EXPECT_EQ(TCandidateRow::InvalidExtraValue(fields, c.Values), c.Invalid);
    }
}

VT_INSTANTIATE_DIALECT_TESTS(CandidateRow);
