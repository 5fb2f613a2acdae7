/*
 * Tests the logic behind the options dialog without opening it: which pages are listed, how the
 * tree groups them, how captions follow the session's terms, and how stored values map to control
 * values. The later tests use a model session on a database and follow the dialog's path:
 * LoadOptionsState fills a TOptionsState, the test edits it, StoreOptionsState copies it to the
 * session, and SaveOptions comes before the stored settings are read back. The picture size policy
 * is a global shared by all tests, so the fixture saves and restores it.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "foundation/PictureSizePolicy.h"
#include "foundation/StandardFolders.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "shell/OptionMappings.h"
#include "shell/OptionPages.h"
#include "shell/OptionsState.h"
#include "tests/model/ModelSessionFixture.h"

namespace
{
    // Tries every index from 0 up to OptionPageCount, so the enumerators must be contiguous from
    // 0. The result is in enumerator order, which is why expected lists are sorted before they are
    // compared.
    std::vector<TOptionPage> Listed(const TOptionPageFacts& facts)
    {
        std::vector<TOptionPage> pages;
        for (int index = 0; index < OptionPageCount; ++index) {
            if (IsOptionPageListed(static_cast<TOptionPage>(index), facts)) {
                pages.push_back(static_cast<TOptionPage>(index));
            }
        }
        return pages;
    }

    // The pages that do not belong to an examination. The scanning ones among them are left out
    // again where a row has no scanning pages.
    const std::vector<TOptionPage>
        ApplicationPages {opgFolders, opgSecurity, opgExams, opgStatistics, opgScanner, opgPort, opgScanOptions};
} // namespace

// --- which pages are listed, and the tree over them ----------------------------------------------------------------

TEST(OptionPages, TheFactsComeFromTheExaminationsSheetAndExaminationTypes)
{
    // A null examination is a valid argument and gives HasExam false; the scanning flag is passed
    // through regardless.
    EXPECT_FALSE(OptionPageFacts(false, nullptr, true).HasExam);
    EXPECT_TRUE(OptionPageFacts(false, nullptr, true).ScanningPages);

    // The facts come from the client definition and the sheet definition, so both are assigned
    // before the examination is passed in.
    TOSCE exam(nullptr);
    exam.fClientDef = std::make_unique<TClientDef>();
    exam.fSheetDef = std::make_unique<TSheetDef>();
    TOptionPageFacts facts = OptionPageFacts(false, &exam, false);
    EXPECT_TRUE(facts.HasExam);
    // The flags are joined with or, so one that is wrongly true is enough to fail.
    EXPECT_FALSE(facts.StationHeader || facts.CoverSheet || facts.RolePlayerSheet || facts.ExaminerNumbers);

    exam.fClientDef->fStationHeader = true;
    // The examination header flag is the source of the CoverSheet fact, although the names differ.
    exam.fClientDef->fExamHeader = true;
    exam.fClientDef->fRolePlayerSheet = true;
    // Any examiner number length above zero should count as numbers being read; 3 stands for that
    // here.
    exam.fSheetDef->fExaminerNoLength = 3;
    facts = OptionPageFacts(true, &exam, false);
    EXPECT_TRUE(facts.EditTemplate);
    EXPECT_TRUE(facts.StationHeader && facts.CoverSheet && facts.RolePlayerSheet && facts.ExaminerNumbers);
}

// Runs each set of facts through three views of the same rule: the page list, the tree, and
// whether the defaults command is shown. All three must agree on one expected list.
TEST(OptionPages, PagesListedByModeAndExamination)
{
    struct TRow
    {
        const char* Name;
        TOptionPageFacts Facts;
        // The examination pages expected; application pages are added in the loop, so rows stay
        // short.
        std::vector<TOptionPage> ExamPages;
        // False in template mode, where application pages are not offered even if scanning pages
        // are available.
        bool ApplicationListed;
    };

    // The facts build on each other: plain adds an examination to none, and full adds all the
    // sheets to plain. noScanning keeps the defaults, so its ScanningPages is false.
    TOptionPageFacts none;
    none.ScanningPages = true;
    TOptionPageFacts noScanning;
    TOptionPageFacts plain = none;
    plain.HasExam = true;
    TOptionPageFacts full = plain;
    full.StationHeader = full.CoverSheet = full.RolePlayerSheet = full.ExaminerNumbers = true;
    TOptionPageFacts headerOnly = plain;
    headerOnly.StationHeader = true;
    TOptionPageFacts examinersOnly = plain;
    examinersOnly.ExaminerNumbers = true;
    // No examination is set, yet all examination pages are expected, because the template can hold
    // settings for any sheet.
    TOptionPageFacts templateMode;
    templateMode.EditTemplate = true;
    TOptionPageFacts templateWithExam = full;
    templateWithExam.EditTemplate = true;
    const std::vector<TOptionPage> allExamPages {
        opgQuestions, opgFonts, opgNames, opgHeader, opgCover, opgExaminers, opgExamGeneral};

    const TRow rows[] = {
        {"no examination", none, {}, true},
        {"no scanning windows", noScanning, {}, true},
        {"an examination whose types print no extra sheet",
         plain,
         {opgQuestions, opgFonts, opgNames, opgExamGeneral},
         true},
        {"a station header sheet", headerOnly, {opgQuestions, opgFonts, opgNames, opgHeader, opgExamGeneral}, true},
        {"examiner numbers read",
         examinersOnly,
         {opgQuestions, opgFonts, opgNames, opgExaminers, opgExamGeneral},
         true},
        {"every sheet", full, allExamPages, true},
        {"the template", templateMode, allExamPages, false},
        {"the template with an examination", templateWithExam, allExamPages, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<TOptionPage> expected;
        for (const TOptionPage page : ApplicationPages) {
            // For example, "no scanning windows" keeps just the application pages that
            // IsScanningOptionPage rejects.
            if (row.ApplicationListed && (row.Facts.ScanningPages || !IsScanningOptionPage(page))) {
                expected.push_back(page);
            }
        }
        expected.insert(expected.end(), row.ExamPages.begin(), row.ExamPages.end());
        // Puts the pages into enumerator order, which the comparison with Listed and the use of
        // front() below both need.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listed(row.Facts), expected);

        const TOptionsTree tree = BuildOptionsTree(row.Facts, TExamSettings(), 12);
        std::vector<TOptionPage> inTree;
        for (const TOptionsTreeRoot& root : tree.Roots) {
            // A group without pages must be left out of the tree, as the application group is in
            // template mode.
            EXPECT_FALSE(root.Pages.empty());
            for (const TOptionPage page : root.Pages) {
                // Ties the grouping to the page kind: a page sits under "Application Options"
                // exactly when it is not an examination page.
                EXPECT_EQ(IsExamOptionPage(page), root.Caption != QStringLiteral("Application Options"));
                inTree.push_back(page);
            }
        }
        // The tree may show pages in another order than the enumerators, so just the set of pages
        // is compared.
        std::sort(inTree.begin(), inTree.end());
        EXPECT_EQ(inTree, expected);
        // Stops the test here if there is no focus page, since the next line dereferences it.
        ASSERT_TRUE(tree.FocusPage.has_value());
        EXPECT_EQ(*tree.FocusPage, expected.front());
        for (const TOptionPage page : expected) {
            // Defaults are copied from the template, so they are offered on examination pages but
            // not while the template itself is being edited.
            EXPECT_EQ(DefaultsShown(page, row.Facts), !row.Facts.EditTemplate && IsExamOptionPage(page))
                << OptionPageName(page).toStdString();
        }
    }
}

// Separates texts that follow the terms from fixed ones, and checks which page gets the focus
// first.
TEST(OptionPages, TreeRootsAndCaptionsFollowTheTerms)
{
    TExamSettings labels;
    labels.ExamLabel = QStringLiteral("Test");
    labels.QuestionLabel = QStringLiteral("Item");
    labels.ExaminerLabel = QStringLiteral("Assessor");
    TOptionPageFacts facts;
    facts.HasExam = true;

    TOptionsTree tree = BuildOptionsTree(facts, labels, 12);
    // Must stop on a wrong count, because the roots are indexed right after.
    ASSERT_EQ(tree.Roots.size(), 2U);
    EXPECT_EQ(tree.Roots[0].Caption, QStringLiteral("Application Options"));
    EXPECT_EQ(tree.Roots[1].Caption, QStringLiteral("Test 12 Options"));
    EXPECT_EQ(*tree.FocusPage, opgFolders);

    facts.EditTemplate = true;
    tree = BuildOptionsTree(facts, labels, 12);
    ASSERT_EQ(tree.Roots.size(), 1U);
    // In template mode the root uses the fixed word and no number, even though ExamLabel is "Test"
    // and 12 is passed.
    EXPECT_EQ(tree.Roots[0].Caption, QStringLiteral("Exam Options"));
    EXPECT_EQ(*tree.FocusPage, opgQuestions);

    EXPECT_EQ(OptionPageCaption(opgExams, labels), QStringLiteral("Tests"));
    EXPECT_EQ(OptionPageCaption(opgQuestions, labels), QStringLiteral("Items"));
    EXPECT_EQ(OptionPageCaption(opgExaminers, labels), QStringLiteral("Assessors"));
    EXPECT_EQ(OptionPageCaption(opgPort, labels), QStringLiteral("Communications"));
    // Page names take no labels, so they stay the same whatever terms a session uses.
    EXPECT_EQ(OptionPageName(opgFolders), QStringLiteral("tbsFolders"));
    EXPECT_EQ(OptionPageName(opgExamGeneral), QStringLiteral("tbsExamGeneral"));

    // An examination alone is not enough to show the role player groups; it also needs the role
    // player sheet. Template mode shows them with no other fact set.
    TOptionPageFacts roles;
    EXPECT_FALSE(RolePlayerGroupsShown(roles));
    roles.HasExam = true;
    EXPECT_FALSE(RolePlayerGroupsShown(roles));
    roles.RolePlayerSheet = true;
    EXPECT_TRUE(RolePlayerGroupsShown(roles));
    EXPECT_TRUE(RolePlayerGroupsShown(TOptionPageFacts {.EditTemplate = true}));
}

// Uses terms that all differ from each other, so a caption that picks the wrong one fails. The
// terms are singular and the captions add the plural or possessive: "Assessor" gives "Assessors",
// "Assessor's" and "Assessors'".
TEST(OptionPages, CaptionsNamedByTheTerms)
{
    TExamSettings labels;
    labels.ExamLabel = QStringLiteral("Test");
    labels.QuestionLabel = QStringLiteral("Task");
    labels.ItemLabel = QStringLiteral("Answer");
    labels.CandLabel = QStringLiteral("Student");
    labels.ExaminerLabel = QStringLiteral("Assessor");
    labels.RolePlayerLabel = QStringLiteral("Actor");
    const TOptionCaptions captions = OptionCaptions(labels, QStringLiteral("Tarnwick"));
    const std::pair<QString, const char*> rows[] = {
        {captions.ExamsGroup, "Tests"},
        {captions.ShowStyles, "List Tests by style"},
        {captions.ShowDeleted, "Show deleted Tests"},
        {captions.AutoExamMaxScore, "Enable automatic maximum score calculation for Tests"},
        {captions.QuestionsGroup, "Tasks"},
        {captions.KeepTogether, "Keep Task Answers together on the same page"},
        {captions.EnhancedScoring, "Enable Tasks Passed Scoring, Essential Positive and Negative"},
        {captions.ReadExaminerNo, "Read Assessor numbers from sheet"},
        {captions.ScoringGroup, "When reading Sheets and scoring Students"},
        {captions.ExaminerGroup, "Assessor Scoring"},
        {captions.SingleExaminer, "Keep only one Assessor's score"},
        {captions.MultipleExaminers, "Keep all Assessors' scores, and"},
        {captions.RolePlayerGroup, "Actor Scoring"},
        {captions.SingleRolePlayer, "Keep only one Actor's score"},
        {captions.MultipleRolePlayers, "Keep all Actors' scores, and"},
        {captions.ExaminerRolePlayerGroup, "Assessor and Actor Scoring"},
        {captions.LegacyDesigner, "Use Sheet Editor in Tarnwick OSCE compatibility mode"},
    };
    for (const auto& [caption, expected] : rows) {
        EXPECT_EQ(caption, QString::fromLatin1(expected));
    }
    // The order is part of the rule, because the list index is mapped to a stored action: index 3
    // is the lowest score and index 5 role players only. Moving an entry would change what
    // existing settings mean.
    EXPECT_EQ(CombinedActionEntries(labels),
              QStringList({QStringLiteral("Add scores from Assessors and Actors together (take mean grade)"),
                           QStringLiteral("Take the mean score and grade of Assessors and Actors"),
                           QStringLiteral("Take the highest score and grade only"),
                           QStringLiteral("Take the lowest score and grade only"),
                           QStringLiteral("Take Assessors scores only"),
                           QStringLiteral("Take Actors scores only")}));
    // A single group has four entries against six in the combined list, so its valid indexes run
    // from 0 to 3.
    EXPECT_EQ(MultipleActionEntries().size(), 4);
}

// --- value mappings ------------------------------------------------------------------------------------------------

TEST(OptionMappings, PictureCompressionBothWays)
{
    // Serves both directions: the first table reads Stored as input and Controls as the result,
    // the second the other way round.
    struct TRow
    {
        const char* Name;
        TPictureSizePolicy Stored;
        TCompressionControls Controls;
    };

    // Action 0 unticks the box and selects no entry; actions 1 to 3 become list indexes 0 to 2.
    // The size is divided by 1024, so 2560 is shown as 2.5.
    const TRow loads[] = {
        {"off", {0, 2048}, {false, -1, 2.0}},
        {"compress without asking", {1, 1024}, {true, 0, 1.0}},
        {"ask", {2, 2560}, {true, 1, 2.5}},
        {"refuse", {3, 512}, {true, 2, 0.5}},
    };
    for (const TRow& row : loads) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(CompressionControls(row.Stored), row.Controls);
    }

    // Unticking stores action 0 whatever entry is selected, but keeps the size. 1.9 times 1024 is
    // 1945.6, which rounds to 1946. A ticked box with index -1 must take the default action, since
    // adding one to the index would give 0 and turn compression off.
    const TRow stores[] = {
        {"2.5 MB asked", {2, 2560}, {true, 1, 2.5}},
        {"unticked keeps the size", {0, 2560}, {false, 2, 2.5}},
        {"a tenth of a megabyte rounds", {1, 1946}, {true, 0, 1.9}},
        {"ticked without an entry asks", {PictureSizeActionDefault, 1024}, {true, -1, 1.0}},
    };
    for (const TRow& row : stores) {
        SCOPED_TRACE(row.Name);
        const TPictureSizePolicy policy = CompressionPolicy(row.Controls);
        EXPECT_EQ(policy.Action, row.Stored.Action);
        EXPECT_EQ(policy.SizeLimit, row.Stored.SizeLimit);
    }
}

TEST(OptionMappings, ShadingActionsFontsAndTheExaminerRule)
{
    // One grey level is repeated in all three colour bytes: 128 times 0x010101 is 8421504.
    EXPECT_EQ(ShadingColour(128), 8421504);
    EXPECT_EQ(ShadingColour(0), 0);
    EXPECT_EQ(ShadingColour(255), 0xFFFFFF);
    EXPECT_EQ(ShadingPosition(0xC0C0C0), 0xC0);
    // A colour that is not grey still needs a slider position; the lowest byte is taken, here
    // 0x30.
    EXPECT_EQ(ShadingPosition(0x102030), 0x30);
    // Stored colours keep red in the lowest byte and blue in the highest, the reverse of the
    // QColor arguments: 0xE1FFFF has blue 0xE1 with red and green 0xFF.
    EXPECT_EQ(ColourOfValue(0xE1FFFF), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(ValueOfColour(QColor(0x12, 0x34, 0x56)), 0x563412);

    // maNone has no list entry, so it maps to -1, the index of an empty selection, and back again.
    EXPECT_EQ(MultipleActionIndex(maNone), -1);
    EXPECT_EQ(MultipleActionOfIndex(-1), maNone);
    EXPECT_EQ(MultipleActionIndex(maAdd), 0);
    EXPECT_EQ(MultipleActionIndex(maRolePlayerOnly), 5);
    EXPECT_EQ(MultipleActionOfIndex(5), maRolePlayerOnly);
    EXPECT_EQ(MultipleActionOfIndex(3), maLowest);

    QFont large(QStringLiteral("Arial"));
    large.setPointSize(36);
    large.setBold(true);
    large.setItalic(true);
    EXPECT_EQ(FontBoxText(large), QStringLiteral("36 pt. Arial Bold Italic"));
    // The sample font is cut to 24 points so that it fits, while the text above still names the
    // real 36.
    EXPECT_EQ(FontBoxFont(large).pointSize(), 24);
    // The caller's font must keep its size, or the limit meant for the sample would end up in the
    // settings.
    EXPECT_EQ(large.pointSize(), 36);
    QFont plain(QStringLiteral("Times New Roman"));
    plain.setPointSize(10);
    EXPECT_EQ(FontBoxText(plain), QStringLiteral("10 pt. Times New Roman"));
    EXPECT_EQ(FontBoxFont(plain).pointSize(), 10);

    struct TRule
    {
        bool Read;
        bool MultipleExaminers;
        bool MultipleRolePlayers;
        TExaminerControls Expected;
    };

    // The first expected flag follows Read; the other two need Read as well as their own multiple
    // flag. In the first row both multiple flags are true, yet everything is off because no
    // numbers are read.
    const TRule rules[] = {
        {false, true, true, {false, false, false}},
        {true, false, false, {true, false, false}},
        {true, true, false, {true, true, false}},
        {true, false, true, {true, false, true}},
        {true, true, true, {true, true, true}},
    };
    for (const TRule& rule : rules) {
        EXPECT_EQ(ExaminerControls(rule.Read, rule.MultipleExaminers, rule.MultipleRolePlayers), rule.Expected)
            << rule.Read << rule.MultipleExaminers << rule.MultipleRolePlayers;
    }

    EXPECT_TRUE(LogonEditable(false, false));
    EXPECT_TRUE(LogonEditable(true, true));
    // The one combination here that locks the box: first argument true, second false.
    EXPECT_FALSE(LogonEditable(true, false));
}

// --- the settings on their stores ----------------------------------------------------------------------------------

namespace
{
    // Opens a session on examination 5 for each test and supplies a state with changed values.
    class OptionsSettings : public TModelSessionTest
    {
    protected:
        // Order matters: the base class prepares the database first, then the current examination
        // is written, and only then does the session connect and pick it up. The tests look for
        // settings under "exam5" for that reason.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            WriteSetting(QStringLiteral("Administrator"),
                         QStringLiteral("Exams"),
                         QStringLiteral("Current"),
                         QStringLiteral("5"));
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            // Set by hand, since no user logs on in these tests.
            FGlobals->SetUserLevel(ulAdministrator);
            FSavedPolicy = PictureSizePolicy;
        }

        void TearDown() override
        {
            // The policy outlives the test, so a value written by StoreOptionsState would
            // otherwise carry over into later tests.
            PictureSizePolicy = FSavedPolicy;
            TModelSessionTest::TearDown();
        }

        // Every control away from what a new database holds.
        static void ChangeEverything(TOptionsState& state)
        {
            // Given without a trailing slash on purpose; the stored value is expected to have one.
            state.ImportDir = QStringLiteral("/srv/import");
            state.ExportDir = QStringLiteral("/srv/export");
            state.Logon = false;
            state.AuditEnabled = false;
            state.ShowScanSummary = false;
            // Index 2 and 2.5 should be stored as action 3 and size 2560.
            state.Compression = {true, 2, 2.5};
            state.ShowStyles = true;
            state.DeletedVisible = true;
            state.AutoExamMaxScore = true;
            state.EnhancedScoring = true;
            state.AllowGradeChange = true;
            // Appears in the settings as decimal text, 1193046.
            state.DesignerColor = 0x123456;
            state.ShadingPosition = 128;
            state.KeepTogether = true;
            state.StripSpaces = true;
            state.QuestionIndent = 1.5;
            state.ResponseIndent = 0.75;
            state.PointMeasure = false;
            state.Fonts[0].Font = QFont(QStringLiteral("Courier"));
            // Larger than the 24 points of the sample font, so storing the sample's size instead
            // of the real one would be noticed.
            state.Fonts[0].Font.setPointSize(36);
            // This index belongs to the "Cover Sheet Font" section, as the stored rows in the next
            // test show.
            state.Fonts[3].Font.setItalic(true);
            // The position decides the key: Exam, Station, Question, Response, Candidate, Session,
            // Circuit, Topic, Pass Mark, Predicted. Reordering this list stores terms under the
            // wrong names.
            state.Names = {QStringLiteral("Test"),
                           QStringLiteral("Booth"),
                           QStringLiteral("Task"),
                           QStringLiteral("Answer"),
                           QStringLiteral("Student"),
                           QStringLiteral("Sitting"),
                           QStringLiteral("Track"),
                           QStringLiteral("Aim"),
                           QStringLiteral("Cut"),
                           QStringLiteral("Guess")};
            // Also positional, in the order Title, Synopsis, Skill, Subject, Personnel, Time,
            // Equipment.
            state.HeaderLabels = {QStringLiteral("Heading"),
                                  QStringLiteral("Summary"),
                                  QStringLiteral("Ability"),
                                  QStringLiteral("Topic"),
                                  QStringLiteral("Staff"),
                                  QStringLiteral("Minutes"),
                                  QStringLiteral("Kit")};
            state.LogoFile = QStringLiteral("/srv/logo.jpg");
            state.AdditionalText = QStringLiteral("Turn over");
            state.ReadExaminerNo = false;
            state.MultipleExaminers = true;
            // A list index, not the stored action; index 2 is saved as 3.
            state.ExaminerAction = 2;
            state.MultipleRolePlayers = true;
            state.RolePlayerAction = 3;
            state.ExaminerRolePlayerAction = 5;
            state.LegacyDesigner = false;
        }

        TPictureSizePolicy FSavedPolicy;
    };
} // namespace

// Follows changed control values to the exact root, section and key, then reloads the session and
// checks that the controls come back. The table is a contract with existing databases: a renamed
// key would make saved settings unreadable.
TEST_P(OptionsSettings, EveryControlReachesItsStoreSectionAndKey)
{
    TOptionsState state;
    LoadOptionsState(*FGlobals, {}, state);
    ChangeEverything(state);
    // The state goes to the session before SaveOptions, which is given the session and not the
    // state.
    StoreOptionsState(state, *FGlobals);
    SaveOptions(*FGlobals, false, true);

    // Settings are split over four roots: shared by the installation, per computer, per user and
    // per examination. The root says who is affected by a change.
    const QString app = GetProductName();
    const QString machine = FGlobals->ComputerName();
    const QString user = QStringLiteral("Administrator");
    const QString exam = QStringLiteral("exam5");

    struct TRow
    {
        QString Root;
        const char* Section;
        const char* Key;
        const char* Value;
    };

    // Values are compared as stored text. Flags become "0" or "1", the shading position 128
    // becomes its grey 8421504, and action indexes 2, 3 and 5 become 3, 4 and 6.
    const TRow rows[] = {
        {machine, "Config", "Import Folder", "/srv/import/"},
        {machine, "Config", "Export Folder", "/srv/export/"},
        {app, "Config", "Logon", "931"},
        {app, "Config", "AuditEnabled", "0"},
        {machine, "Config", "ShowScanSummary", "0"},
        {app, "Compress", "Action", "3"},
        {app, "Compress", "Size", "2560"},
        {app, "Config", "Show Styles", "1"},
        {user, "Config", "DeletedVisible", "1"},
        {app, "Config", "AutoExamMaxScore", "1"},
        {app, "Config", "EnhancedScoring", "1"},
        {app, "Config", "AllowGradeChange", "1"},
        {user, "Config", "DesignerColor", "1193046"},
        {app, "Config", "ShadingColor", "8421504"},
        {exam, "Config", "Keep Together", "1"},
        {exam, "Config", "Strip Spaces", "1"},
        {exam, "Config", "Question Indent", "1.5"},
        {exam, "Config", "Response Indent", "0.75"},
        {app, "Config", "PointMeasure", "0"},
        {exam, "Default Font", "Name", "Courier"},
        {exam, "Default Font", "Size", "36"},
        {exam, "Cover Sheet Font", "Italic", "1"},
        {exam, "Labels", "Exam", "Test"},
        {exam, "Labels", "Station", "Booth"},
        {exam, "Labels", "Question", "Task"},
        {exam, "Labels", "Response", "Answer"},
        {exam, "Labels", "Candidate", "Student"},
        {exam, "Labels", "Session", "Sitting"},
        {exam, "Labels", "Circuit", "Track"},
        {exam, "Labels", "Topic", "Aim"},
        {exam, "Labels", "Pass Mark", "Cut"},
        {exam, "Labels", "Predicted", "Guess"},
        {exam, "Labels", "Title", "Heading"},
        {exam, "Labels", "Synopsis", "Summary"},
        {exam, "Labels", "Skill", "Ability"},
        {exam, "Labels", "Subject", "Topic"},
        {exam, "Labels", "Personnel", "Staff"},
        {exam, "Labels", "Time", "Minutes"},
        {exam, "Labels", "Equipment", "Kit"},
        {exam, "Config", "Logo", "/srv/logo.jpg"},
        {exam, "Config", "Additional", "Turn over"},
        {exam, "Examiners", "Read", "0"},
        {exam, "Examiners", "Multiple", "1"},
        {exam, "Examiners", "Action", "3"},
        {exam, "RolePlayers", "Multiple", "1"},
        {exam, "RolePlayers", "Action", "4"},
        {exam, "ExaminersRolePlayers", "Action", "6"},
        {exam, "Config", "LegacyDesigner", "0"},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(ReadSetting(row.Root, QString::fromLatin1(row.Section), QString::fromLatin1(row.Key)),
                  QString::fromLatin1(row.Value))
            << row.Section << " / " << row.Key;
    }
    // Nothing of the examination went into the template.
    EXPECT_EQ(ReadSetting(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam")), QString());

    // A new session reads every value back into the same controls.
    FGlobals->GetGlobals(true, true);
    // Set again after the session's values have been reloaded, so that the second load runs at the
    // same level as the first.
    FGlobals->SetUserLevel(ulAdministrator);
    TOptionsState reread;
    LoadOptionsState(*FGlobals, {}, reread);
    TOptionsState expected = state;
    // The folders come back with the slash that was added on storing, the one expected difference
    // from what was typed.
    expected.ImportDir += QLatin1Char('/');
    expected.ExportDir += QLatin1Char('/');
    EXPECT_EQ(reread.ImportDir, expected.ImportDir);
    EXPECT_EQ(reread.Compression, expected.Compression);
    // Passes through the stored colour and back, so it covers both shading mappings together.
    EXPECT_EQ(reread.ShadingPosition, 128);
    EXPECT_EQ(reread.Fonts[0].Font.family(), QStringLiteral("Courier"));
    EXPECT_EQ(reread.Fonts[0].Font.pointSize(), 36);
    EXPECT_TRUE(reread.Fonts[3].Font.italic());
    // Only italic was changed on this font; bold must survive the round trip untouched.
    EXPECT_EQ(reread.Fonts[3].Font.bold(), state.Fonts[3].Font.bold());
    EXPECT_EQ(reread.Names, expected.Names);
    EXPECT_EQ(reread.HeaderLabels, expected.HeaderLabels);
    EXPECT_EQ(reread.ExaminerAction, 2);
    EXPECT_EQ(reread.RolePlayerAction, 3);
    EXPECT_EQ(reread.ExaminerRolePlayerAction, 5);
    EXPECT_FALSE(reread.Logon);
    EXPECT_TRUE(reread.DeletedVisible);
}

// A stored 0 has no list entry. It must load as -1 and be saved as 0 again, so that pressing OK
// without touching the list does not choose an action for the user.
TEST_P(OptionsSettings, AStoredZeroActionLeavesTheListEmptyAndIsSavedUnchanged)
{
    WriteSetting(QStringLiteral("exam5"), QStringLiteral("Examiners"), QStringLiteral("Action"), QStringLiteral("0"));
    // The session had already read examination 5 when it connected, so it must read it again to
    // see the 0.
    FGlobals->GetExamGlobals(5, {}, true);
    TOptionsState state;
    LoadOptionsState(*FGlobals, {}, state);
    EXPECT_EQ(state.ExaminerAction, -1);
    // Nothing was stored for role players, so the default selects the first entry, which is saved
    // as 1 below.
    EXPECT_EQ(state.RolePlayerAction, 0);
    StoreOptionsState(state, *FGlobals);
    SaveOptions(*FGlobals, false, true);
    EXPECT_EQ(ReadSetting(QStringLiteral("exam5"), QStringLiteral("Examiners"), QStringLiteral("Action")),
              QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("exam5"), QStringLiteral("RolePlayers"), QStringLiteral("Action")),
              QStringLiteral("1"));
}

TEST_P(OptionsSettings, DefaultsReloadOnlyTheActivePagesGroupFromTheTemplate)
{
    // Template and examination get different values for the same three keys, so each result shows
    // where it came from.
    WriteSetting(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("Test"));
    WriteSetting(QStringLiteral("exam0"), QStringLiteral("Labels"), QStringLiteral("Title"), QStringLiteral("Head"));
    WriteSetting(
        QStringLiteral("exam0"), QStringLiteral("Config"), QStringLiteral("Keep Together"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam"), QStringLiteral("OSCE"));
    WriteSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Title"), QStringLiteral("Name"));
    WriteSetting(
        QStringLiteral("exam5"), QStringLiteral("Config"), QStringLiteral("Keep Together"), QStringLiteral("0"));
    // The settings were written straight to the database, so the session has to reload them before
    // the state is filled.
    FGlobals->GetGlobals(true, true);
    TOptionsState state;
    LoadOptionsState(*FGlobals, {}, state);
    // What the user typed on other pages stays.
    state.Names[1] = QStringLiteral("Room");
    state.HeaderLabels[0] = QStringLiteral("Typed");
    state.ImportDir = QStringLiteral("/typed/");

    // The expected state after one group has been loaded, including what earlier rows left behind.
    struct TRow
    {
        TExamTemplateOption Group;
        QString ExamLabel;
        QString Title;
        bool KeepTogether;
    };

    // The rows run in order on the same state and add up. Questions changes KeepTogether alone,
    // names then turns "OSCE" into "Test", and the typed title lasts until the header group
    // replaces it with "Head".
    const TRow rows[] = {
        {etoQuestions, QStringLiteral("OSCE"), QStringLiteral("Typed"), true},
        {etoNames, QStringLiteral("Test"), QStringLiteral("Typed"), true},
        {etoHeader, QStringLiteral("Test"), QStringLiteral("Head"), true},
    };
    for (const TRow& row : rows) {
        LoadTemplateDefaults(*FGlobals, row.Group, state);
        EXPECT_EQ(state.Names[0], row.ExamLabel) << row.Group;
        EXPECT_EQ(state.HeaderLabels[0], row.Title) << row.Group;
        EXPECT_EQ(state.KeepTogether, row.KeepTogether) << row.Group;
    }
    // The names page came from the template as a whole; the session and the stores keep their own until OK.
    EXPECT_EQ(state.Names[1], QStringLiteral("Station"));
    // An application setting belongs to none of the three groups, so the typed folder stays.
    EXPECT_EQ(state.ImportDir, QStringLiteral("/typed/"));
    EXPECT_EQ(FGlobals->ExamSettings().ExamLabel, QStringLiteral("OSCE"));
    EXPECT_FALSE(FGlobals->ExamSettings().KeepTogether);
    EXPECT_EQ(ReadSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam")),
              QStringLiteral("OSCE"));
}

// Covers cancelling: values already copied into the session must be put back, including the global
// picture policy.
TEST_P(OptionsSettings, ASnapshotPutsBackWhatTheDialogCopied)
{
    TOptionsState state;
    LoadOptionsState(*FGlobals, {}, state);
    // Must be taken before StoreOptionsState, since it records the values as they are at this
    // moment.
    const TOptionsSnapshot snapshot(*FGlobals);
    const TExamSettings examBefore = FGlobals->ExamSettings();
    const TSessionOptions optionsBefore = FGlobals->Options();
    const TPictureSizePolicy policyBefore = PictureSizePolicy;
    const QString importBefore = FGlobals->ImportDir();

    ChangeEverything(state);
    StoreOptionsState(state, *FGlobals);
    // Proves that the session really changed; otherwise the checks after Restore would pass
    // without it doing anything.
    EXPECT_EQ(FGlobals->ExamSettings().ExamLabel, QStringLiteral("Test"));
    snapshot.Restore(*FGlobals);

    EXPECT_EQ(FGlobals->ExamSettings().ExamLabel, examBefore.ExamLabel);
    EXPECT_EQ(FGlobals->ExamSettings().Font, examBefore.Font);
    EXPECT_EQ(FGlobals->ExamSettings().ExaminerAction, examBefore.ExaminerAction);
    EXPECT_EQ(FGlobals->Options(), optionsBefore);
    // The policy lives outside the session object, so it is compared on its own.
    EXPECT_EQ(PictureSizePolicy.Action, policyBefore.Action);
    EXPECT_EQ(PictureSizePolicy.SizeLimit, policyBefore.SizeLimit);
    EXPECT_EQ(FGlobals->ImportDir(), importBefore);
    // ChangeEverything sets Logon to false and DeletedVisible to true, so both literals are the
    // opposite of the stored state.
    EXPECT_TRUE(FGlobals->Logon());
    EXPECT_FALSE(FGlobals->DeletedVisible());
}

TEST_P(OptionsSettings, TemplateModeLeavesTheCurrentExaminationAlone)
{
    // Puts the template, number 0, in place of examination 5 as the session's examination
    // settings, so the edits below apply to it.
    FGlobals->GetExamGlobals(0, {}, false);
    TOptionsState state;
    LoadOptionsState(*FGlobals, {}, state);
    state.Names[0] = QStringLiteral("Template Term");
    StoreOptionsState(state, *FGlobals);
    SaveOptions(*FGlobals, true, false);
    // An empty result means that the key was never written for examination 5.
    EXPECT_EQ(ReadSetting(QStringLiteral("exam5"), QStringLiteral("Labels"), QStringLiteral("Exam")), QString());
}

// Tests written with TEST_P run only when the suite is instantiated with parameters, so a new
// fixture of this kind needs its own line like this one.
VT_INSTANTIATE_DIALECT_TESTS(OptionsSettings);
