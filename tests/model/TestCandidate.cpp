#include <gtest/gtest.h>

#include "model/Candidate.h"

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
    candidate.fExtraFields.Items(0)->fValue = QStringLiteral("F");
    EXPECT_EQ(fields.Items(0)->fValue, QString());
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

    TCandidate copy;
    copy.Assign(source);
    EXPECT_EQ(copy.fCandRef, 12);
    EXPECT_EQ(copy.fCandNo, QStringLiteral("A12"));
    EXPECT_EQ(copy.fCandName, QStringLiteral("Smith"));
    EXPECT_EQ(copy.fStartStn, -1);
    EXPECT_FALSE(copy.fPrinted);
    ASSERT_EQ(copy.fExtraFields.Count(), 2);
    EXPECT_EQ(copy.fExtraFields.Items(1)->fValue, QStringLiteral("3"));

    source.Clear();
    EXPECT_EQ(source.fCandRef, 0);
    EXPECT_EQ(source.fCandName, QString());
    EXPECT_EQ(source.fStartStn, 0);
    EXPECT_TRUE(source.fPrinted);
    EXPECT_EQ(source.fExtraFields.Items(1)->fValue, QString());
    EXPECT_EQ(source.fExtraFields.Items(1)->fName, QStringLiteral("Year"));
}
