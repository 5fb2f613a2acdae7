/*
 * Checks whose scoring a client definition supports, judged from its two sheet flags. One
 * parameterized test sets the flags on a fresh TClientDef for each of the four combinations and
 * compares the answers with those in the case.
 */
#include <gtest/gtest.h>

#include "model/ClientDef.h"

struct SupportsScoringCase
{
    const char* name;
    bool examinerSheet;
    bool rolePlayerSheet;
    // True only when both sheet flags are false: either sheet takes the candidate's scoring away.
    bool candidate;
    bool examiner;
    bool rolePlayer;
};

// Names the case in test listings.
void PrintTo(const SupportsScoringCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClientDefSupportsScoring : public testing::TestWithParam<SupportsScoringCase>
{
};

TEST_P(ClientDefSupportsScoring, ScoresTheSheetsTheClientHas)
{
    const SupportsScoringCase& c = GetParam();
    TClientDef client;
    client.fExaminerSheet = c.examinerSheet;
    client.fRolePlayerSheet = c.rolePlayerSheet;
    EXPECT_EQ(client.SupportsScoring(ptCandidate), c.candidate);
    EXPECT_EQ(client.SupportsScoring(ptExaminer), c.examiner);
    EXPECT_EQ(client.SupportsScoring(ptRolePlayer), c.rolePlayer);
    // These two answers do not depend on the flags, so they are fixed here and not part of the
    // case.
    EXPECT_FALSE(client.SupportsScoring(ptTotal));
    EXPECT_FALSE(client.SupportsScoring(ptAll));
}

// The lambda's result becomes part of the test name, so case names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sheets,
                         ClientDefSupportsScoring,
                         testing::Values(SupportsScoringCase {"candidateOnly", false, false, true, false, false},
                                         SupportsScoringCase {"examiner", true, false, false, true, false},
                                         SupportsScoringCase {"rolePlayer", false, true, false, false, true},
                                         SupportsScoringCase {"both", true, true, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
