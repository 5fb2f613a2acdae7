/*
 * Checks, mostly by tables of cases, how report headers and column choices follow from the
 * examination's settings. One table feeds score options, an axis and an examiner action to
 * ScoringHeaderLine() and compares the text. The other writes a single key to an ini file in
 * memory and compares the set of columns that ReadFieldOptions() makes of it. Labels are given
 * unusual words in both, because they are part of the header texts and of the ini keys themselves.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/MemIniFile.h"
#include "model/ExamSettings.h"
#include "reporting/FieldOptions.h"
#include "reporting/ReportHeaderText.h"

namespace
{
    struct THeaderCase
    {
        // Becomes the last part of the test's name, so it must be unique within the table and hold
        // only characters that GoogleTest accepts there, such as letters and digits.
        const char* Name;
        TScoreSelectionOptions Options;
        TScoreAxis Axis;
        // Goes to MultipleExaminers; when it is false the examiner part is left out whatever
        // Action says.
        bool Multiple;
        TMultipleAction Action;
        const char* Expected;
    };

    class ScoringHeader : public ::testing::TestWithParam<THeaderCase>
    {
    };

    // The two parts of the line can be asked for separately; with both, " - " joins them.
    const TScoreSelectionOptions Both {ssoShowScoreHeader, ssoShowExaminerHeader};
    const TScoreSelectionOptions ScoreOnly {ssoShowScoreHeader};
    const TScoreSelectionOptions ExaminerOnly {ssoShowExaminerHeader};
} // namespace

TEST_P(ScoringHeader, NamesTheAxisAndHowExaminersAreCombined)
{
    const THeaderCase& c = GetParam();
    TExamSettings settings;
    settings.ExaminerLabel = QStringLiteral("Assessor");
    settings.MultipleExaminers = c.Multiple;
    settings.ExaminerAction = c.Action;
    EXPECT_EQ(ScoringHeaderLine(c.Options, c.Axis, settings), QString::fromUtf8(c.Expected));
}

// The add case reads "Raw Score", the joining dash, then "Add Assessors' Scores". Adding and
// averaging use the plural "Assessors'", highest and lowest the singular "Assessor's". With saNone
// the whole line is empty, although the examiner part was asked for as well. An action without
// wording, maExaminerOnly, drops its part and the dash with it.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ScoringHeader,
    ::testing::Values(
        THeaderCase {"raw", ScoreOnly, saRaw, true, maAdd, "Raw Score"},
        THeaderCase {"percent", ScoreOnly, saPercent, false, maAdd, "Percentage Score"},
        THeaderCase {"capped", ScoreOnly, saCapped, false, maAdd, "Capped Score"},
        THeaderCase {"cappedPercent", ScoreOnly, saCappedPercent, false, maAdd, "Capped Percentage Score"},
        THeaderCase {"count", ScoreOnly, saCount, false, maAdd, "Passed Count"},
        THeaderCase {"none", Both, saNone, true, maAdd, ""},
        THeaderCase {"add", Both, saRaw, true, maAdd, "Raw Score - Add Assessors' Scores"},
        THeaderCase {"mean", Both, saPercent, true, maMean, "Percentage Score - Mean of Assessors' Scores"},
        THeaderCase {"highest", ExaminerOnly, saRaw, true, maHighest, "Highest Assessor's Score"},
        THeaderCase {"lowest", ExaminerOnly, saCapped, true, maLowest, "Lowest Assessor's Score"},
        THeaderCase {"oneExaminerAllowed", Both, saRaw, false, maMean, "Raw Score"},
        THeaderCase {"unnamedAction", Both, saRaw, true, maExaminerOnly, "Raw Score"},
        THeaderCase {"nothingAsked", TScoreSelectionOptions(), saRaw, true, maAdd, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The table's cases run under "Table/ScoringHeader", so this test is in a suite of its own, and a
// filter of "ScoringHeader.*" selects it without them.
TEST(ScoringHeader, TestStationsLineUsesTheLabels)
{
    TExamSettings settings;
    settings.MarkerLabel = QStringLiteral("Pilot");
    settings.StationLabel = QStringLiteral("Room");
    // The marker label comes first, then the station label with an "s" added: "Pilot" and "Room"
    // give "Pilot Rooms".
    EXPECT_EQ(TestStationsHeaderLine(settings), QStringLiteral("Pilot Rooms Included"));
}

namespace
{
    struct TFieldCase
    {
        const char* Name;
        // Written with the labels set in the test below, such as "Bay Scores" where the station
        // label is "Bay".
        const char* Key;
        // True for a list of examiners, false for a list of candidates; the same key can then mean
        // another column.
        bool Examiners;
        // Columns drawn from responses need this: "Option Scores" gives eoResponseScores when it
        // is true and nothing when it is false.
        bool RespsExist;
        TFieldOptions Expected;
    };

    class FieldOptionKeys : public ::testing::TestWithParam<TFieldCase>
    {
    };
} // namespace

// Each key alone, under labels that differ from the defaults, so that a key built from the wrong label reads
// nothing.
TEST_P(FieldOptionKeys, EachKeySetsItsColumnOnlyWhereItApplies)
{
    const TFieldCase& c = GetParam();
    TExamSettings labels;
    labels.CandLabel = QStringLiteral("Student");
    labels.StationLabel = QStringLiteral("Bay");
    labels.ExamLabel = QStringLiteral("Test");
    labels.ItemLabel = QStringLiteral("Option");
    labels.QuestionLabel = QStringLiteral("Task");
    labels.SessionLabel = QStringLiteral("Sitting");
    labels.CircuitLabel = QStringLiteral("Track");
    labels.TopicsLabel = QStringLiteral("Domain");
    TMemIniFile ini;
    ini.WriteBool(QStringLiteral("Results"), QString::fromUtf8(c.Key), true);
    // A key that would add eoCentre if sections were mixed up. The centre case expects that column
    // anyway, so the other cases are the ones that prove the section is respected.
    ini.WriteBool(QStringLiteral("Other Section"), QStringLiteral("Centre"), true);
    EXPECT_EQ(ReadFieldOptions(ini, QStringLiteral("Results"), c.Examiners, c.RespsExist, labels), c.Expected);
}

// In a list of examiners their own number and name take the candidate columns: "Examiner Number"
// gives eoCandNo there, but eoExaminerNo in a list of candidates. The station label alone, "Bay",
// sets eoStartStn for examiners, where candidates use "Start Bay". "Bay Grades" and "Overall Bay
// Grades" both lead to eoOverallStationGrades.
INSTANTIATE_TEST_SUITE_P(
    Table,
    FieldOptionKeys,
    ::testing::Values(
        TFieldCase {"examinerNumber", "Examiner Number", true, false, {eoCandNo}},
        TFieldCase {"examinerNumberOfCandidates", "Examiner Number", false, false, {eoExaminerNo}},
        TFieldCase {"examinerName", "Examiner Name", true, false, {eoCandName}},
        TFieldCase {"examinerNameOfCandidates", "Examiner Name", false, true, {}},
        TFieldCase {"examinerStation", "Bay", true, false, {eoStartStn}},
        TFieldCase {"candidateNumber", "Student Number", false, false, {eoCandNo}},
        TFieldCase {"candidateNumberOfExaminers", "Student Number", true, true, {}},
        TFieldCase {"candidateName", "Student Name", false, false, {eoCandName}},
        TFieldCase {"startStation", "Start Bay", false, false, {eoStartStn}},
        TFieldCase {"centre", "Centre", true, false, {eoCentre}},
        TFieldCase {"date", "Date", false, false, {eoDate}},
        TFieldCase {"session", "Sitting", false, false, {eoSession}},
        TFieldCase {"circuit", "Track", true, false, {eoCircuit}},
        TFieldCase {"responseScores", "Option Scores", false, true, {eoResponseScores}},
        TFieldCase {"responseScoresWithoutResponses", "Option Scores", false, false, {}},
        TFieldCase {"responseText", "Option Text", true, true, {eoResponseText}},
        TFieldCase {"questionScores", "Task Scores", false, true, {eoQuestionScores}},
        TFieldCase {"questionGrades", "Task Grades", false, true, {eoQuestionGrades}},
        TFieldCase {"questionTopics", "Task Domains", false, true, {eoQuestionTopics}},
        TFieldCase {"stationScores", "Bay Scores", false, true, {eoStationScores}},
        TFieldCase {"stationGrades", "Bay Grades", false, true, {eoOverallStationGrades}},
        TFieldCase {"overallStationGrades", "Overall Bay Grades", false, true, {eoOverallStationGrades}},
        TFieldCase {"individualStationGrades", "Individual Bay Grades", false, true, {eoIndividualStationGrades}},
        TFieldCase {"totalScore", "Test Score", false, true, {eoTotalScore}},
        TFieldCase {"totalRaw", "Test Raw Score", false, true, {eoTotalRaw}},
        TFieldCase {"totalPercent", "Test Percentage Score", false, true, {eoTotalPercent}},
        TFieldCase {"cappedRaw", "Capped Test Raw Score", false, true, {eoCappedTotalRaw}},
        TFieldCase {"cappedPercent", "Capped Test Percentage Score", false, true, {eoCappedTotalPercent}},
        TFieldCase {"totalGrade", "Test Grade", false, true, {eoTotalGrade}},
        TFieldCase {"correctCount", "Count of correct and incorrect Options", false, true, {eoCorrectCount}},
        TFieldCase {"passFailCount", "Count of passed and failed Bays", false, true, {eoPassFailCount}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FieldOptions, KeysSetToFalseOrMissingLeaveTheColumnOut)
{
    TExamSettings labels;
    TMemIniFile ini;
    // This key and the next lead to the same column, so a false in one must not cancel a true in
    // the other. "Centre" has no second key, and its false leaves the column out.
    ini.WriteBool(QStringLiteral("Results"), QStringLiteral("Station Grades"), false);
    ini.WriteBool(QStringLiteral("Results"), QStringLiteral("Overall Station Grades"), true);
    ini.WriteBool(QStringLiteral("Results"), QStringLiteral("Centre"), false);
    EXPECT_EQ(ReadFieldOptions(ini, QStringLiteral("Results"), false, true, labels),
              TFieldOptions({eoOverallStationGrades}));
}
