/*
 * Checks the rules that turn a TMainWindowFacts value into what the main window shows: side bar
 * items, menu captions, enabled and visible commands, and status texts. A test fills in a facts
 * struct, passes it to ActionsFor, ExamActionsFor or StatusFor, and compares the returned state,
 * so no window is opened here. The parameterised suites keep inputs and expected results together
 * in one row struct, whose Name becomes part of the test name. The last test calls
 * DisablesHiddenChildAction with plain arguments instead of facts.
 */
#include <gtest/gtest.h>

#include "shell/MainWindowRules.h"

namespace
{
    // Baseline with examination 12 present and the other facts at their defaults. Tests override
    // just the facts they are about, so a changed default in TMainWindowFacts reaches every test
    // that starts here.
    TMainWindowFacts ExamFacts()
    {
        TMainWindowFacts facts;
        facts.HasExam = true;
        facts.ExamNo = 12;
        return facts;
    }

    // The first fields are inputs, the rest are the expected items 3 and 4. An empty slot is
    // written as empty caption, tag 0, image -1 and disabled.
    struct TSideBarCase
    {
        // GoogleTest builds the test name from this, so it must be unique within the suite and
        // hold no spaces or punctuation.
        const char* Name;
        // Zero or less means that no examiner numbers are used; the row with -1 pins the negative
        // side.
        int ExaminerNoLength;
        bool Logon;
        int ExamNo;
        // Items 3 and 4: caption, tag, image, enabled.
        const char* Caption3;
        int Tag3;
        int Image3;
        bool Enabled3;
        const char* Caption4;
        int Tag4;
        int Image4;
        bool Enabled4;
    };

    // Gives the suite its name and GetParam(); it needs no set-up because the rules work on values
    // alone.
    class TSideBarRules : public testing::TestWithParam<TSideBarCase>
    {
    };
} // namespace

// Overrides three facts on the baseline. HasExam stays true even in the row with ExamNo 0, so that
// row shows that the number itself decides what is enabled.
TEST_P(TSideBarRules, ItemsThreeAndFourFollowExaminerNumbersAndLogOn)
{
    const TSideBarCase& row = GetParam();
    TMainWindowFacts facts = ExamFacts();
    facts.ExaminerNoLength = row.ExaminerNoLength;
    facts.Logon = row.Logon;
    facts.ExamNo = row.ExamNo;
    // The items are copied out, so they do not depend on how long the state returned by ActionsFor
    // lives.
    const auto items = *ActionsFor(facts).SideBar;
    EXPECT_EQ(items[3].Caption, QString::fromLatin1(row.Caption3));
    EXPECT_EQ(items[3].Tag, row.Tag3);
    EXPECT_EQ(items[3].Image, row.Image3);
    EXPECT_EQ(items[3].Enabled, row.Enabled3);
    EXPECT_EQ(items[4].Caption, QString::fromLatin1(row.Caption4));
    EXPECT_EQ(items[4].Tag, row.Tag4);
    EXPECT_EQ(items[4].Image, row.Image4);
    EXPECT_EQ(items[4].Enabled, row.Enabled4);
    // The hint depends on which view landed in slot 3, so it is chosen by tag. Rows with an empty
    // slot 3 match neither branch and leave the hint unchecked.
    if (row.Tag3 == UsersTag) {
        EXPECT_EQ(items[3].Hint, QStringLiteral("Users|View list of Users"));
    }
    if (row.Tag3 == ExaminersTag) {
        EXPECT_EQ(items[3].Hint, QStringLiteral("Examiners|View list of Examiners"));
    }
    // The first three items keep their views; stations and candidates need a current examination.
    EXPECT_EQ(items[0].Tag, ExamsTag);
    EXPECT_TRUE(items[0].Enabled);
    EXPECT_EQ(items[1].Tag, StationsTag);
    EXPECT_EQ(items[1].Enabled, row.ExamNo != 0);
    EXPECT_EQ(items[2].Tag, CandidatesTag);
    EXPECT_EQ(items[2].Enabled, row.ExamNo != 0);
}

// With length 4 and log-on, Examiners takes slot 3 and moves Users to slot 4. With length 0, Users
// moves up to slot 3 and slot 4 is empty. Without log-on there is no Users item at all.
// Examination number 0 disables Examiners but leaves Users enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    TSideBarRules,
    testing::Values(
        TSideBarCase {"NoExaminerNumbersLogOn", 0, true, 12, "Users", 50, 0, true, "", 0, -1, false},
        TSideBarCase {"NoExaminerNumbersNoLogOn", 0, false, 12, "", 0, -1, false, "", 0, -1, false},
        TSideBarCase {"NegativeLengthIsNone", -1, true, 12, "Users", 50, 0, true, "", 0, -1, false},
        TSideBarCase {"ExaminerNumbersLogOn", 4, true, 12, "Examiners", 40, 4, true, "Users", 50, 0, true},
        TSideBarCase {"ExaminerNumbersNoLogOn", 4, false, 12, "Examiners", 40, 4, true, "", 0, -1, false},
        TSideBarCase {"ExaminersNeedAnExamination", 4, true, 0, "Examiners", 40, 4, false, "Users", 50, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

namespace
{
    // Holds inputs only; the expected flags are computed from them in the test body.
    struct TRecordsCase
    {
        const char* Name;
        bool Responses;
        bool Examiners;
    };

    class TExamActionRules : public testing::TestWithParam<TRecordsCase>
    {
    };
} // namespace

TEST_P(TExamActionRules, ReportsAndExportsFollowTheExaminationsRecords)
{
    const TRecordsCase& row = GetParam();
    TMainWindowFacts facts = ExamFacts();
    facts.HasResponses = row.Responses;
    facts.HasExaminers = row.Examiners;
    // Calls ExamActionsFor directly, so the state holds just what the examination's own rules set.
    // Looking up an entry with at() throws when it is missing, which fails the test.
    const TMainWindowState state = ExamActionsFor(facts);
    // Enabled is compared without being dereferenced, so a flag the rules left unset fails too,
    // even where false is expected.
    EXPECT_EQ(state.MenuItems.at(miReportsMenu).Enabled, row.Responses);
    for (const TActionId id : {actEssentialsReport,
                               actPrintMissing,
                               actPrintStationScores,
                               actPrintStats,
                               actPrintHistograms,
                               actPercentileFeedback,
                               actFeedback,
                               actGradeReport,
                               actResultsList,
                               actComparative,
                               actDomainFeedback,
                               actBoxWhisker,
                               actExportScores,
                               actExportStats,
                               actExportToBN,
                               actSaveStatsToBN}) {
        // Adds the action's name to a failure message, since the loop repeats the same assertion
        // for many actions.
        SCOPED_TRACE(ActionDef(id).Name);
        EXPECT_EQ(state.Actions.at(id).Enabled, row.Responses);
    }
    // These two exports also need examiners, so they are enabled in the "Both" row alone.
    EXPECT_EQ(state.Actions.at(actExportCustom).Enabled, row.Responses && row.Examiners);
    EXPECT_EQ(state.Actions.at(actExportExaminersScores).Enabled, row.Responses && row.Examiners);
    // Setting up scoring and feedback needs no responses.
    EXPECT_EQ(state.Actions.count(actScoringSetup), 0u);
    // The entry must be absent, not present with a false flag: these rules leave the command
    // untouched.
    EXPECT_EQ(state.Actions.count(actFeedbackSetup), 0u);
}

// Covers all four combinations. "ExaminersOnly" shows that examiners without responses enable
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TExamActionRules,
                         testing::Values(TRecordsCase {"Nothing", false, false},
                                         TRecordsCase {"ExaminersOnly", false, true},
                                         TRecordsCase {"ResponsesOnly", true, false},
                                         TRecordsCase {"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The report is hidden, not just disabled, when enhanced scoring is off. The first check relies on
// EnhancedScoring being false by default.
TEST(MainWindowRules, TheEssentialsReportShowsOnlyWithEnhancedScoring)
{
    TMainWindowFacts facts = ExamFacts();
    EXPECT_FALSE(*ExamActionsFor(facts).Actions.at(actEssentialsReport).Visible);
    facts.EnhancedScoring = true;
    EXPECT_TRUE(*ExamActionsFor(facts).Actions.at(actEssentialsReport).Visible);
}

// Gives each term a word different from its default, so a caption built from the wrong term or
// from a fixed word shows up. Terms are singular: "Case" becomes "Cases" in lists, "Students'" as
// a possessive, and stays "Case" in "Case Scores".
TEST(MainWindowRules, CaptionsAndHintsFollowTheSessionsTerms)
{
    TMainWindowFacts facts = ExamFacts();
    facts.ExamLabel = QStringLiteral("Test");
    facts.StationLabel = QStringLiteral("Case");
    facts.CandLabel = QStringLiteral("Student");
    facts.ExaminerLabel = QStringLiteral("Assessor");
    facts.TopicsLabel = QStringLiteral("Domain");
    // Without examiner numbers slot 3 would not hold the examiners item that is checked below.
    facts.ExaminerNoLength = 3;
    TMainWindowState state = ActionsFor(facts);
    EXPECT_EQ(*state.MenuItems.at(miViewExams).Caption, QStringLiteral("Tests"));
    EXPECT_EQ(*state.MenuItems.at(miViewExams).Hint, QStringLiteral("Tests|View list of Tests"));
    EXPECT_EQ(*state.MenuItems.at(miViewStations).Caption, QStringLiteral("Cases"));
    EXPECT_EQ(*state.MenuItems.at(miViewCands).Hint, QStringLiteral("Students|View list of Students"));
    EXPECT_EQ(*state.MenuItems.at(miExamsMenu).Caption, QStringLiteral("Tests"));
    EXPECT_EQ(*state.MenuItems.at(miStationsMenu).Caption, QStringLiteral("Cases"));
    EXPECT_EQ(*state.MenuItems.at(miCandidatesMenu).Caption, QStringLiteral("Students"));
    EXPECT_EQ(*state.MenuItems.at(miOpenCandSheet).Caption, QStringLiteral("Students' Sheet"));
    EXPECT_EQ(*state.MenuItems.at(miOpenCandSheet).Hint, QStringLiteral("Open Students' Sheet"));
    EXPECT_EQ(*state.Actions.at(actStationOpen).Hint, QStringLiteral("Open Students' Sheet"));
    EXPECT_EQ(*state.Actions.at(actPrintStationScores).Caption, QStringLiteral("Case Scores"));
    EXPECT_EQ(*state.Actions.at(actPrintHistograms).Caption, QStringLiteral("Case Histograms"));
    EXPECT_EQ(*state.Actions.at(actDomainFeedback).Caption, QStringLiteral("Domain Feedback"));
    // Refers into state, which is assigned again further down, so these checks must come before
    // that.
    const auto& items = *state.SideBar;
    EXPECT_EQ(items[0].Caption, QStringLiteral("Tests"));
    EXPECT_EQ(items[1].Hint, QStringLiteral("Cases|View list of Cases"));
    EXPECT_EQ(items[2].Caption, QStringLiteral("Students"));
    // The caption is a fixed word while the hint follows ExaminerLabel, so both are pinned
    // separately.
    EXPECT_EQ(items[3].Caption, QStringLiteral("Examiners"));
    EXPECT_EQ(items[3].Hint, QStringLiteral("Assessors|View list of Assessors"));

    // While examiners are listed, the candidates menu takes the examiner term in the plural.
    facts.ShowingExaminers = true;
    state = ActionsFor(facts);
    EXPECT_EQ(*state.MenuItems.at(miCandidatesMenu).Caption, QStringLiteral("Assessors"));
}

// Two kinds of rule meet here: the station and candidate views are disabled without an
// examination, while the examiner view and box-whisker command are hidden without examiner
// numbers.
TEST(MainWindowRules, ViewCommandsNeedACurrentExaminationAndExaminerNumbers)
{
    TMainWindowFacts facts;
    TMainWindowState state = ActionsFor(facts);
    EXPECT_FALSE(*state.Actions.at(actViewStations).Enabled);
    EXPECT_FALSE(*state.Actions.at(actViewCands).Enabled);
    EXPECT_FALSE(*state.Actions.at(actViewExaminers).Visible);
    EXPECT_FALSE(*state.Actions.at(actBoxWhisker).Visible);
    // Replaces the facts as a whole, so nothing carries over from the empty case.
    facts = ExamFacts();
    facts.ExaminerNoLength = 2;
    state = ActionsFor(facts);
    EXPECT_TRUE(*state.Actions.at(actViewStations).Enabled);
    EXPECT_TRUE(*state.Actions.at(actViewCands).Enabled);
    EXPECT_TRUE(*state.Actions.at(actViewExaminers).Visible);
    EXPECT_TRUE(*state.Actions.at(actViewExaminers).Enabled);
    EXPECT_TRUE(*state.Actions.at(actBoxWhisker).Visible);
}

namespace
{
    // Four inputs followed by three expected groups of commands that can differ from each other.
    struct TUserCase
    {
        const char* Name;
        bool Logon;
        bool Administrator;
        bool CanBackup;
        bool AuditEnabled;
        bool AdminCommands; // options, template options, definitions, conversion, merge, the File separator
        // Shown without log-on, to an administrator, or to a user who may back up.
        bool Maintain;
        // Follows AdminCommands, but is also false when auditing is off.
        bool AuditCommands;
    };

    class TUserRules : public testing::TestWithParam<TUserCase>
    {
    };
} // namespace

TEST_P(TUserRules, AdministratorCommandsShowByLevelAndLogOn)
{
    const TUserCase& row = GetParam();
    TMainWindowFacts facts = ExamFacts();
    facts.Logon = row.Logon;
    facts.Administrator = row.Administrator;
    facts.CanBackup = row.CanBackup;
    facts.AuditEnabled = row.AuditEnabled;
    const TMainWindowState state = ActionsFor(facts);
    for (const TActionId id :
         {actToolsOptions, actToolsExamTemplateOptions, actAddDefinition, actConvertDatabase, actMergeDatabase}) {
        SCOPED_TRACE(ActionDef(id).Name);
        EXPECT_EQ(*state.Actions.at(id).Visible, row.AdminCommands);
    }
    EXPECT_EQ(*state.MenuItems.at(miFileBreak).Visible, row.AdminCommands);
    EXPECT_EQ(*state.Actions.at(actToolsMaintain).Visible, row.Maintain);
    EXPECT_EQ(*state.Actions.at(actToolsViewAuditLog).Visible, row.AuditCommands);
    EXPECT_EQ(*state.Actions.at(actToolsAuditMaintain).Visible, row.AuditCommands);
    // Log off and the user list depend on Logon alone, so an author sees them as well as an
    // administrator.
    EXPECT_EQ(*state.Actions.at(actLogOff).Visible, row.Logon);
    EXPECT_EQ(*state.Actions.at(actViewUsers).Visible, row.Logon);
}

// Without log-on the user counts as an administrator, though Administrator is false.
// "AuthorWhoBacksUp" gains maintenance but no other administrator command.
INSTANTIATE_TEST_SUITE_P(Cases,
                         TUserRules,
                         testing::Values(TUserCase {"NoLogOn", false, false, false, true, true, true, true},
                                         TUserCase {"NoLogOnAuditOff", false, false, false, false, true, true, false},
                                         TUserCase {"Administrator", true, true, false, true, true, true, true},
                                         TUserCase {"Author", true, false, false, true, false, false, false},
                                         TUserCase {"AuthorWhoBacksUp", true, false, true, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MainWindowRules, LogOffNamesTheUserAndHelpNeedsItsFiles)
{
    TMainWindowFacts facts;
    // An empty description must leave no trailing space after the caption.
    EXPECT_EQ(*ActionsFor(facts).Actions.at(actLogOff).Caption, QStringLiteral("&Log Off"));
    facts.UserDescription = QStringLiteral("Ann Smith");
    EXPECT_EQ(*ActionsFor(facts).Actions.at(actLogOff).Caption, QStringLiteral("&Log Off Ann Smith"));
    EXPECT_FALSE(*ActionsFor(facts).Actions.at(actHelp).Enabled);
    EXPECT_FALSE(*ActionsFor(facts).Actions.at(actHelpUserGuide).Enabled);
    facts.HasHelpFile = true;
    facts.HasUserGuide = true;
    EXPECT_TRUE(*ActionsFor(facts).Actions.at(actHelp).Enabled);
    EXPECT_TRUE(*ActionsFor(facts).Actions.at(actHelpUserGuide).Enabled);
}

// Builds the facts up step by step, so each expected text depends on the assignments before it.
TEST(MainWindowRules, StatusTexts)
{
    TMainWindowFacts facts;
    facts.UserName = QStringLiteral("admin");
    facts.DatabaseName = QStringLiteral("Vantrel");
    EXPECT_EQ(StatusFor(facts).User, QStringLiteral("admin (Vantrel)"));
    EXPECT_EQ(StatusFor(facts).Exam, QString()) << "no examination object";
    facts.HasExam = true;
    // HasExam decides whether there is a text at all; number 0 is still printed, with the default
    // term.
    EXPECT_EQ(StatusFor(facts).Exam, QStringLiteral("Exam 0"));
    facts.ExamNo = 7;
    facts.ExamLabel = QStringLiteral("Test");
    facts.ExaminerFiltered = true;
    // Either filter gives the same single word, and "Locked" comes after it.
    EXPECT_EQ(StatusFor(facts).Exam, QStringLiteral("Test 7 Filtered"));
    facts.ExaminerFiltered = false;
    facts.CandFiltered = true;
    facts.ExamLocked = true;
    EXPECT_EQ(StatusFor(facts).Exam, QStringLiteral("Test 7 Filtered Locked"));
}

TEST(MainWindowRules, DisableHiddenChildActionOnlyForTheHiddenChildsCategoryAndNotWhileLocked)
{
    struct TRow
    {
        const char* Action;
        const char* Child;
        bool Visible;
        bool Locked;
        bool Disables;
    };

    // The first row is the only one that disables: action and child match, the child is hidden and
    // nothing is locked. The second and third rows each change one of those conditions; the last
    // two have a category that differs from the child.
    const TRow rows[] = {
        {"Exam", "Exam", false, false, true},
        {"Exam", "Exam", true, false, false},
        {"Exam", "Exam", false, true, false},
        {"Candidates", "Candidates", false, true, false},
        {"Candidates", "Stations", false, false, false},
        {"Reports", "Exam", false, false, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Action) + "/" + row.Child);
        EXPECT_EQ(DisablesHiddenChildAction(
                      QString::fromLatin1(row.Action), QString::fromLatin1(row.Child), row.Visible, row.Locked),
                  row.Disables);
    }
}
