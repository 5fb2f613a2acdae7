/*
 * Tests the rules behind the station list and then their effect on the database. The first tests
 * need no database: facts and row lists go in, and command states, planned moves, new numbers,
 * responses and refusals come out. In the later ones MoveStationGroup or CloseStationGaps plans a
 * list of moves, and TStationRenumbering::Apply carries it out on stations, items and responses
 * together. The fixture marks each station's rows with its starting number, so a test can tell
 * after a renumbering where every row came from.
 */
#include <cmath>
#include <limits>
#include <numeric>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/Lock.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "shell/NewStationOrder.h"
#include "shell/StationActionRules.h"
#include "shell/StationCreation.h"
#include "shell/StationDocuments.h"
#include "shell/StationEditorValues.h"
#include "shell/StationRenumbering.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/support/ReadCut.h"

namespace
{
    // The words of the text (or the texts) as a list.
    QStringList L(const char* words)
    {
        // Splits at each single blank, so L("0 1 2") gives three entries and no entry can itself
        // contain a blank.
        return QString::fromLatin1(words).split(u' ');
    }
} // namespace

namespace
{
    // Stands for "no value" in the item default tests. NaN is unequal even to itself, so results
    // are checked with std::isnan and not with EXPECT_EQ.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

    // Every privilege, an unlocked examination with an open table of stations 1 to rows, the first current.
    TStationListFacts Unlocked(int rows)
    {
        TStationListFacts facts;
        facts.Status = esInactive;
        facts.CanCreateQn = facts.CanViewQn = facts.CanModifyQn = facts.CanDeleteQn = facts.CanModifyExam = true;
        facts.Open = true;
        facts.Rows = rows;
        facts.CurrentNumber = 1;
        // The first station is current, so a way down exists only if a second row follows.
        // CanMoveUp is left at its default.
        facts.CanMoveDown = rows > 1;
        return facts;
    }

    bool Enabled(const TStationListFacts& facts, TActionId id)
    {
        const TStationListState state = StationActionsFor(facts);
        const auto found = state.Actions.find(id);
        // A command that is absent from the state, or whose Enabled is not set, counts as disabled
        // here. A test that must tell "set to false" from "not set" has to look at the state
        // itself.
        return found != state.Actions.end() && found->second.Enabled.value_or(false);
    }

    std::vector<TStationRow> Stations(std::initializer_list<std::pair<int, bool>> numbersLinked)
    {
        std::vector<TStationRow> rows;
        for (const auto& [number, linked] : numbersLinked) {
            // The flag says whether a station is linked to the one before it. The constant 1 is
            // the same for every row and comes back as the first value of each move expected
            // below.
            rows.push_back({number, 1, ossWritten, linked});
        }
        return rows;
    }
} // namespace

TEST(StationActions, EnablingFollowsStatusPrivilegesAndRows)
{
    // Each case starts from Unlocked and changes only what its rule needs, and its name is printed
    // on failure. The cap on stations is 255: with 254 rows one more may be added, with 255 none.
    const struct
    {
        const char* Name;
        TStationListFacts Facts;
        TActionId Id;
        bool Enabled;
    } cases[] = {
        {"add below the cap", Unlocked(254), actStationAdd, true},
        {"add at the cap", Unlocked(255), actStationAdd, false},
        {"add to an empty examination", Unlocked(0), actStationAdd, true},
        {"add while a command works",
         [] {
             auto f = Unlocked(3);
             f.Enable = false;
             return f;
         }(),
         actStationAdd,
         false},
        {"add to a locked examination",
         [] {
             auto f = Unlocked(3);
             f.Status = esActive;
             return f;
         }(),
         actStationAdd,
         false},
        {"add without the privilege",
         [] {
             auto f = Unlocked(3);
             f.CanCreateQn = false;
             return f;
         }(),
         actStationAdd,
         false},
        {"delete without rows", Unlocked(0), actStationDelete, false},
        {"delete", Unlocked(1), actStationDelete, true},
        {"edit a locked examination's station",
         [] {
             // Locking stops stations from being added, but the edit command stays enabled.
             auto f = Unlocked(2);
             f.Status = esActive;
             return f;
         }(),
         actStationEdit,
         true},
        {"up from the first group", Unlocked(3), actStationUp, false},
        {"up from a later group",
         [] {
             auto f = Unlocked(3);
             // Whether a group can move is a fact passed in. The current number is set along with
             // it so that the facts describe a list that could exist.
             f.CanMoveUp = true;
             f.CurrentNumber = 2;
             return f;
         }(),
         actStationUp,
         true},
        {"down from the last group",
         [] {
             auto f = Unlocked(3);
             f.CanMoveDown = false;
             f.CurrentNumber = 3;
             return f;
         }(),
         actStationDown,
         false},
        {"down from the first group", Unlocked(3), actStationDown, true},
        {"down with one station", Unlocked(1), actStationDown, false},
        {"lock an unlocked examination", Unlocked(1), actStationExamLock, true},
        {"unlock an unlocked examination", Unlocked(1), actStationExamUnlock, false},
        {"unlock a locked examination",
         [] {
             auto f = Unlocked(1);
             f.Status = esActive;
             return f;
         }(),
         actStationExamUnlock,
         true},
        {"unlock without the privilege",
         [] {
             auto f = Unlocked(1);
             // The examination is locked here, so the missing privilege is the only thing that can
             // keep unlocking disabled.
             f.Status = esComplete;
             f.CanModifyExam = false;
             return f;
         }(),
         actStationExamUnlock,
         false},
    };

    for (const auto& c : cases) {
        EXPECT_EQ(Enabled(c.Facts, c.Id), c.Enabled) << c.Name;
    }
}

TEST(StationActions, CommandsWithoutTheirServiceStayDisabledAndSayWhy)
{
    TStationListFacts facts = Unlocked(3);
    facts.CanModifyExam = true;
    const TStationListState state = StationActionsFor(facts);
    for (const TActionId id : {actStationOpen,
                               actStationPrint,
                               actStationScan,
                               actStationSetPassMarks,
                               actStationSave,
                               actStationLoad,
                               actStationList}) {
        const TCommandState& command = state.Actions.at(id);
        // Falls back to true, the opposite of the helper Enabled, so a command whose state was
        // left unset fails the test. It must be disabled explicitly.
        EXPECT_FALSE(command.Enabled.value_or(true)) << id;
        ASSERT_TRUE(command.Hint.has_value()) << id;
        EXPECT_TRUE(command.Hint->contains(QStringLiteral("not available"))) << id;
    }
    // Each flag brings back the commands that depend on it: printing, the pass marks from the
    // grade statistics, and loading from a bank.
    facts.Printing = facts.GradeStatistics = facts.Banks = true;
    EXPECT_TRUE(Enabled(facts, actStationPrint));
    EXPECT_TRUE(Enabled(facts, actStationSetPassMarks));
    EXPECT_TRUE(Enabled(facts, actStationLoad));
    // A command whose service came back says again what it does; Open names the sheet it opens in the term used.
    EXPECT_EQ(StationActionsFor(facts).Actions.at(actStationPrint).Hint, ActionDef(actStationPrint).Hint);
    facts.Sheets = true;
    facts.CandLabel = QStringLiteral("Student");
    facts.ExaminerSheet = true;
    // The term is put into the plural possessive, so "Student" becomes "Students'" in the hint.
    EXPECT_EQ(StationActionsFor(facts).Actions.at(actStationOpen).Hint, QStringLiteral("Open Students' Sheet"));
}

TEST(StationActions, SheetCommandsFollowTheClientDefinitionAndTheStationStyle)
{
    // The first three fields go into the facts and the last three are the expected result. The
    // submenu appears as soon as one of the two sheets is defined. Visibility follows the client
    // definition alone, while enabling also depends on the style: the examiner's sheet is visible
    // but disabled for ossPrep, and the role player's sheet is enabled here only for ossRolePlay.
    const struct
    {
        bool Examiner;
        bool RolePlayer;
        TOSCEStnStyle Style;
        bool Submenu;
        bool ExaminerEnabled;
        bool RolePlayerEnabled;
    } cases[] = {{false, false, ossWritten, false, false, false},
                 {true, false, ossPrep, true, false, false},
                 {true, false, ossInteractive, true, true, false},
                 {true, true, ossRolePlay, true, true, true},
                 {false, true, ossWritten, true, false, false}};

    for (const auto& c : cases) {
        TStationListFacts facts = Unlocked(2);
        facts.Sheets = true;
        facts.ExaminerSheet = c.Examiner;
        facts.RolePlayerSheet = c.RolePlayer;
        facts.Style = c.Style;
        const TStationListState state = StationActionsFor(facts);
        EXPECT_EQ(state.SheetSubmenu, c.Submenu) << c.Style;
        EXPECT_EQ(*state.Actions.at(actStationExaminer).Visible, c.Examiner);
        EXPECT_EQ(*state.Actions.at(actStationExaminer).Enabled, c.ExaminerEnabled) << c.Style;
        EXPECT_EQ(*state.Actions.at(actStationRolePlayer).Enabled, c.RolePlayerEnabled) << c.Style;
    }
}

TEST(StationGroups, MovesSwapLinkedGroupsWithTheirNeighbours)
{
    // 1, then 2 with 3 and 4 linked to it, then 5.
    const auto rows = Stations({{1, false}, {2, false}, {3, true}, {4, true}, {5, false}});
    // The second argument is an index into the rows, not a station number, and the pair tells
    // whether the group can move up and down. Index 3 is station 4, in the middle group, so both
    // are true.
    EXPECT_EQ(StationGroupMoves(rows, 0), std::make_pair(false, true));
    EXPECT_EQ(StationGroupMoves(rows, 3), std::make_pair(true, true));
    EXPECT_EQ(StationGroupMoves(rows, 4), std::make_pair(true, false));
    // Picking any row of a group moves the whole group. Stations 2, 3 and 4 take the numbers 1, 2
    // and 3, and station 1 goes behind them as 4. A move holds the old number second and the new
    // number third.
    EXPECT_EQ(MoveStationGroup(rows, 3, true), (TStationMoves {{1, 2, 1}, {1, 3, 2}, {1, 4, 3}, {1, 1, 4}}));
    // Downwards the single station 5 takes the front number 2, and the group 2 to 4 shifts by one
    // to 3 to 5. The moves are listed in the order of the new numbers.
    EXPECT_EQ(MoveStationGroup(rows, 2, false), (TStationMoves {{1, 5, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}}));
    // The first group has nothing above it and the last nothing below, so the plan is empty and
    // nothing would be renumbered.
    EXPECT_TRUE(MoveStationGroup(rows, 0, true).empty());
    EXPECT_TRUE(MoveStationGroup(rows, 4, false).empty());
}

TEST(StationGroups, TheHeaderStationKeepsNumberZero)
{
    // The header 0, then 1, then 2 with 3 linked to it.
    auto rows = Stations({{0, false}, {1, false}, {2, false}, {3, true}});
    // Stations gives every row the style ossWritten, so the header has to be marked by hand.
    // Without this the row would be an ordinary station that happens to carry number 0.
    rows.front().Style = ossHeader;
    EXPECT_EQ(StationGroupMoves(rows, 0), std::make_pair(false, false));
    EXPECT_EQ(StationGroupMoves(rows, 1), std::make_pair(false, true));
    EXPECT_EQ(StationGroupMoves(rows, 3), std::make_pair(true, false));
    EXPECT_TRUE(MoveStationGroup(rows, 0, false).empty());
    // Index 1 is station 1. The only row above it is the header, which gives up its place to no
    // one.
    EXPECT_TRUE(MoveStationGroup(rows, 1, true).empty());
    // Index 3 is station 3, linked to 2, so both move above station 1. The numbering after the
    // header starts at 1 and the header has no move of its own.
    EXPECT_EQ(MoveStationGroup(rows, 3, true), (TStationMoves {{1, 2, 1}, {1, 3, 2}, {1, 1, 3}}));
}

TEST(StationGroups, GapsCloseFromTheHeaderOrFromOne)
{
    auto rows = Stations({{1, false}, {2, false}, {4, false}, {5, false}});
    // Stations 1 and 2 already have the right numbers and get no move. Only 4 and 5 are pulled
    // down to 3 and 4.
    EXPECT_EQ(CloseStationGaps(rows), (TStationMoves {{1, 4, 3}, {1, 5, 4}}));
    rows = Stations({{0, false}, {2, false}, {3, false}});
    rows.front().Style = ossHeader;
    // With a header at 0 the next station must be 1, so 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(CloseStationGaps(rows), (TStationMoves {{1, 2, 1}, {1, 3, 2}}));
    EXPECT_TRUE(CloseStationGaps({}).empty());
}

TEST(NewStation, OrderAndLabelNumber)
{
    std::vector<int> tenStations(10);
    // Fills the list with the numbers 1 to 10, which makes 11 the next free one.
    std::iota(tenStations.begin(), tenStations.end(), 1);
    TNewStationOrder order(tenStations);
    EXPECT_EQ(order.Order(), 11);
    EXPECT_EQ(order.LabelNumber(1), 11);
    // Labels count on from the order: the first new station gets 11, the fifth 11 + 5 - 1 = 15.
    EXPECT_EQ(order.LabelNumber(5), 15);
    // An examination without stations starts at 1, because 0 is kept for the header.
    EXPECT_EQ(TNewStationOrder({}).Order(), 1);

    // Header chosen and given up again: number 0 is the header station's alone.
    EXPECT_TRUE(order.ChooseStyle(ossHeader));
    EXPECT_EQ(order.Order(), 0);
    EXPECT_TRUE(order.ChooseStyle(ossRolePlay));
    EXPECT_EQ(order.Order(), 11);

    TNewStationOrder withHeader({0, 1, 2});
    EXPECT_TRUE(withHeader.HeaderPresent());
    // A second header is refused, and the order stays one above the highest number, 2 + 1 = 3.
    EXPECT_FALSE(withHeader.ChooseStyle(ossHeader));
    EXPECT_EQ(withHeader.Order(), 3);
}

namespace
{
    // An area of a pre-printed or grade sheet: its kind, response number, text, and a response box unless empty.
    std::unique_ptr<TSheetArea> Area(TAreaKind kind, int responseNo, const char* text, bool box = true)
    {
        auto area = std::make_unique<TSheetArea>();
        area->fAreaKind = kind;
        area->fResponseNo = responseNo;
        area->fText = QByteArray(text);
        area->fRect = {100, 100, 500, 200};
        // Without a box fRespRect keeps its default, which AddSheetResponses treats as an area
        // that has no place for a response.
        if (box) {
            area->fRespRect = {400, 120, 480, 140};
        }
        return area;
    }

    // An examination of that style whose sheet definition the test fills, with a station whose default scales
    // tell the response scale from the grade scale.
    struct TSheetStation
    {
        explicit TSheetStation(TOSCEStyle style = osOSCE)
        {
            exam.fStyle = style;
            exam.fSheetDef = std::make_unique<TSheetDef>();
            // Needed by the rule for grade areas alone, where the test sets fExaminerSheet to
            // choose between examiner and candidate.
            exam.fClientDef = std::make_unique<TClientDef>();
            TOSCEScoreDetail& scores = station.StationDetail().ScoreDetail();
            scores.fResponseScore = L("0 1 2");
            scores.fResponseText = L("No Partly Yes");
            scores.fStationScore = L("0 5 10");
            scores.fStationText = L("Fail Borderline Pass");
        }

        TSheetDef& Sheet()
        {
            return *exam.fSheetDef;
        }

        // Must stay declared before station, whose initialiser takes its address. Members are
        // built in this order and destroyed in reverse, so the examination outlives the station
        // that points to it.
        TOSCE exam {nullptr};
        TOSCEStation station {&exam};
    };
} // namespace

// The first sheet rule that applies gives the new station its responses: a responses-only sheet one item of that
// many responses on the response scale, at least one; a pre-printed sheet one item with a placed response for each
// response or grade area that has a box; grade areas alone predefined grade responses of the examiner when the
// client definition has examiner sheets, else of the candidate; several marks in an extended-matching examination.
TEST(NewStation, SheetDefinitionGivesTheFirstResponses)
{
    // A count of 0 checks the lower limit, since max(1, 0) still gives one response. A count of 4
    // is taken as it is.
    for (const int count : {0, 4}) {
        TSheetStation fixture(osExtended);
        fixture.Sheet().fResponsesOnly = true;
        // Later rules would apply too; the first one wins.
        fixture.Sheet().fPrePrinted = true;
        fixture.Sheet().AddArea(Area(akGrade, 1, "Overall"));
        AddSheetResponses(fixture.station, fixture.exam, count);
        const auto& items = fixture.station.fItems[ptCandidate];
        ASSERT_EQ(items.Count(), 1);
        ASSERT_EQ(items[0].Responses().Count(), std::max(1, count));
        const TCustomOSCEResponse& response = *items[0].Responses().Items(0);
        EXPECT_EQ(response.fScoreList, L("0 1 2"));
        EXPECT_EQ(response.fTextList, L("No Partly Yes"));
        // Several marks come from the style osExtended. The pre-printed case below uses the
        // default osOSCE and expects false.
        EXPECT_TRUE(response.fMultiMark);
        // The grade area added above would have ended up among the specials if a later rule had
        // run as well.
        EXPECT_TRUE(fixture.station.fSpecials[ptCandidate].IsEmpty());
    }

    {
        TSheetStation fixture;
        fixture.Sheet().fPrePrinted = true;
        fixture.Sheet().AddArea(Area(akResponse, 1, "History"));
        fixture.Sheet().AddArea(Area(akResponse, 2, "No box", false));
        fixture.Sheet().AddArea(Area(akGrade, -1, "Global"));
        fixture.Sheet().AddArea(Area(akHeader, 3, "Heading"));
        // The count of 9 has no effect for a pre-printed sheet, where the areas decide how many
        // responses there are.
        AddSheetResponses(fixture.station, fixture.exam, 9);
        const auto& items = fixture.station.fItems[ptCandidate];
        ASSERT_EQ(items.Count(), 1);
        const auto& responses = items[0].Responses();
        // Of the four areas two remain: "No box" has no response box, and "Heading" is neither a
        // response nor a grade area.
        ASSERT_EQ(responses.Count(), 2);
        const TCustomOSCEResponse& history = *responses.Items(0);
        EXPECT_EQ(history.fText, QByteArray("History"));
        EXPECT_EQ(history.fKind, rtNormal);
        EXPECT_EQ(history.fScoreList, L("0 1 2"));
        EXPECT_EQ(history.fFirstResp, 1);
        EXPECT_EQ(history.fLastResp, 1);
        EXPECT_EQ(history.fPage, 1);
        EXPECT_FALSE(history.fMultiMark);
        const TCustomOSCEResponse& global = *responses.Items(1);
        EXPECT_EQ(global.fKind, rtGrade);
        EXPECT_EQ(global.fScoreList, L("0 5 10"));
        EXPECT_EQ(global.fTextList, L("Fail Borderline Pass"));
        // The area's response number is passed on unchanged, even a negative one.
        EXPECT_EQ(global.fFirstResp, -1);
    }

    for (const bool examinerSheet : {false, true}) {
        SCOPED_TRACE(examinerSheet);
        TSheetStation fixture;
        fixture.exam.fClientDef->fExaminerSheet = examinerSheet;
        // The response area has a box but gives nothing on a sheet that is not pre-printed. Only
        // the two grade areas count, and the 3 passed below has no effect either.
        fixture.Sheet().AddArea(Area(akResponse, 1, "Ignored"));
        fixture.Sheet().AddArea(Area(akGrade, 1, "Overall"));
        fixture.Sheet().AddArea(Area(akGrade, 2, "Communication"));
        AddSheetResponses(fixture.station, fixture.exam, 3);
        const TPersonType person = examinerSheet ? ptExaminer : ptCandidate;
        const TPersonType other = examinerSheet ? ptCandidate : ptExaminer;
        // Grades go to the specials and not to the items, and the other person gets none, so both
        // places are checked for being empty.
        EXPECT_TRUE(fixture.station.fItems[person].IsEmpty());
        EXPECT_TRUE(fixture.station.fSpecials[other].IsEmpty());
        const auto& specials = fixture.station.fSpecials[person];
        ASSERT_EQ(specials.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TOSCEResponse& grade = specials[i];
            EXPECT_EQ(grade.fKind, rtGrade);
            EXPECT_TRUE(grade.fPreDefined);
            EXPECT_FALSE(grade.fPrintText);
            EXPECT_EQ(grade.fScoreList, L("0 5 10"));
            // Response numbers 1 and 2 come from the areas, in the order in which they were added.
            EXPECT_EQ(grade.fFirstResp, i + 1);
            EXPECT_EQ(grade.fPage, 1);
        }
        EXPECT_EQ(specials[1].fText, QByteArray("Communication"));
    }

    {
        // A sheet with neither rule, and an examination without a sheet definition, add nothing.
        TSheetStation fixture;
        fixture.Sheet().AddArea(Area(akResponse, 1, "Plain"));
        AddSheetResponses(fixture.station, fixture.exam, 3);
        EXPECT_TRUE(fixture.station.fItems[ptCandidate].IsEmpty());
        fixture.exam.fSheetDef.reset();
        AddSheetResponses(fixture.station, fixture.exam, 3);
        EXPECT_TRUE(fixture.station.fItems[ptCandidate].IsEmpty());
    }
}

TEST(StationEditor, ItemDefaultsShownAndStoredAgainstTheExaminations)
{
    // A station value of NaN means that the station follows the examination, so the examination's
    // 10 is shown. An own value such as 4 takes precedence.
    EXPECT_EQ(ShownItemDefault(NaN, 10), 10);
    EXPECT_EQ(ShownItemDefault(4, 10), 4);
    // The reverse direction: a value equal to the examination's is stored as NaN, so a station
    // keeps only what differs.
    EXPECT_TRUE(std::isnan(StoredItemDefault(10, 10)));
    EXPECT_EQ(StoredItemDefault(4, 10), 4);
    // No examination value: the station keeps none either.
    EXPECT_TRUE(std::isnan(StoredItemDefault(4, NaN)));
}

TEST(StationDocuments, MissingFilesAndProgramsAreRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Creates a file with the same one-byte content each time, so the answers can differ only
    // through the name and the execute permission.
    const auto make = [&folder](const QString& name, bool executable) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (executable) {
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
        return file.fileName();
    };
    // An empty text means that the document may be opened. Otherwise the text is the reason for
    // the refusal.
    EXPECT_TRUE(DocumentRefusal(make(QStringLiteral("notes.txt"), false)).isEmpty());
    const QString missing = folder.filePath(QStringLiteral("gone.pdf"));
    EXPECT_TRUE(DocumentRefusal(missing).contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(DocumentRefusal(missing).contains(missing));
    EXPECT_TRUE(DocumentRefusal(make(QStringLiteral("run.sh"), true)).contains(QStringLiteral("program")));
    // This file has no execute permission, so it is its name that makes it count as a program.
    EXPECT_TRUE(DocumentRefusal(make(QStringLiteral("app.desktop"), false)).contains(QStringLiteral("program")));
}

namespace
{
    // Stations 1 to 5 of examination 5 with an item and a response each (and a station 3 of another
    // examination and of a bank), for the renumbering on both dialects.
    class StationRenumbering : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            for (int number = 1; number <= 5; ++number) {
                AddStation(5, number);
            }
            AddStation(6, 3);
            Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('B1', 'Bank one')"));
            Exec(QStringLiteral("INSERT INTO osce (bank, examno, qnnumber, version, language, title) "
                                "VALUES ('B1', 0, 3, 1, 0, 'bank copy')"));
        }

        void AddStation(int examNo, int number)
        {
            // Title, item score and scorelist all carry the starting number: station 4 gets "S4",
            // 4 and "S4". They stay with their rows when qnnumber changes, which is how Numbers
            // recognises rows that were separated.
            const QString title = QStringLiteral("S%1").arg(number);
            Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (?, ?, 1, 0, ?)"),
                 {examNo, number, title});
            Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber, score) "
                                "VALUES (?, ?, 1, 0, 0, ?)"),
                 {examNo, number, number});
            Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno, "
                                "scorelist) VALUES (?, ?, 1, 0, 0, 0, ?)"),
                 {examNo, number, title});
        }

        // Examination 5's stations as "number:title" in number order, with each one's item and response checked.
        QStringList Numbers()
        {
            // The stations are read to the end first, and only then does the loop below run its
            // own queries on the same connection.
            QList<std::pair<int, QString>> stations;
            QSqlQuery rows = ExecSql(Db(),
                                     QStringLiteral("SELECT qnnumber, title FROM osce WHERE examno = 5 "
                                                    "ORDER BY qnnumber"));
            while (rows.next()) {
                stations.append({rows.value(0).toInt(), rows.value(1).toString()});
            }
            QStringList result;
            for (const auto& [number, title] : stations) {
                EXPECT_EQ(Scalar(QStringLiteral("SELECT score FROM osceit WHERE examno = 5 AND qnnumber = ?"), {number})
                              .toInt(),
                          title.mid(1).toInt());
                EXPECT_EQ(
                    Scalar(QStringLiteral("SELECT scorelist FROM osceresp WHERE examno = 5 AND qnnumber = ?"), {number})
                        .toString(),
                    title);
                result << QStringLiteral("%1:%2").arg(number).arg(title);
            }
            return result;
        }
    };

    // Makes the database itself refuse an update, so that a failure can be provoked in the middle
    // of a renumbering. The condition is pasted into the statement and must be valid in both
    // dialects. It refers to the row as NEW, and updates that do not meet it go through.
    void RefuseUpdates(QSqlDatabase& db, TSqlDialectKind kind, const QString& table, const QString& condition)
    {
        const QString name = QStringLiteral("vt_refuse_update_") + table;
        if (kind == TSqlDialectKind::skSQLite) {
            // ABORT undoes only the failing statement and leaves the transaction open in SQLite,
            // so earlier updates disappear only if the caller rolls back.
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, "
                                   "'refused'); END")
                        .arg(name, table, condition));
        } else {
            // PostgreSQL needs a function for the trigger to call. RETURN NEW lets the other
            // updates pass, whereas a BEFORE trigger that returned NULL would skip the row
            // silently.
            ExecSql(db,
                    QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION "
                                   "'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                        .arg(name, condition));
            ExecSql(db,
                    QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                        .arg(name, table));
        }
    }
} // namespace

TEST_P(StationRenumbering, GapsCloseWithItemsAndResponsesInOneTransaction)
{
    for (const char* table : {"osce", "osceit", "osceresp"}) {
        // The station has to go from all three tables, or its leftover item and response would
        // share number 3 with the rows that move there.
        Exec(QStringLiteral("DELETE FROM %1 WHERE examno = 5 AND qnnumber = 3").arg(QLatin1String(table)));
    }
    TStationRenumbering renumbering(Db(), 5, QStringLiteral("Station"), QStringLiteral("Ann"));
    // The plan comes from rows written out by hand and not read from the table, so they must match
    // what the deletion left.
    renumbering.Apply(CloseStationGaps(Stations({{1, false}, {2, false}, {4, false}, {5, false}})));
    // The entry "3:S4" means that the station now numbered 3 started as 4. Numbers also checks
    // that its item and response came along.
    EXPECT_EQ(Numbers(), L("1:S1 2:S2 3:S4 4:S5"));
    // Other examinations and the banks keep their numbers.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE qnnumber = 3 AND examno <> 5")).toInt(), 2);
}

TEST_P(StationRenumbering, AGroupMovesUpAndDown)
{
    TStationRenumbering renumbering(Db(), 5, QStringLiteral("Station"), QStringLiteral("Ann"));
    const auto rows = Stations({{1, false}, {2, false}, {3, true}, {4, false}, {5, false}});
    // Index 2 is station 3, linked to 2, so the pair moves above station 1 and the titles read S2,
    // S3, S1.
    renumbering.Apply(MoveStationGroup(rows, 2, true));
    EXPECT_EQ(Numbers(), L("1:S2 2:S3 3:S1 4:S4 5:S5"));
    // The rows describe the list after the first move, with the linked pair now at 1 and 2. Moving
    // it down past station 3 restores the starting order.
    renumbering.Apply(
        MoveStationGroup(Stations({{1, false}, {2, true}, {3, false}, {4, false}, {5, false}}), 0, false));
    EXPECT_EQ(Numbers(), L("1:S1 2:S2 3:S3 4:S4 5:S5"));
}

TEST_P(StationRenumbering, AFailureHalfwayChangesNothing)
{
    // Station 5 is to change places with 4, so the response row of S4 must be updated at some
    // point, and exactly that update is refused.
    RefuseUpdates(Db(), Kind(), QStringLiteral("osceresp"), QStringLiteral("NEW.scorelist = 'S4'"));
    TStationRenumbering renumbering(Db(), 5, QStringLiteral("Station"), QStringLiteral("Ann"));
    const auto rows = Stations({{1, false}, {2, false}, {3, false}, {4, false}, {5, false}});
    EXPECT_ANY_THROW(renumbering.Apply(MoveStationGroup(rows, 4, true)));
    // Numbers looks at items and responses as well, so a change left behind in any of the three
    // tables would show here.
    EXPECT_EQ(Numbers(), L("1:S1 2:S2 3:S3 4:S4 5:S5"));
}

TEST_P(StationRenumbering, AStationLockedElsewhereStopsIt)
{
    QString holder = QStringLiteral("Bob");
    QDateTime since;
    // The key is made of the examination and the station number, so Bob holds station 4 of
    // examination 5.
    ASSERT_TRUE(GetLock(Db(), QStringLiteral("osce"), QStringLiteral("5_4"), holder, since));
    TStationRenumbering renumbering(Db(), 5, QStringLiteral("Station"), QStringLiteral("Ann"));
    // Station 3 is free, but 4 belongs to Bob, so the request as a whole fails. The text returned
    // names the holder.
    const QString held = renumbering.Lock({3, 4, 5});
    EXPECT_TRUE(held.contains(QStringLiteral("Bob"))) << held.toStdString();
    // The lock taken before the refusal goes at once, while the object lives on: Bob's alone is left.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT lockedby FROM locks WHERE type = 'osce'")).toString(),
              QStringLiteral("Bob"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM locks WHERE type = 'osce'")).toInt(), 1);
}

TEST_P(StationRenumbering, ANumberTakenMeanwhileIsNotAddedTwice)
{
    TtwExamTable table(5);
    table.SetTableName(QStringLiteral("osce"));
    table.Open();
    TOSCE exam(nullptr);
    exam.fExamNo = 5;
    // Another program adds station 6 after this one read the list.
    QSqlDatabase other = Database().OpenConnection();
    // Written through a second connection after the table was opened, so the rows the table has
    // read do not include station 6.
    ExecSql(other,
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (5, 6, 1, 0, 'S6')"));
    TOSCEStation station(&exam);
    station.fExamNo = 5;
    station.Header().fNumber = 6;
    station.SetTitle(QStringLiteral("Mine"));
    // A number already taken is reported by false and not by an exception, and the row of the
    // other program stays the only one.
    EXPECT_FALSE(InsertNewStation(table, station));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 5 AND qnnumber = 6")).toInt(), 1);
    station.Header().fNumber = 7;
    EXPECT_TRUE(InsertNewStation(table, station));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM osce WHERE examno = 5 AND qnnumber = 7")).toString(),
              QStringLiteral("Mine"));
    // Five stations from the fixture, station 6 from the other connection and the new station 7.
    // The count shows that the table was read again and now holds the other program's row too.
    EXPECT_EQ(table.RecordCount(), 7);
}

// A station added while the stations cannot be read again afterwards (on PostgreSQL the session ended from another
// session, on SQLite a damaged page of the table): the program goes on, with the list closed rather than holding rows
// that may not be the database's, and nothing of a write that failed is stored.
TEST_P(StationRenumbering, AStationAddedWhenTheListCannotBeReadAgainClosesTheList)
{
    const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
    if (!postgres) {
        // Stations enough for the table to have a page in the middle of the examination's rows.
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) WITH RECURSIVE s(n) AS "
                            "(SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 200) SELECT 5, 100 + n, 1, 0, ? FROM s"),
             {QString(2000, u'x')});
    }
    TtwExamTable table(5);
    table.SetTableName(QStringLiteral("osce"));
    // Opened while the table is still readable, so that the failure falls on the insertion or on
    // the reading after it.
    table.Open();
    TOSCE exam(nullptr);
    exam.fExamNo = 5;
    TOSCEStation station(&exam);
    station.fExamNo = 5;
    station.Header().fNumber = 6;
    station.SetTitle(QStringLiteral("Mine"));
    if (postgres) {
        // The sessions are ended from a second connection, and at least one must have been cut or
        // the test would prove nothing.
        QSqlDatabase other = Database().OpenConnection();
        ASSERT_GE(TestSupport::CutOtherSessions(other, TestSupport::scTerminate), 1);
        EXPECT_ANY_THROW(InsertNewStation(table, station));
        // The fixture's own session was ended as well, so it is reopened before the database can
        // be asked whether a row was stored.
        Db().close();
        ASSERT_TRUE(Db().open());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 5 AND qnnumber = 6")).toInt(), 0);
    } else {
        ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("osce")));
        try {
            // Whether this throws depends on whether the write itself touches the damaged page, so
            // both outcomes are accepted. An exception of another type would still fail the test.
            InsertNewStation(table, station);
        } catch (const ETwError&) {
            // The write may meet the damage too; either way the list is not read again.
        }
    }
    // Holds for both dialects: the table is closed and reports no rows, where it would otherwise
    // go on showing the rows read before the failure.
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);
}

// TEST_P only defines tests; they run once the suite is instantiated with its parameters, which is
// done here for the database tests above.
VT_INSTANTIATE_DIALECT_TESTS(StationRenumbering);
