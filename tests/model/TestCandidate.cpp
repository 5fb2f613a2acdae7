/*
 * Checks the candidate object and the candidate list without an SQL database: copying, clearing,
 * the text form, look-ups, and numbering from a legacy table. A candidate is built from a list of
 * extra fields, or from none, and the tests follow what becomes of those fields when the object is
 * copied or emptied. The last test writes a small Paradox file and opens it as the dataset.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/twTable.h"
#include "model/Candidate.h"
#include "model/CandidateList.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    void FillClientFields(TExtraFields& fields)
    {
        fields.AddField(QStringLiteral("Gender"));
        fields.AddField(QStringLiteral("Year"));
    }
} // namespace

TEST(Candidate, KeepsItsOwnCopyOfTheExtraFields)
{
    TExtraFields fields;
    FillClientFields(fields);
    TCandidate candidate(&fields);
    ASSERT_EQ(candidate.fExtraFields.Count(), 2);
    // Changing the candidate's value must leave the shared list as it was, or all candidates built
    // from it would show the same value.
    candidate.fExtraFields.Items(0)->fValue = QStringLiteral("F");
    EXPECT_EQ(fields.Items(0)->fValue, QString());
    // Compares pointers: the look-up ignores case and returns the field object itself, not a copy.
    EXPECT_EQ(candidate.fExtraFields.FieldByName(QStringLiteral("gender")), candidate.fExtraFields.Items(0));
}

TEST(Candidate, AssignCopiesAllButPrintedAndClearKeepsPrinted)
{
    TExtraFields fields;
    FillClientFields(fields);
    TCandidate source(&fields);
    source.fCandRef = 12;
    source.fCandNo = QStringLiteral("A12");
    source.fCandName = QStringLiteral("Smith");
    source.fStartStn = -1;
    source.fPrinted = true;
    source.fExtraFields.Items(1)->fValue = QStringLiteral("3");

    // Built without extra fields, so the two found after Assign must have come from the source.
    TCandidate copy;
    copy.Assign(source);
    EXPECT_EQ(copy.fCandRef, 12);
    EXPECT_EQ(copy.fCandNo, QStringLiteral("A12"));
    EXPECT_EQ(copy.fCandName, QStringLiteral("Smith"));
    EXPECT_EQ(copy.fStartStn, -1);
    EXPECT_FALSE(copy.fPrinted);
    ASSERT_EQ(copy.fExtraFields.Count(), 2);
    EXPECT_EQ(copy.fExtraFields.Items(1)->fValue, QStringLiteral("3"));

    // Clear empties the values but keeps the fields and their names, so the object can be used for
    // another person. The printed flag survives it as well.
    source.Clear();
    EXPECT_EQ(source.fCandRef, 0);
    EXPECT_EQ(source.fCandName, QString());
    EXPECT_EQ(source.fStartStn, 0);
    EXPECT_TRUE(source.fPrinted);
    EXPECT_EQ(source.fExtraFields.Items(1)->fValue, QString());
    EXPECT_EQ(source.fExtraFields.Items(1)->fName, QStringLiteral("Year"));
}

TEST(Candidate, WriteToStringLeavesOutWhatIsNotInUse)
{
    TExtraFields fields;
    fields.AddField(QStringLiteral("Gender"));
    const auto person = [&](TCandidate& c) {
        c.fExamNo = 12;
        c.fCandRef = 7;
        c.fCandNo = QStringLiteral("A1");
        c.fCandName = QStringLiteral("Ann Lee");
        c.fCentre = QStringLiteral("North");
        // A field holding exactly this mark is left out of the text altogether.
        c.fDate = c.fSession = c.fCircuit = QStringLiteral("(not used)");
    };
    TCandidate example(&fields);
    person(example);
    example.fStartStn = 3;
    example.fPrinted = true;
    example.fExtraFields.Items(0)->fValue = QStringLiteral("M");
    // The examination number is bare and the rest quoted. Date, session and circuit carry the mark
    // and vanish, so the start station 3 follows the centre directly, then the printed word and
    // the extra field's value.
    EXPECT_EQ(example.WriteToString(), QStringLiteral("12,\"7\",\"A1\",\"Ann Lee\",\"North\",\"3\",\"printed\",\"M\""));

    TCandidate plain;
    person(plain);
    plain.fSession = QStringLiteral("AM");
    // A start station of -1 means not in use, so it is left out just like the marked texts.
    plain.fStartStn = -1;
    EXPECT_EQ(plain.WriteToString(), QStringLiteral("12,\"7\",\"A1\",\"Ann Lee\",\"North\",\"AM\""));

    TCandidate unbound;
    person(unbound);
    unbound.fCandRef = 0;
    unbound.fCentre = QString();
    // An empty centre is still written, as a pair of quotes: being empty is not the same as being
    // not in use.
    EXPECT_EQ(unbound.WriteToString(), QStringLiteral("12,\"0\",\"A1\",\"Ann Lee\",\"\"")) << "no table to number it";
    // The lock name joins the examination number and the reference, here 12 and 0.
    EXPECT_EQ(unbound.LockObject(), QStringLiteral("12_0"));
}

TEST(CandidateList, LookUpsByNameAndNumberIgnoreCase)
{
    TCandidateList list;

    // The first and third people share a number and, apart from case, a name, so the look-ups
    // below have to choose between two matches.
    const struct
    {
        int Ref;
        const char* No;
        const char* Name;
    } people[] = {{1, "A1", "Ann Lee"}, {2, "b2", "Bob Ray"}, {3, "A1", "ann lee"}};

    for (const auto& p : people) {
        auto c = std::make_unique<TCandidate>();
        c->fCandRef = p.Ref;
        c->fCandNo = QString::fromLatin1(p.No);
        c->fCandName = QString::fromLatin1(p.Name);
        // Copied out first because arguments are evaluated in no fixed order: read within the
        // call, the name could be fetched through a pointer already moved from.
        const QString name = c->fCandName;
        list.AddObject(name, std::move(c));
    }
    ASSERT_NE(list.FindByNo(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(list.FindByNo(QStringLiteral("a1"))->fCandRef, 1) << "the first match";
    EXPECT_EQ(list.FindByNo(QStringLiteral("B2"))->fCandRef, 2);
    EXPECT_EQ(list.FindByName(QStringLiteral("ANN LEE"))->fCandRef, 1);
    EXPECT_EQ(list.FindByRef(3)->fCandName, QStringLiteral("ann lee"));
    EXPECT_EQ(list.FindByRef(4), nullptr);
    // Part of a name is not enough; the whole has to match.
    EXPECT_EQ(list.FindByName(QStringLiteral("Ann")), nullptr);
}

// A legacy Paradox table of candidates is read only and has no SQL connection: the next reference comes from its
// rows, and it is never marked printed.
TEST(Candidate, LegacyTableNumbersFromItsRowsAndIsNotMarkedPrinted)
{
    // Declared before the table, so the directory is removed after the table is gone.
    QTemporaryDir dir;
    TestSupport::WriteParadoxTable(dir.filePath(QStringLiteral("CANDS.DB")),
                                   {{QStringLiteral("ExamNo"), TParadoxFieldType::pftLong, 0},
                                    {QStringLiteral("CandRef"), TParadoxFieldType::pftLong, 0},
                                    {QStringLiteral("CandName"), TParadoxFieldType::pftAlpha, 40}},
                                   {{5, 41, QStringLiteral("Ann")}, {5, 7, QStringLiteral("Zoe")}});
    TtwTable table {dtBDE};
    table.SetDatabaseName(dir.path());
    table.SetTableName(QStringLiteral("cands"));
    table.Open();

    TCandidate candidate;
    candidate.fExamNo = 5;
    candidate.fCandRef = 7;
    // The largest reference is 41, giving 42; counting on from the last row would give 7 + 1 = 8.
    EXPECT_EQ(candidate.GetNextCandRef(&table), 42);
    EXPECT_EQ(candidate.DatabaseType(), dtParadox);
    // Reference 7 does exist in examination 5, so the refusal comes from the kind of table and not
    // from a missing row.
    EXPECT_FALSE(candidate.MarkAsPrinted(&table));
    EXPECT_FALSE(candidate.fPrinted);
}
