#include <gtest/gtest.h>

#include "model/Candidate.h"

namespace
{
    TExtraFields ClientFields()
    {
        TExtraFields fields;
        fields.Add(QStringLiteral("Gender"));
        fields.Add(QStringLiteral("Year"));
        return fields;
    }
} // namespace

TEST(Candidate, KeepsItsOwnCopyOfTheExtraFields)
{
    TExtraFields fields = ClientFields();
    TCandidate candidate(&fields);
    ASSERT_EQ(candidate.fExtraFields.Count(), 2);
    candidate.fExtraFields[0].fValue = QStringLiteral("F");
    EXPECT_EQ(fields[0].fValue, QString());
    EXPECT_EQ(candidate.fExtraFields.FieldByName(QStringLiteral("gender")), &candidate.fExtraFields[0]);
}

TEST(Candidate, AssignCopiesAllButPrintedAndClearKeepsPrinted)
{
    TExtraFields fields = ClientFields();
    TCandidate source(&fields);
    source.fCandRef = 12;
    source.fCandNo = QStringLiteral("A12");
    source.fCandName = QStringLiteral("Smith");
    source.fStartStn = -1;
    source.fPrinted = true;
    source.fExtraFields[1].fValue = QStringLiteral("3");

    TCandidate copy;
    copy.Assign(source);
    EXPECT_EQ(copy.fCandRef, 12);
    EXPECT_EQ(copy.fCandNo, QStringLiteral("A12"));
    EXPECT_EQ(copy.fCandName, QStringLiteral("Smith"));
    EXPECT_EQ(copy.fStartStn, -1);
    EXPECT_FALSE(copy.fPrinted);
    ASSERT_EQ(copy.fExtraFields.Count(), 2);
    EXPECT_EQ(copy.fExtraFields[1].fValue, QStringLiteral("3"));

    source.Clear();
    EXPECT_EQ(source.fCandRef, 0);
    EXPECT_EQ(source.fCandName, QString());
    EXPECT_EQ(source.fStartStn, 0);
    EXPECT_TRUE(source.fPrinted);
    EXPECT_EQ(source.fExtraFields[1].fValue, QString());
    EXPECT_EQ(source.fExtraFields[1].fName, QStringLiteral("Year"));
}
