/*
 * Checks how a station works out its marks and texts from its own values, its items and the
 * examination it belongs to. A station value of NaN means that nothing of its own is set, so
 * reading falls back to the examination's default, and the setters turn certain values back into
 * NaN. AddScoringItem builds the items whose highest scores feed the maxima, and the StationMarks
 * fixture ties one station to one examination. The later tests build their own pair to cover
 * objectives, the creation of a station, lookups and numbering.
 */
#include <limits>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "foundation/Clock.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationScoreFigures.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Stands for "no own value" in the case table. NaN is unequal even to itself, so results are
    // tested with qIsNaN instead of a comparison.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

    void AddScoringItem(TOSCEStation& station, TPersonType person, const char* scores, int topic = 0)
    {
        TCustomOSCEItem& item = station.AddItem(person);
        item.CreateItem(item.fItemNo);
        // Set after CreateItem, so that its initialisation cannot overwrite the topic.
        item.fTopic = topic;
        TCustomOSCEResponse& response = item.AddResponse();
        // The scores are a comma-separated list, so "0,4" gives the entries 0 and 4 and the item
        // counts for at most 4.
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
    }

    // Candidate items of 4 and 6, an examiner item of 8, a role-player item of 3.
    class StationMarks : public testing::Test
    {
    protected:
        StationMarks()
        {
            AddScoringItem(FStation, ptCandidate, "0,4");
            AddScoringItem(FStation, ptCandidate, "0,6");
            AddScoringItem(FStation, ptExaminer, "0,8");
            AddScoringItem(FStation, ptRolePlayer, "0,3");
        }

        void Sheets(bool examiner, bool rolePlayer)
        {
            // The station has no sheet flags of its own here; they are set on the examination it
            // points to, and so affect the next call of MaxScore.
            FOSCE.fClientDef->fExaminerSheet = examiner;
            FOSCE.fClientDef->fRolePlayerSheet = rolePlayer;
        }

        // Must stay declared before FStation, which is constructed with its address; members are
        // destroyed in reverse order, so the examination also outlives the station.
        TOSCE FOSCE {nullptr};
        TOSCEStation FStation {&FOSCE};
    };

    struct MaxScoreCase
    {
        // Becomes part of the test's name, so it has to be unique and made of letters, digits or
        // underscores.
        const char* Name;
        bool ExaminerSheet;
        bool RolePlayerSheet;
        // The station's own maximum; both NaN and 0 mean that it has none.
        float Own;
        // The examination's default for stations; with NaN or 0 the highest reachable score
        // applies.
        float ExamDefault;
        float Expected;
    };

    // Adds the parameter to the fixture in a separate class, so that the plain TEST_F cases can go
    // on using StationMarks without one.
    class StationMaxScore : public StationMarks, public testing::WithParamInterface<MaxScoreCase>
    {
    };
} // namespace

TEST_P(StationMaxScore, OwnOrDefaultCappedByTheHighestScore)
{
    const MaxScoreCase& row = GetParam();
    Sheets(row.ExaminerSheet, row.RolePlayerSheet);
    // Both values go straight into the fields. SetMaxScore would turn an own 0 into NaN, and the
    // row ownZeroTakesDefault needs a real 0.
    FOSCE.fStnMaxScore = row.ExamDefault;
    FStation.StationDetail().ScoreDetail().fMaxScore = row.Own;
    EXPECT_FLOAT_EQ(FStation.MaxScore(), row.Expected);
}

// The highest score is 4 + 6 = 10 from the candidate items, 8 once the examiner sheet replaces
// them, and 8 + 3 = 11 with the role-player sheet as well. The own value goes before the default,
// and the result is capped: a default of 20 gives 10, a default of 5 stays 5, an own 7 beats the
// default 20, and an own 12 is cut to 10.
INSTANTIATE_TEST_SUITE_P(Station,
                         StationMaxScore,
                         testing::Values(MaxScoreCase {"candidateSheetDefault", false, false, NaN, 0, 10},
                                         MaxScoreCase {"examinerSheetReplaces", true, false, NaN, 0, 8},
                                         MaxScoreCase {"rolePlayerSheetAdds", true, true, NaN, 0, 11},
                                         MaxScoreCase {"examDefaultCapped", false, false, NaN, 20, 10},
                                         MaxScoreCase {"examDefaultBelow", false, false, NaN, 5, 5},
                                         MaxScoreCase {"examDefaultNaN", false, false, NaN, NaN, 10},
                                         MaxScoreCase {"ownBelow", false, false, 7, 20, 7},
                                         MaxScoreCase {"ownAboveHighest", false, false, 12, 0, 10},
                                         MaxScoreCase {"ownZeroTakesDefault", true, false, 0, 0, 8}),
                         [](const testing::TestParamInfo<MaxScoreCase>& info) { return std::string(info.param.Name); });

TEST_F(StationMarks, MaxScoreStoresOnlyAValueOtherThanTheDefault)
{
    // Returns the raw field instead of MaxScore(), which would hide whether a value was stored or
    // worked out.
    const auto stored = [this](float value) {
        FStation.SetMaxScore(value);
        return FStation.StationDetail().ScoreDetail().fMaxScore;
    };
    EXPECT_TRUE(qIsNaN(stored(10))) << "the default maximum";
    // Zero, negative numbers and NaN all clear the own maximum.
    EXPECT_TRUE(qIsNaN(stored(0)));
    EXPECT_TRUE(qIsNaN(stored(-3)));
    EXPECT_TRUE(qIsNaN(stored(qQNaN())));
    // Kept as given although the items reach only 10; the cap is applied when MaxScore reads the
    // value, not when it is stored.
    EXPECT_FLOAT_EQ(stored(12), 12);
    EXPECT_FLOAT_EQ(stored(7), 7);
}

TEST_F(StationMarks, PersonMaximumCountsOwnItemMaxima)
{
    // Gives the second candidate item a maximum of its own, so it counts 9 in place of the 6 from
    // its score list.
    FStation.fItems[ptCandidate][1].SetMaxScore(9);
    EXPECT_FLOAT_EQ(PersonMaxScore(FStation, ptCandidate), 4 + 9);
    // The total is not summed up over the persons; it yields 0.
    EXPECT_FLOAT_EQ(PersonMaxScore(FStation, ptTotal), 0);
    // An item made after the station's item default was set counts the default.
    FStation.ScoreDetail().fQnMaxScore = 5;
    // Its score list reaches only 1, yet it counts 5. The first item still counts 4, so the
    // default does not touch items that already exist.
    AddScoringItem(FStation, ptCandidate, "0,1");
    EXPECT_FLOAT_EQ(PersonMaxScore(FStation, ptCandidate), 4 + 9 + 5);
}

// Every caller assigns NaN first and then the value, so that only a value equal to the examination's default
// is stored as inherit.
TEST_F(StationMarks, MarksInheritTheExaminationsStationDefaults)
{
    // Holds member pointers, so that one loop body can run the same steps on four marks that
    // differ only in their fields and accessors.
    struct TMark
    {
        const char* Name;
        float TOSCE::*ExamDefault;
        float (TOSCEStation::*Read)() const;
        void (TOSCEStation::*Write)(float);
        // Applied to the station's ScoreDetail(), which shows the stored value before any fallback
        // to the examination.
        float TOSCEScoreValues::*Own;
    };

    const std::array<TMark, 4> marks {TMark {"pass",
                                             &TOSCE::fStnPassMark,
                                             &TOSCEStation::PassMark,
                                             &TOSCEStation::SetPassMark,
                                             &TOSCEScoreValues::fPassMark},
                                      TMark {"bonus",
                                             &TOSCE::fStnBonusScore,
                                             &TOSCEStation::BonusMarks,
                                             &TOSCEStation::SetBonusMarks,
                                             &TOSCEScoreValues::fBonusMarks},
                                      TMark {"predicted",
                                             &TOSCE::fStnPredictedMark,
                                             &TOSCEStation::PredictedMark,
                                             &TOSCEStation::SetPredictedMark,
                                             &TOSCEScoreValues::fPredictedMark},
                                      TMark {"weighted",
                                             &TOSCE::fStnWeightedScore,
                                             &TOSCEStation::WeightedScore,
                                             &TOSCEStation::SetWeightedScore,
                                             &TOSCEScoreValues::fWeightedScore}};
    for (const TMark& mark : marks) {
        SCOPED_TRACE(mark.Name);
        FOSCE.*mark.ExamDefault = 7;
        // The inner parentheses are required, because a call binds more tightly than the .*
        // operator.
        const auto assign = [&](float value) { (FStation.*mark.Write)(value); };
        const auto own = [&] { return FStation.ScoreDetail().*mark.Own; };

        // Clears the own value, so reading gives the examination's 7.
        assign(qQNaN());
        EXPECT_FLOAT_EQ((FStation.*mark.Read)(), 7);
        assign(5);
        EXPECT_FLOAT_EQ(own(), 5);
        EXPECT_FLOAT_EQ((FStation.*mark.Read)(), 5);
        // The setter compares with the value in force, which is now the station's own 5. The
        // repeated 5 is therefore stored as NaN and the mark drops back to 7, which is why callers
        // assign NaN first.
        assign(5);
        EXPECT_TRUE(qIsNaN(own())) << "the value in force";
        EXPECT_FLOAT_EQ((FStation.*mark.Read)(), 7);
        // With the own value cleared, the value in force is the default 7, so assigning 7 leaves
        // the field at NaN.
        assign(qQNaN());
        assign(7);
        EXPECT_TRUE(qIsNaN(own())) << "the examination's default";
    }
}

TEST_F(StationMarks, CategoryNameTakesTheLastMatch)
{
    FOSCE.fCategories.AddTopic(1, QStringLiteral("Clinical"));
    FOSCE.fCategories.AddTopic(2, QStringLiteral("Communication"));
    // Number 2 is entered twice, and the later name is the one expected.
    FOSCE.fCategories.AddTopic(2, QStringLiteral("Communication skills"));
    // Numbers without an entry, such as -1 and 3, give an empty name.
    for (const auto& [category, name] :
         std::vector<std::pair<int, const char*>> {{1, "Clinical"}, {2, "Communication skills"}, {-1, ""}, {3, ""}}) {
        FStation.fCategory = category;
        EXPECT_EQ(FStation.CategoryName(), QLatin1String(name)) << category;
    }
}

TEST(StationObjectives, TopicsOfTheItemsInTopicOrder)
{
    TOSCE osce(nullptr);
    osce.fTopics.AddTopic(1, QStringLiteral("Anatomy"));
    osce.fTopics.AddTopic(2, QStringLiteral("Physiology"));
    osce.fTopics.AddTopic(3, QStringLiteral("Ethics, law"));
    osce.fTopics.AddTopic(4, QStringLiteral("Say \"no\""));
    osce.fTopics.AddTopic(5, QStringLiteral("Unused topic"));
    TOSCEStation station(&osce);
    // Topic 2 is used twice and ahead of topic 1, so the expected texts show that repeats are
    // merged and that the order follows the topics, not the items. Topic 5 has no item and must
    // not appear.
    AddScoringItem(station, ptCandidate, "0,1", 2);
    AddScoringItem(station, ptCandidate, "0,1", 2);
    AddScoringItem(station, ptCandidate, "0,1", 1);
    AddScoringItem(station, ptExaminer, "0,1", 3);
    AddScoringItem(station, ptRolePlayer, "0,1", 4);

    struct TCase
    {
        TPersonTypes Types;
        // The number of letters kept of each topic name; 0 or a negative number keeps the whole
        // name.
        int Letters;
        const char* Expected;
    };

    // A name containing a comma or a quote is put in quotes, with inner quotes doubled. Shortening
    // happens first: "Ethics, law" cut to 6 letters is "Ethics", which has no comma left and so
    // stays unquoted.
    const std::vector<TCase> cases {
        {{ptCandidate}, 3, "Ana,Phy"},
        {{ptCandidate}, 0, "Anatomy,Physiology"},
        {{ptCandidate, ptExaminer}, 0, "Anatomy,Physiology,\"Ethics, law\""},
        {{ptExaminer}, 6, "Ethics"},
        {{ptRolePlayer}, -1, "\"Say \"\"no\"\"\""},
        {{ptTotal}, 0, ""},
    };
    for (const TCase& row : cases) {
        EXPECT_EQ(station.GetItemObjectives(row.Types, row.Letters), QLatin1String(row.Expected)) << row.Expected;
    }
}

TEST(StationCreate, NewStationTakesTheExaminationsSettings)
{
    // Declared before globals, so the temporary home is in place when globals is constructed and
    // is still there when it is destroyed.
    TestSupport::TTempHome home;
    TGlobals globals;
    globals.ExamSettings().StationLabel = QStringLiteral("Post");
    globals.User().fUserName = QStringLiteral("ann");
    // A fixed time in mid-afternoon, so that the midnight expected below shows that only the date
    // is kept.
    TClock::SetSource([] { return QDateTime(QDate(2026, 3, 4), QTime(15, 30)); });
    TOSCE osce(&globals);
    // Numbering moves down one level: the examination's question style becomes the station's item
    // style, and its item style becomes the station's response style. Four different values make a
    // swap visible.
    osce.fQnNumbering = nsRomanUpper;
    osce.fQnSeparator = QStringLiteral(":");
    osce.fItemNumbering = nsLowerCase;
    osce.fItemSeparator = QStringLiteral(")");
    osce.fQuestionDuration = 8;
    osce.fStnPassMarkUsesGrade = true;
    osce.BorderDetail().fHeaderBorder = TBorder {bsTop};
    // A reference into the examination, so the settings below reach osce itself and have to be
    // made before the station is created from it.
    TOSCEScoreDetail& scores = osce.ScoreDetail();
    scores.fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
    scores.fGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass")};
    scores.fResponseScore = {QStringLiteral("0"), QStringLiteral("1")};
    scores.fImportanceText = {QStringLiteral("Core")};
    scores.fImportanceDefault = 1;
    // The grade scale prints on the first sheet only; the response scale with its scores.
    scores.SetPrintGrade(true);
    scores.SetGradeFirstOnly(true);
    scores.SetPrintRespScore(true);

    TOSCEStation station(&osce);
    // Already true after construction, before CreateQuestion has run.
    EXPECT_TRUE(station.ScoreDetail().fPassMarkUsesGrade);
    EXPECT_EQ(station.Header().fNumber, -1);
    station.CreateQuestion(osce, 0);
    // The clock source is static and would otherwise stay fixed for later tests in the same
    // process.
    TClock::SetSource({});

    EXPECT_EQ(station.Header().fTitle, QStringLiteral("New Post"));
    EXPECT_EQ(station.Header().fCreator, QStringLiteral("ann"));
    EXPECT_EQ(station.fItemNumbering, nsRomanUpper);
    EXPECT_EQ(station.fItemSeparator, QStringLiteral(":"));
    // The duration of 8 is converted by a factor of 60, giving 480.
    EXPECT_EQ(station.Header().fQnTime, 480);
    EXPECT_EQ(station.Header().fCreatedDate, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(station.StationDetail().fResponseNumbering, nsLowerCase);
    EXPECT_EQ(station.StationDetail().fResponseSeparator, QStringLiteral(")"));
    EXPECT_EQ(station.ScoreDetail().fGradeText, scores.fGradeText);
    EXPECT_EQ(station.ScoreDetail().fResponseScore, scores.fResponseScore);
    EXPECT_EQ(station.ScoreDetail().fImportanceText, scores.fImportanceText);
    EXPECT_EQ(station.BorderDetail().fHeaderBorder, TBorder {bsTop});
    // The maximum is not copied as a number; it stays NaN, so the station goes on following the
    // examination's default.
    EXPECT_TRUE(qIsNaN(station.StationDetail().ScoreDetail().fMaxScore));
    const TOSCEStationDetail& detail = station.StationDetail();
    EXPECT_TRUE(detail.ScoreDetail().PrintGrade());
    EXPECT_TRUE(detail.ScoreDetail().GradeFirstOnly());
    EXPECT_TRUE(detail.ScoreDetail().PrintRespScore());
    EXPECT_FALSE(detail.ScoreDetail().PrintStation());

    // A new response of the station takes its response scale, print mode and importance group.
    TOSCEResponse response;
    // A border other than the expected one, so that the check below proves Assign resets it to
    // bsDefault.
    response.fBorderStyle = TBorder {bsLeft};
    response.Assign(station);
    EXPECT_EQ(response.fScoreList, scores.fResponseScore);
    EXPECT_TRUE(response.fPrintScore);
    EXPECT_FALSE(response.fPrintText);
    EXPECT_EQ(response.fBorderStyle, TBorder {bsDefault});
    // Comes from fImportanceDefault, set to 1 on the examination and handed on through the
    // station.
    EXPECT_EQ(response.fImportance, 1);
}

TEST(StationLookups, FindLockAndNumbering)
{
    TOSCE osce(nullptr);
    osce.fExamNo = 21;
    TOSCEStation station(&osce);
    station.Header().fNumber = 7;
    // The lock name joins the examination number and the station number with an underscore.
    EXPECT_EQ(station.LockObject(), QStringLiteral("21_7"));
    AddScoringItem(station, ptExaminer, "0,1");
    AddScoringItem(station, ptExaminer, "0,1");
    // Find counts from 0, so 1 is the second item. Comparing addresses proves that it returns the
    // station's own item and not a copy; an index past the end or a person without items gives
    // null.
    EXPECT_EQ(station.Find(ptExaminer, 1), &station.fItems[ptExaminer][1]);
    EXPECT_EQ(station.Find(ptExaminer, 2), nullptr);
    EXPECT_EQ(station.Find(ptCandidate, 0), nullptr);
    station.fItemNumbering = nsUpperCase;
    station.StationDetail().fResponseNumbering = nsNumeric;
    // Unlike Find, the numbering counts from 1, so 2 becomes "B". Items follow the station's style
    // and responses the detail's, hence "2" for the same number.
    EXPECT_EQ(station.GetItemString(2), QStringLiteral("B"));
    EXPECT_EQ(station.GetResponseString(2), QStringLiteral("2"));
}
