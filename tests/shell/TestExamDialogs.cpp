/*
 * Exercises the logic behind the examination dialogs without opening a window: checks for a new
 * number, completion of sheet areas, the editor's record and the writing of templates. The editor
 * tests fill a TOSCE, load it into a TExamEditState, change that state and store it back. The
 * others run against the exams table, where number 0 is the template and a deleted examination
 * keeps its row. Their results are taken from return values and from SQL on the same database.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "shell/ExamAreas.h"
#include "shell/ExamEditState.h"
#include "shell/ExamTemplateWrites.h"
#include "shell/NewExamChecks.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/shell/ExamTableFixture.h"

namespace
{
    // An examination with every setting the editor shows away from its default.
    void FillExam(TOSCE& exam)
    {
        exam.fExamNo = 12;
        exam.fStyle = osOSCE;
        exam.fBNExamNo = 4;
        exam.fName = QStringLiteral("Finals");
        exam.fExamDate = QDateTime(QDate(2026, 5, 4), QTime(0, 0));
        exam.fLastDate = QDateTime(QDate(2026, 5, 6), QTime(0, 0));
        exam.fFirstTime = QDateTime(QDate(2026, 5, 4), QTime(8, 30));
        exam.fLastTime = QDateTime(QDate(2026, 5, 4), QTime(17, 15));
        // Taken from the clock, unlike the other dates here, and cut to midnight so that two calls
        // on the same day give equal values.
        exam.fChangeDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        exam.fDescription = QStringLiteral("Final year");
        exam.fRubric = QStringLiteral("Read the card.");
        exam.fStatus = esActive;
        exam.fExamDuration = 240;
        exam.fQuestionDuration = 8;
        exam.fScanCandidates = true;
        exam.fStartQn = 3;
        exam.fQnNumbering = nsRoman;
        exam.fQnSeparator = QStringLiteral(")");
        exam.fItemNumbering = nsLowerCase;
        exam.fItemSeparator = QStringLiteral(":");
        exam.fGiveFeedback = true;
        // Set through a method and read back with StoredMaxScore, where the neighbouring scores
        // are plain fields.
        exam.SetMaxScore(180);
        exam.fLowWeight = 5;
        exam.fHighWeight = 95;
        exam.fStnMaxScore = 20;
        exam.fStnBonusScore = 2;
        exam.fStnWeightedScore = 50;
        // Halves such as 12.5 and 55.5 are exact in a float, so a comparison after the round trip
        // is not upset by rounding.
        exam.fStnPassMark = 12.5F;
        exam.fStnPassMarkUsesGrade = true;
        exam.fStnPredictedMark = 11;
        exam.fPassMarkMethod = pmScore;
        exam.fPassMarkScore = pmPercent;
        exam.fPassMarkValue = 55.5F;
        // The score and text lists belong together by position: "0" is "Fail" and "50" is "Pass".
        // The pairs of lists below work the same way.
        exam.fOSCEGradeScore = {QStringLiteral("0"), QStringLiteral("50")};
        exam.fOSCEGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass")};
        // Bound as a reference: the assignments go into the examination itself, not into a copy.
        // The same holds for the borders further down.
        TOSCEScoreDetail& scores = exam.ScoreDetail();
        scores.fQnMaxScore = 4;
        scores.fQnPassMark = 2;
        scores.fQnWeightedScore = 80;
        scores.fBorderlineRating = 3;
        scores.fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
        scores.fGradeText = {QStringLiteral("Poor"), QStringLiteral("Good")};
        scores.SetPrintGradeScore(true);
        scores.fStationScore = {QStringLiteral("0"), QStringLiteral("5")};
        scores.fStationText = {QStringLiteral("Low"), QStringLiteral("High")};
        scores.SetPrintStation(true);
        scores.SetStationFirstOnly(true);
        scores.fResponseScore = {QStringLiteral("0"), QStringLiteral("1")};
        scores.fResponseText = {QStringLiteral("No"), QStringLiteral("Yes")};
        scores.SetPrintResponse(true);
        scores.fImportanceScore = {QStringLiteral("1"), QStringLiteral("3")};
        scores.fImportanceText = {QStringLiteral("Minor"), QStringLiteral("Major")};
        scores.fImportanceDefault = 2;
        TOSCEBorderDetail& borders = exam.BorderDetail();
        borders.fHeaderBorder = TBorder {bsTop, bsBottom};
        borders.fQuestionBorder = TBorder {bsLeft};
        borders.fResponseBorder = rbsEach;
        borders.fRespBorderLine = blDash;
        borders.fRespBorderWidth = blwThick;
    }

    // The caller owns the area until it is moved into a definition.
    std::unique_ptr<TSheetArea> NamedArea(TAreaKind kind, const QString& name)
    {
        auto area = std::make_unique<TSheetArea>();
        area->fAreaKind = kind;
        area->fName = name;
        return area;
    }

    // Keeps the order of the list, which the test of the areas compares.
    QStringList AreaNames(const TSheetDef& definition)
    {
        QStringList names;
        for (const auto& area : definition.fSheetAreas) {
            names << area->fName;
        }
        return names;
    }

    class ExamDialogs : public TExamTableTest
    {
    protected:
        void AddExam(int examNo, TExamStatus status, const QString& name = QStringLiteral("Exam"))
        {
            SaveExam(examNo, status, name);
        }

        // A placeholder can stand for a value but not for a column, so the column name is put into
        // the SQL text and the examination number is bound.
        QVariant Column(const char* column, int examNo)
        {
            return SqlScalar(
                Db(), QStringLiteral("SELECT %1 FROM exams WHERE examno = ?").arg(QLatin1String(column)), {examNo});
        }

        int Count(const QString& sql, const QVariantList& values = {})
        {
            return SqlScalar(Db(), sql, values).toInt();
        }
    };
} // namespace

// --- the new-examination dialog's checks ---------------------------------------------------------------------------

TEST_P(ExamDialogs, NewExamChecksRunInOrderOverEveryRowOfTheTable)
{
    AddExam(0, esInactive, QStringLiteral("Template"));
    AddExam(3, esActive);
    AddExam(4, esDeleted);
    // The list hides the template and deleted examinations; the lookup must still see them.
    FExams->SetFilter(QStringLiteral("(examno <> 0) and (status <> 4)"));

    // Sheet and Client tell whether a type was chosen. Number is text, as typed, so that input
    // which is no number can be tried too.
    struct TRow
    {
        const char* Name;
        bool Sheet;
        bool Client;
        QString Number;
        bool Importing;
        TNewExamProblem Expected;
    };

    // The first row has three faults at once, no sheet type, no examination type and the number
    // "x", and only the first may be reported. Further down, "3" is refused as in use but accepted
    // when importing.
    const TRow rows[] = {
        {"no sheet type comes first", false, false, QStringLiteral("x"), false, nepNoSheet},
        {"no examination type", true, false, QStringLiteral("7"), false, nepNoClient},
        {"number 0", true, true, QStringLiteral("0"), false, nepBadNumber},
        {"not a number", true, true, QStringLiteral("abc"), false, nepBadNumber},
        {"negative", true, true, QStringLiteral("-2"), false, nepBadNumber},
        {"a number in use", true, true, QStringLiteral("3"), false, nepInUse},
        {"a deleted examination's number", true, true, QStringLiteral("4"), false, nepDeleted},
        {"a free number", true, true, QStringLiteral("5"), false, nepNone},
        {"importing overwrites a number in use", true, true, QStringLiteral("3"), true, nepNone},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // The same table serves all the rows, so a check that left it changed could spoil the rows
        // after it.
        EXPECT_EQ(CheckNewExam({row.Sheet, row.Client, row.Number, row.Importing}, FExams.get()), row.Expected);
    }
    // The lookup has to see hidden rows, yet the list must find its filter text and its switch as
    // they were.
    EXPECT_EQ(FExams->Filter(), QStringLiteral("(examno <> 0) and (status <> 4)"));
    EXPECT_TRUE(FExams->Filtered());
    // The caller passes the word for an examination and the number, and the message is built
    // around them.
    EXPECT_EQ(NewExamMessage(nepInUse, QStringLiteral("Exam"), 3), QStringLiteral("Exam number 3 already exists."));
    EXPECT_EQ(NewExamMessage(nepDeleted, QStringLiteral("Exam"), 4),
              QStringLiteral("Exam number 4 already exists, and has been deleted.\r\nReinstate it?"));
    // This message has no place for the number, so the 0 passed here does not appear; the word
    // "Test" does.
    EXPECT_EQ(NewExamMessage(nepNoClient, QStringLiteral("Test"), 0), QStringLiteral("No Test type specified."));
}

TEST_P(ExamDialogs, ReinstatingADeletedExaminationCreatesNothing)
{
    AddExam(4, esDeleted, QStringLiteral("Old"));
    FExams->SetFilter(QStringLiteral("(examno <> 0) and (status <> 4)"));
    // The examination is found although the filter hides deleted ones.
    EXPECT_TRUE(ReinstateExam(*FExams, 4));
    // It returns as inactive, whatever it was before deletion, and keeps its name and number: the
    // row is updated, not replaced.
    EXPECT_EQ(Column("status", 4).toInt(), int(esInactive));
    EXPECT_EQ(Column("examname", 4).toString(), QStringLiteral("Old"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM exams")), 1);
    // There is no examination 9, so there is nothing to reinstate and the answer is false.
    EXPECT_FALSE(ReinstateExam(*FExams, 9));
}

// --- areas ---------------------------------------------------------------------------------------------------------

TEST_P(ExamDialogs, TheExaminationTypeGetsTheSheetTypesAreasOfTheKindsItLacks)
{
    // The sheet type offers one area of each of four kinds; their names tell afterwards where an
    // area came from.
    TSheetDef sheet;
    for (const auto& [kind, name] : {std::pair {akHeader, "sheet header"},
                                     std::pair {akResponse, "sheet response"},
                                     std::pair {akGrade, "sheet grade"},
                                     std::pair {akFooter, "sheet footer"}}) {
        sheet.fSheetAreas.Add(NamedArea(kind, QString::fromLatin1(name)));
    }
    TClientDef client;
    // Added as a definition loads it, so that it counts.
    client.AddArea(NamedArea(akHeader, QStringLiteral("client header")));
    // If the header were not counted, the client would seem to lack one and the rest of the test
    // would prove nothing.
    ASSERT_EQ(client.AreaCount()[akHeader], 1);
    CompleteClientAreas(client, sheet);
    // Headers it has; responses bring the grade areas with them; grades and footers it lacked too.
    const QStringList names = AreaNames(client);
    // One area of its own and four copied ones. The missing response brings "sheet response" and
    // "sheet grade", then the footer follows, and the grade kind, lacking at the start, adds
    // "sheet grade" a second time.
    ASSERT_EQ(names.size(), 5);
    // The client's own header stays in front, and the sheet's header is not copied next to it.
    EXPECT_EQ(client.fSheetAreas.Items(0)->fAreaKind, akHeader);
    EXPECT_EQ(names.mid(1),
              (QStringList {QStringLiteral("sheet response"),
                            QStringLiteral("sheet grade"),
                            QStringLiteral("sheet footer"),
                            QStringLiteral("sheet grade")}));
}

// --- the editor's record -------------------------------------------------------------------------------------------

TEST_P(ExamDialogs, EverySettingLoadedIntoTheEditorIsStoredBackUnchanged)
{
    // The station method uses two numbers of its own in place of a score, so each method needs its
    // own round trip.
    for (const TPassMarkMethod method : {pmScore, pmStations}) {
        SCOPED_TRACE(int(method));
        TOSCE exam(FGlobals.get(), FExams.get());
        FillExam(exam);
        exam.fPassMarkMethod = method;
        if (method == pmStations) {
            exam.fPassMarkSingle = 6;
            exam.fPassMarkDouble = 2;
        }
        TOSCE before(FGlobals.get(), FExams.get());
        // The copy is made before loading, because loading may alter the examination too, as the
        // test of a new one shows.
        before.Assign(&exam);
        const TExamEditState state = LoadExamEditState(exam, false);
        StoreExamEditState(state, exam);
        // Nothing was edited between loading and storing, so any difference is a value lost or
        // altered on the way through the text boxes.
        EXPECT_TRUE(exam.Compare(&before));
        EXPECT_EQ(exam.fPassMarkMethod, method);
    }
}

TEST_P(ExamDialogs, EmptyBoxesStoreTheirDefaults)
{
    struct TRow
    {
        const char* Name;
        // A pointer to a member picks the box to empty, so one loop can serve all the boxes.
        QString TExamEditState::*Box;
        // Reads the stored value back. A function is used because the maximum comes from a method
        // and the others from fields.
        std::function<float(const TOSCE&)> Stored;
        float Expected;
    };

    // Most boxes fall back to 0, but an empty high weight becomes 100 and not the 95 that FillExam
    // set. An empty station maximum is stored as NaN, which keeps "no maximum" apart from a
    // maximum of 0.
    const TRow rows[] = {
        {"maximum", &TExamEditState::MaxScore, [](const TOSCE& e) { return e.StoredMaxScore(); }, 0},
        {"low weight", &TExamEditState::LowWeight, [](const TOSCE& e) { return e.fLowWeight; }, 0},
        {"high weight", &TExamEditState::HighWeight, [](const TOSCE& e) { return e.fHighWeight; }, 100},
        {"pass mark value", &TExamEditState::PassMarkValue, [](const TOSCE& e) { return e.fPassMarkValue; }, 0},
        {"station maximum",
         &TExamEditState::StnMaxScore,
         [](const TOSCE& e) { return e.fStnMaxScore; },
         float(qQNaN())},
        {"station bonus", &TExamEditState::StnBonusScore, [](const TOSCE& e) { return e.fStnBonusScore; }, 0},
        {"station weight", &TExamEditState::StnWeighted, [](const TOSCE& e) { return e.fStnWeightedScore; }, 0},
        {"station pass mark", &TExamEditState::StnPassMark, [](const TOSCE& e) { return e.fStnPassMark; }, 0},
        {"predicted", &TExamEditState::StnPredictedMark, [](const TOSCE& e) { return e.fStnPredictedMark; }, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TOSCE exam(FGlobals.get(), FExams.get());
        // Each case starts from a full examination, so a default found afterwards comes from the
        // emptied box and not from a fresh object.
        FillExam(exam);
        TExamEditState state = LoadExamEditState(exam, false);
        // The member access binds first: row.Box is read, then applied to the state.
        state.*row.Box = QString();
        StoreExamEditState(state, exam);
        const float stored = row.Stored(exam);
        // NaN compares unequal even to itself, so the comparison used for the other rows would
        // fail here.
        if (std::isnan(row.Expected)) {
            EXPECT_TRUE(std::isnan(stored));
        } else {
            EXPECT_FLOAT_EQ(stored, row.Expected);
        }
    }
    // A bank number that is not a number leaves the examination's.
    TOSCE exam(FGlobals.get(), FExams.get());
    FillExam(exam);
    TExamEditState state = LoadExamEditState(exam, false);
    // Unlike the empty boxes above, unreadable text has no default here: the 4 from FillExam
    // stays.
    state.BNExamNo = QStringLiteral("x");
    StoreExamEditState(state, exam);
    EXPECT_EQ(exam.fBNExamNo, 4);
}

TEST_P(ExamDialogs, LoadingANewExaminationMakesItInactiveWithTheWholeDay)
{
    TOSCE exam(FGlobals.get(), FExams.get());
    exam.fExamDate = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
    exam.fStatus = esComplete;
    exam.fStartQn = 0;
    // The second argument marks the examination as new. Loading then writes to the examination as
    // well as to the state: the status goes from complete to inactive and the first question from
    // 0 to 1.
    const TExamEditState state = LoadExamEditState(exam, true);
    EXPECT_EQ(exam.fStatus, esInactive);
    EXPECT_EQ(exam.fStartQn, 1);
    // No last date was set, so it follows the examination date.
    EXPECT_EQ(state.LastDate.date(), QDate(2026, 6, 1));
    EXPECT_EQ(state.FirstTime.time(), QTime(0, 0));
    // The day ends just short of midnight, so the time still belongs to the same day and does not
    // wrap to 0:00.
    EXPECT_EQ(state.LastTime.time(), QTime(23, 59, 59, 136));
}

TEST_P(ExamDialogs, NumbersAreCheckedAsTheEditorDoes)
{
    EXPECT_EQ(ValidExamNumber(QStringLiteral("12"), false), 12);
    // The result is an optional, so false means that no number was accepted. An accepted 0 is a
    // filled optional, as the next line shows, and would not count as false.
    EXPECT_FALSE(ValidExamNumber(QStringLiteral("0"), false));
    // The flag admits 0, the template's number, but not a negative one.
    EXPECT_EQ(ValidExamNumber(QStringLiteral("0"), true), 0);
    EXPECT_FALSE(ValidExamNumber(QStringLiteral("-1"), true));
    // Trailing characters spoil the whole input; it is not cut down to 1.
    EXPECT_FALSE(ValidExamNumber(QStringLiteral("1a"), false));
    TOSCE exam(FGlobals.get(), FExams.get());
    exam.fExamNo = 12;
    // An examination may keep its own number 12 without a check. A different number needs one, and
    // so does 12 itself once the last argument is true.
    EXPECT_FALSE(ExamNumberNeedsCheck(exam, 12, false));
    EXPECT_TRUE(ExamNumberNeedsCheck(exam, 13, false));
    EXPECT_TRUE(ExamNumberNeedsCheck(exam, 12, true));
}

TEST_P(ExamDialogs, AnExaminationTypeWithOtherSheetsAsksBeforeItIsTaken)
{
    struct TRow
    {
        const char* Name;
        bool Examiner;
        bool RolePlayer;
        // The lines expected in the middle of the question; empty means that no question is asked.
        QString Lines;
    };

    const TRow rows[] = {
        {"same sheets", false, false, QString()},
        {"examiner sheet added", true, false, QStringLiteral("\r\nExaminer Sheet added.")},
        {"both added", true, true, QStringLiteral("\r\nExaminer Sheet added.\r\nRole Player Sheet added.")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TOSCE exam(FGlobals.get(), FExams.get());
        exam.fStyle = osOSCE;
        // The examination's present type has neither extra sheet, so the flags of the chosen type
        // alone decide what counts as added.
        exam.fClientDef->fFileName = QStringLiteral("plain");
        exam.fClientDef->fDescription = QStringLiteral("Plain");
        TClientDef chosen;
        chosen.fFileName = QStringLiteral("with-examiner");
        chosen.fDescription = QStringLiteral("With examiner");
        chosen.fExaminerSheet = row.Examiner;
        chosen.fRolePlayerSheet = row.RolePlayer;
        TExamEditState state;
        // The state holds just the address of the chosen type, which must therefore live as long
        // as the state is used.
        state.Client = &chosen;
        const std::optional<QString> question = SheetChangeQuestion(exam, state);
        if (row.Lines.isEmpty()) {
            EXPECT_FALSE(question);
            // With equal sheets there is no question text to compare, and the reverse case is left
            // to the other rows.
            continue;
        }
        ASSERT_TRUE(question);
        EXPECT_EQ(*question,
                  QStringLiteral("Number of supported Sheets is different for selected Exam Type (With examiner) "
                                 "compared to original Exam Type (Plain):\r\n")
                      + row.Lines + QStringLiteral("\r\n\r\nDo you want to continue ?"));
        // The other way round the sheets are removed; an examination without a style asks nothing.
        exam.fClientDef->fExaminerSheet = true;
        exam.fClientDef->fRolePlayerSheet = true;
        // The state points to this object, so the change is seen without filling the state again.
        chosen.fExaminerSheet = false;
        chosen.fRolePlayerSheet = false;
        EXPECT_TRUE(SheetChangeQuestion(exam, state)->contains(QStringLiteral("Examiner Sheet removed.")));
        // The sheets still differ at this point, so it is the missing style alone that suppresses
        // the question.
        exam.fStyle = osNone;
        EXPECT_FALSE(SheetChangeQuestion(exam, state));
    }
}

// --- the template writes -------------------------------------------------------------------------------------------

TEST_P(ExamDialogs, SaveAsTemplateReplacesTheTemplateInOneTransaction)
{
    AddExam(0, esInactive, QStringLiteral("Old template"));
    TOSCE exam(FGlobals.get(), FExams.get());
    FillExam(exam);
    // Stored under number 0, while the examination in memory must still be number 12 afterwards.
    SaveExamAsTemplate(exam, QStringLiteral("ann"));
    EXPECT_EQ(exam.fExamNo, 12);
    // Exactly one row: the old template is replaced, not joined by a second one.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 0")), 1);
    EXPECT_EQ(Column("examname", 0).toString(), QStringLiteral("Finals"));
    EXPECT_EQ(Column("changedby", 0).toString(), QStringLiteral("ann"));

    // A failing insert keeps the template there was.
    ::RefuseInserts(Db(), Kind(), QStringLiteral("exams"), QStringLiteral("NEW.examno = 0"));
    // A name of its own for the failing attempt, so that any trace of it in the table would be
    // noticed.
    exam.fName = QStringLiteral("Never");
    EXPECT_ANY_THROW(SaveExamAsTemplate(exam, QStringLiteral("ann")));
    // The number has to be put right after an exception too, or the editor would go on with an
    // examination numbered 0.
    EXPECT_EQ(exam.fExamNo, 12);
    // The template from the first save is still there, so the removal of the old row is undone
    // together with the failed insert.
    EXPECT_EQ(Column("examname", 0).toString(), QStringLiteral("Finals"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 0")), 1);
}

TEST_P(ExamDialogs, DefaultsWriteAnExistingExaminationAtOnceAndLeaveANewOneUnwritten)
{
    TOSCE templ(FGlobals.get(), FExams.get());
    templ.fExamNo = 0;
    templ.fName = QStringLiteral("Template");
    templ.fDescription = QStringLiteral("From the template");
    templ.fStnPassMark = 7;
    // SaveToFile writes through the shared table, which is therefore put on a new record first.
    FExams->Append();
    templ.SaveToFile();
    AddExam(5, esInactive, QStringLiteral("Mine"));

    TOSCE existing(FGlobals.get(), FExams.get());
    // Find moves the table to the examination and LoadFromFile then reads that record; without a
    // match the rest would work on the wrong row.
    ASSERT_TRUE(existing.Find(5, true));
    existing.LoadFromFile();
    // An examination that is already stored gets the template's settings in memory and in the
    // database at once. It keeps its number 5 and does not take over the template's 0.
    EXPECT_EQ(ResetExamToTemplate(existing, QStringLiteral("bob")), trWritten);
    EXPECT_EQ(existing.fExamNo, 5);
    EXPECT_EQ(Column("description", 5).toString(), QStringLiteral("From the template"));
    EXPECT_FLOAT_EQ(Column("stnpassmark", 5).toFloat(), 7);
    EXPECT_EQ(Column("changedby", 5).toString(), QStringLiteral("bob"));

    TOSCE fresh(FGlobals.get(), FExams.get());
    fresh.fExamNo = 6;
    // There is no row 6, so the settings are loaded into the object only and the result says so;
    // writing is left to a later save.
    EXPECT_EQ(ResetExamToTemplate(fresh, QStringLiteral("bob")), trLoaded);
    EXPECT_EQ(fresh.fDescription, QStringLiteral("From the template"));
    EXPECT_EQ(fresh.fExamNo, 6);
    // A row at this point would leave an examination behind even if the user gave up the dialog.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 6")), 0);

    // Without a template row there is nothing to copy, which has a result of its own and is no
    // exception.
    ExecSql(Db(), QStringLiteral("DELETE FROM exams WHERE examno = 0"));
    EXPECT_EQ(ResetExamToTemplate(fresh, QStringLiteral("bob")), trNoTemplate);
}

// Runs the tests of all four groups, as they share the one fixture.
VT_INSTANTIATE_DIALECT_TESTS(ExamDialogs);
