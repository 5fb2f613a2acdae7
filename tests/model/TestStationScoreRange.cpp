/*
 * Checks the lowest and highest scores and grades that a station can give, without a database.
 * FillRangeStation sets up small score lists with different limits for each person type, so a
 * wrong sum points to the response that was wrongly counted or left out. Which sheets count is
 * decided by flags in the examination's client definition, and the tests switch these on step by
 * step.
 */
#include <gtest/gtest.h>

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/StationScoreFigures.h"

namespace
{
    // Returns the response it was given, so a caller can go on to set a further field, as is done
    // for the disabled special.
    TCustomOSCEResponse& AddRangeResponse(TCustomOSCEResponse& response, const char* scores, TResponseType kind)
    {
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
        response.fKind = kind;
        return response;
    }

    // Candidate: one item (0..4) with a grade response (1..3); a special (0..2) and a disabled special
    // (0..6). Examiner: one item (0..10), a grade special (2..6). Role player: one item (1..3).
    void FillRangeStation(TOSCEStation& station)
    {
        TCustomOSCEItem& candidateItem = station.AddItem(ptCandidate);
        AddRangeResponse(candidateItem.AddResponse(), "0,4", rtNormal);
        AddRangeResponse(candidateItem.AddResponse(), "1,2,3", rtGrade);
        AddRangeResponse(station.AddSpecial(ptCandidate), "0,2", rtSpecial);
        AddRangeResponse(station.AddSpecial(ptCandidate), "0,6", rtSpecial).fScoring = orsDisabled;
        AddRangeResponse(station.AddItem(ptExaminer).AddResponse(), "0,10", rtNormal);
        AddRangeResponse(station.AddSpecial(ptExaminer), "2,4,6", rtGrade);
        AddRangeResponse(station.AddItem(ptRolePlayer).AddResponse(), "1,3", rtNormal);
    }
} // namespace

TEST(StationScoreRange, PersonFiguresCountDisabledSpecialsButNotGradeSpecials)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    FillRangeStation(station);
    // The item gives 4 and the specials 2 and 6, the latter although it is disabled. The grade
    // response's 3 is left out.
    EXPECT_FLOAT_EQ(PersonHighScore(station, ptCandidate), 4 + 2 + 6);
    EXPECT_FLOAT_EQ(PersonLowScore(station, ptCandidate), 0);
    EXPECT_FLOAT_EQ(PersonHighScore(station, ptExaminer), 10);
    EXPECT_FLOAT_EQ(PersonLowScore(station, ptRolePlayer), 1);
    EXPECT_FLOAT_EQ(PersonHighScore(station, ptTotal), 0);
    // Only grades within items count for HasGrade: the candidate has one there, while the
    // examiner's is a special.
    EXPECT_TRUE(HasGrade(station, ptCandidate));
    EXPECT_FALSE(HasGrade(station, ptExaminer));
}

TEST(StationScoreRange, SheetsFollowTheClientDefinition)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    FillRangeStation(station);
    // With neither flag set the candidate's 12 counts alone. The examiner's sheet then replaces it
    // with 10, and the role player's adds 3 to make 13; the lowest is 0 + 1. The flags stay on, so
    // the order of the steps matters.
    EXPECT_FLOAT_EQ(StationHighestScore(station), 12);
    osce.fClientDef->fExaminerSheet = true;
    EXPECT_FLOAT_EQ(StationHighestScore(station), 10);
    osce.fClientDef->fRolePlayerSheet = true;
    EXPECT_FLOAT_EQ(StationHighestScore(station), 13);
    EXPECT_FLOAT_EQ(StationLowestScore(station), 1);
}

TEST(StationScoreRange, GradesSelectPersonItemAndResponse)
{
    TOSCE osce(nullptr);
    TOSCEStation station(&osce);
    FillRangeStation(station);
    // The last two arguments choose item and response. Item -2 takes items and specials together,
    // -1 the specials only, and response -1 takes them all. A response that is not a grade gives
    // 0.
    EXPECT_FLOAT_EQ(PersonHighGrade(station, ptAll, -2, -1), 3 + 6);
    EXPECT_FLOAT_EQ(PersonLowGrade(station, ptAll, -2, -1), 1 + 2);
    EXPECT_FLOAT_EQ(PersonHighGrade(station, ptExaminer, -1, -1), 6);
    EXPECT_FLOAT_EQ(PersonHighGrade(station, ptCandidate, 0, 1), 3);
    EXPECT_FLOAT_EQ(PersonHighGrade(station, ptCandidate, 0, 0), 0);
    EXPECT_FLOAT_EQ(PersonHighGrade(station, ptTotal, -2, -1), 0);
    EXPECT_FLOAT_EQ(HighestGrade(station, 0, 1), 3);
    osce.fClientDef->fExaminerSheet = true;
    EXPECT_FLOAT_EQ(HighestGrade(station, -1, 0), 6);
    EXPECT_FLOAT_EQ(LowestGrade(station, -1, 0), 2);
}
