/*
 * Tests which columns the export options offer and how the choices are stored. The fixture puts
 * one candidate, one examiner and one response into examination 5 and gives the model three extra
 * fields. Offered asks for the columns of a mode given the current data, Confirm plays the part of
 * a confirmed dialog by reading, changing, writing and saving, and Stored looks up the saved
 * value. Since several modes share a section, some tests write in one mode and check that what
 * another wrote is still there.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCEADOData.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ExportOptions.h"
#include "reporting/SortOrderOptions.h"
#include "tests/model/ModelSessionFixture.h"

// The choices of the "Export Scores" dialog: the columns each mode offers for an examination's records, responses
// and first rows, and the keys each mode keeps in its section beside those of the other modes sharing it.
namespace
{
    // The INSERT statements of the fixture spell this number out as 5, so the two have to be
    // changed together.
    constexpr int ExportExamNo = 5;

    // Each constant is one use of the dialog; a flag not named keeps its default. The flags decide
    // the offered columns, the section and the keys written.
    const TExportMode ScoreExport {.Exporting = true, .Results = true};
    const TExportMode ExaminerScores {.Exporting = true, .Scores = true};
    const TExportMode ResultsList {.Results = true};
    const TExportMode CandidateList {};
    const TExportMode ExaminerList {.Examiners = true};

    class ExportOptions : public TModelSessionTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->GetExamGlobals(ExportExamNo, {}, true);
            FGlobals->SetCurrentExam(ExportExamNo);
            FOSCE.fExamNo = ExportExamNo;
            FOSCE.fStyle = osExtended;
            FOSCE.fOSCEGradeText = QStringList {QStringLiteral("Fail"), QStringLiteral("Pass")};
            // The flags send each field to a different place: Room and Seat, marked for export,
            // appear in the score export, while Desk, marked for reports, appears in the lists.
            // The columns carry the description, not the field's key.
            TExtraField& room = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Room"));
            room.fDescription = QStringLiteral("Exam Room");
            room.fExport = true;
            TExtraField& desk = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Desk"));
            desk.fDescription = QStringLiteral("Desk Number");
            desk.fReport = true;
            TExtraField& seat = FOSCE.fSheetDef->ExtraFields().AddField(QStringLiteral("Seat"));
            seat.fDescription = QStringLiteral("Seat Used");
            seat.fExport = true;
            FOSCE.fSheetDef->fExaminerNoLength = 3;
            // The text "(not used)" in centre, examday and circuit keeps those columns from being
            // offered. Name, session and start station 2 count as used, which gives the four
            // entries of CandidateDetails.
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                   "circuit, startstn, extrafields) VALUES (5, 1, 'N1', 'Zed', '(not used)', "
                                   "'(not used)', 'AM', '(not used)', 2, ?)"),
                    {QStringLiteral("Room=1\r\nDesk=4\r\n")});
            // The examiner uses centre and circuit but not day, session or start station, the
            // reverse of the candidate's session and start. A mix-up of the two tables would
            // therefore show in the offered columns.
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, centre, examday, "
                                   "session, circuit, startstn) VALUES (5, 11, 'E11', 'Eve', 'North', '(not used)', "
                                   "'(not used)', 'C1', -1)"));
            // One response is enough for the examination to have results; without it the score and
            // total columns disappear, as a later test shows.
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                   "itemnumber, responseno, score, responses, scanned) "
                                   "VALUES (5, 1, 1, 1, 11, 1, 1, 1, 'A', 1)"));
            // The records are counted again after the plain SQL above, because Effective and
            // OfferedColumns work from this state and not from the inserts themselves.
            FGlobals->UpdateExamRecords();
        }

        QStringList Offered(const TExportMode& mode) const
        {
            // The mode is first reduced to what the records allow, so a mode that asks for results
            // loses them when there are no responses.
            return TExportOptions::OfferedColumns(mode.Effective(FGlobals->ExamRecords()),
                                                  FOSCE,
                                                  FGlobals->ExamSettings(),
                                                  FGlobals->ExamRecords(),
                                                  TdmOSCEADOData::dbOSCEMain());
        }

        // Reads the mode's choices, lets the change make its own, writes them back and saves the store.
        template <typename TChange> void Confirm(const TExportMode& mode, TChange change)
        {
            TExportOptions options;
            // Read gets the columns offered now, but Write gets the full set of the mode. That is
            // how a column missing from the offer still ends up stored as unchosen.
            options.Read(*FGlobals->ExamIni(), mode, Offered(mode));
            change(options);
            options.Write(
                *FGlobals->ExamIni(), mode, TExportOptions::AllColumns(mode, FOSCE, FGlobals->ExamSettings()));
            // Needed before Stored is called, since that reads the database and not the choices
            // held in memory.
            FGlobals->ExamIni()->UpdateFile();
        }

        // The key as the database holds it after a save.
        QString Stored(const QString& section, const QString& key)
        {
            return ReadSetting(FGlobals->ExamIni()->Root(), section, key);
        }

        TOSCE FOSCE {nullptr};
    };

    const QStringList CandidateDetails = {QStringLiteral("Candidate Number"),
                                          QStringLiteral("Candidate Name"),
                                          QStringLiteral("Session"),
                                          QStringLiteral("Start Station")};
    const QStringList Totals = {QStringLiteral("Exam Score"),
                                QStringLiteral("Exam Raw Score"),
                                QStringLiteral("Exam Percentage Score"),
                                QStringLiteral("Exam Grade"),
                                QStringLiteral("Capped Exam Raw Score"),
                                QStringLiteral("Capped Exam Percentage Score")};
} // namespace

TEST_P(ExportOptions, EachModeOffersItsColumns)
{
    const QStringList exportColumns = {QStringLiteral("Exam Room"),
                                       QStringLiteral("Seat Used"),
                                       QStringLiteral("Examiner Number"),
                                       QStringLiteral("Response Scores"),
                                       QStringLiteral("Response Text"),
                                       QStringLiteral("Question Scores"),
                                       QStringLiteral("Question Learning Objectives"),
                                       QStringLiteral("Question Grades"),
                                       QStringLiteral("Station Scores"),
                                       QStringLiteral("Individual Station Grades"),
                                       QStringLiteral("Overall Station Grades"),
                                       QStringLiteral("Count of Correct and Incorrect Responses"),
                                       QStringLiteral("Count of Passed and Failed Stations")};
    // The comparison covers order as well as content: personal details first, totals last. Other
    // tests pick columns by index and rely on this order.
    EXPECT_EQ(Offered(ScoreExport), CandidateDetails + exportColumns + Totals);
    EXPECT_EQ(Offered(ExaminerScores), QStringList()) << "the examiners' score mode fills no list";
    EXPECT_EQ(Offered(ResultsList), CandidateDetails + QStringList {QStringLiteral("Desk Number")} + Totals);
    EXPECT_EQ(Offered(CandidateList), CandidateDetails + QStringList {QStringLiteral("Desk Number")});
    EXPECT_EQ(Offered(ExaminerList),
              (QStringList {QStringLiteral("Examiner Number"),
                            QStringLiteral("Examiner Name"),
                            QStringLiteral("Centre"),
                            QStringLiteral("Circuit"),
                            QStringLiteral("Desk Number")}));
}

// A column is offered when any candidate uses it: a person whose every field is not used, whose name sorts first,
// hides nothing from the others, wherever the row lies; alone (the others in another examination), it offers no
// column but the number.
TEST_P(ExportOptions, AColumnIsOfferedWhenAnyRowUsesIt)
{
    const auto insert = [this](
                            int examNo, const QString& name, const QString& session, int start, const QString& desk) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                               "circuit, startstn, extrafields) VALUES (?, 1, 'N1', ?, '(not used)', '(not used)', ?, "
                               "'(not used)', ?, ?)"),
                {examNo, name, session, start, QStringLiteral("Room=1\r\nDesk=") + desk + QStringLiteral("\r\n")});
    };
    const QString notUsed = QStringLiteral("(not used)");
    const auto insertUsed = [&](int examNo) {
        insert(examNo, QStringLiteral("Zed"), QStringLiteral("AM"), 2, QStringLiteral("4"));
    };
    // A start station of -1 is the unused value for a number, matching "(not used)" for the texts.
    const auto insertUnused = [&] { insert(ExportExamNo, notUsed, notUsed, -1, notUsed); };
    const QStringList inUse = CandidateDetails + QStringList {QStringLiteral("Desk Number")};

    const struct
    {
        const char* Name;
        // Kept as a function so that the rows are inserted only after the loop has emptied the
        // table for this case.
        std::function<void()> Rows;
        QStringList Expected;
    } cases[] = {
        {"unused row first",
         [&] {
             insertUnused();
             insertUsed(ExportExamNo);
         },
         inUse},
        {"unused row last",
         [&] {
             insertUsed(ExportExamNo);
             insertUnused();
         },
         inUse},
        {"unused row alone",
         [&] {
             // The used row goes into examination 6, so the case also shows that candidates of
             // another examination do not add columns here.
             insertUsed(ExportExamNo + 1);
             insertUnused();
         },
         {QStringLiteral("Candidate Number")}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the candidates are replaced. The records counted during set-up are not refreshed,
        // so the response still counts and the results list keeps its totals in each case.
        ExecSql(Db(), QStringLiteral("DELETE FROM cands"));
        c.Rows();
        EXPECT_EQ(Offered(CandidateList), c.Expected);
        EXPECT_EQ(Offered(ResultsList), c.Expected + Totals);
    }
}

TEST_P(ExportOptions, WithoutResponsesOnlyDetailsAndWithoutRecordsOnlyTheNumber)
{
    FOSCE.fStyle = osOSCE;
    ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
    FGlobals->UpdateExamRecords();
    // The constant still asks for results; Effective returns a reduced mode. The extra fields and
    // the examiner number stay on offer because they do not depend on scores.
    EXPECT_FALSE(ScoreExport.Effective(FGlobals->ExamRecords()).Results);
    const QStringList extras = {
        QStringLiteral("Exam Room"), QStringLiteral("Seat Used"), QStringLiteral("Examiner Number")};
    EXPECT_EQ(Offered(ScoreExport), CandidateDetails + extras);

    ExecSql(Db(), QStringLiteral("DELETE FROM cands"));
    // The records have to be counted again after each deletion, or the offer would still be based
    // on the candidate just removed.
    FGlobals->UpdateExamRecords();
    EXPECT_EQ(Offered(ScoreExport), QStringList {QStringLiteral("Candidate Number")});
}

TEST_P(ExportOptions, DefaultsAndARoundTripThroughTheStore)
{
    TExportOptions defaults;
    // Nothing has been stored yet, so the values checked next are the defaults.
    defaults.Read(*FGlobals->ExamIni(), ResultsList, Offered(ResultsList));
    EXPECT_TRUE(defaults.ExamStats);
    EXPECT_FALSE(defaults.Absentees);
    EXPECT_FALSE(defaults.Columns.first().Chosen);

    Confirm(ScoreExport, [](TExportOptions& options) {
        options.Columns[0].Chosen = true;
        // Index 7 is Response Scores: four candidate details, then Exam Room, Seat Used and
        // Examiner Number come before it.
        options.Columns[7].Chosen = true;
        options.FieldNames = true;
        options.ShortNames = true;
        options.RestStations = true;
        options.SeparateFiles = true;
        options.Absentees = true;
    });
    const QString section = ScoreExport.Section();
    EXPECT_EQ(section, QStringLiteral("Export Options"));
    for (const QString& key : {QStringLiteral("Candidate Number"),
                               QStringLiteral("Response Scores"),
                               QStringLiteral("Field Names"),
                               QStringLiteral("Short Names"),
                               QStringLiteral("Rest Stations"),
                               QStringLiteral("Separate Files"),
                               QStringLiteral("Absentees")}) {
        EXPECT_EQ(Stored(section, key), QStringLiteral("1")) << key.toStdString();
    }
    // A column left unchosen is written as 0 and not left out, so an earlier 1 cannot survive a
    // later save.
    EXPECT_EQ(Stored(section, QStringLiteral("Exam Room")), QStringLiteral("0"));
    EXPECT_EQ(Stored(section, QStringLiteral("Scores")), QStringLiteral("0"));

    // A second store object on the same root has to load from the database, so the choices read
    // below cannot come from the memory of the first one.
    TDatabaseIniFile fresh(Db());
    fresh.ChangeRoot(FGlobals->ExamIni()->Root(), true);
    TExportOptions read;
    read.Read(fresh, ScoreExport, Offered(ScoreExport));
    EXPECT_TRUE(read.Columns[0].Chosen && read.Columns[7].Chosen && !read.Columns[1].Chosen);
    EXPECT_TRUE(read.FieldNames && read.ShortNames && read.RestStations && read.SeparateFiles && read.Absentees);
}

TEST_P(ExportOptions, ShortNamesAreStoredFalseWithoutFieldNames)
{
    // Short names are a variant of the header, so the stored value is 0 without field names even
    // though the option itself is true.
    Confirm(ScoreExport, [](TExportOptions& options) {
        options.FieldNames = false;
        options.ShortNames = true;
    });
    EXPECT_EQ(Stored(ScoreExport.Section(), QStringLiteral("Short Names")), QStringLiteral("0"));
}

TEST_P(ExportOptions, AbsenteesAreStoredTrueOutsideTheResultsMode)
{
    // The candidate list stores absentees as 1 whatever was chosen, while the results list below
    // keeps the choice and stores 0.
    Confirm(CandidateList, [](TExportOptions& options) { options.Absentees = false; });
    EXPECT_EQ(Stored(CandidateList.Section(), QStringLiteral("Absentees")), QStringLiteral("1"));
    Confirm(ResultsList, [](TExportOptions& options) { options.Absentees = false; });
    EXPECT_EQ(Stored(ResultsList.Section(), QStringLiteral("Absentees")), QStringLiteral("0"));
}

TEST_P(ExportOptions, TheExaminersScoreModeLeavesTheScoreExportsColumns)
{
    Confirm(ScoreExport, [](TExportOptions& options) {
        for (TExportColumn& column : options.Columns) {
            column.Chosen = true;
        }
    });
    // This mode offers no columns but shares its section with the score export. Its save must
    // write Scores and leave the column keys alone; otherwise the choices made just before would
    // be reset to 0.
    Confirm(ExaminerScores, [](TExportOptions& options) { options.Scores = 1; });
    const QString section = ExaminerScores.Section();
    EXPECT_EQ(section, ScoreExport.Section());
    EXPECT_EQ(Stored(section, QStringLiteral("Scores")), QStringLiteral("1"));
    for (const QString& key : {QStringLiteral("Candidate Number"), QStringLiteral("Station Scores")}) {
        EXPECT_EQ(Stored(section, key), QStringLiteral("1")) << key.toStdString();
    }
}

TEST_P(ExportOptions, TheCandidateListLeavesTheReportOptionsOfTheStationScores)
{
    TSortOrderOptions report;
    report.SortOrder = cstName;
    report.Style = rsMedian;
    report.Read(*FGlobals->ExamIni(), {});
    // Set again because Read fills these same fields from the store and may have replaced them.
    report.SortOrder = cstName;
    report.Style = rsMedian;
    report.Write(*FGlobals->ExamIni(), {});
    // Saves through the same store object, so the report options written above go to the database
    // together with the candidate list's columns.
    Confirm(CandidateList, [](TExportOptions& options) { options.Columns[1].Chosen = true; });
    // The test proves something only if both really use one section, hence an assertion that stops
    // here when they do not.
    ASSERT_EQ(CandidateList.Section(), TSortOrderOptions::Section());
    TSortOrderOptions read;
    read.Read(*FGlobals->ExamIni(), {});
    EXPECT_EQ(read.SortOrder, cstName);
    EXPECT_EQ(read.Style, rsMedian);
    EXPECT_EQ(Stored(CandidateList.Section(), QStringLiteral("Candidate Name")), QStringLiteral("1"));
    // A column not offered now is stored unchosen.
    EXPECT_EQ(Stored(CandidateList.Section(), QStringLiteral("Centre")), QStringLiteral("0"));
}

VT_INSTANTIATE_DIALECT_TESTS(ExportOptions);
