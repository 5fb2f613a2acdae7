/*
 * Prepares one examination in the session's database and offers helpers that fill it for report
 * tests. Stations are built in memory under FOSCE and reach the database only through
 * SaveStations, while people and response rows are inserted directly with SQL. ResponsesWritten
 * has to follow the rows so that the session's exam records are updated. The marks are fixed, and
 * the statistics helpers work out expected values from them independently of the reports.
 */
#include "tests/reporting/AnalysisReportFixture.h"

#include <cmath>
#include <numeric>

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "data/twExamTable.h"
#include "model/MainWindowPort.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationValues.h"
#include "reporting/PrintSetup.h"

void TAnalysisReportTest::SetUpDatabase()
{
    TModelSessionTest::SetUpDatabase();
    // An empty optional is the good result here. A failed assertion leaves only this method, so
    // none of the set-up below runs.
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    FGlobals->GetExamGlobals(ExamNo, {}, true);
    FGlobals->SetExportDir(FDir.path());
    FData->SetExamNo(ExamNo);
    FCand->SetExamNo(ExamNo);
    FOSCE.fExamNo = ExamNo;
    FOSCE.fName = QStringLiteral("Finals");
    FOSCE.fClientDef->fExaminerSheet = true;
    FOSCE.fStnPassMark = qQNaN();
    FGlobals->SetCurrentExam(ExamNo);
    // The two ports keep pointing at members of this fixture, so TearDown has to clear them before
    // the fixture is destroyed.
    SetReportInteraction(&FWindows);
    SetMainWindowPort(&FMainWindow);
    FWindows.ConfirmScoring = true;
    // Answers the print set-up as a user would who picks the preview and confirms, which puts the
    // pages where PrintedLines can read them.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodPreview;
        setup.Apply();
        return true;
    };
}

void TAnalysisReportTest::TearDown()
{
    // The ports are cleared first, so nothing in the base class's teardown can reach the recording
    // windows.
    SetMainWindowPort(nullptr);
    SetReportInteraction(nullptr);
    TModelSessionTest::TearDown();
}

// The reference stays valid while more stations are added, because the vector moves only the
// owning pointers. It ends with SaveStations, which destroys the stations.
TOSCEStation& TAnalysisReportTest::AddStation(int number, TOSCEStnStyle style)
{
    auto station = std::make_unique<TOSCEStation>(&FOSCE);
    station->fExamNo = ExamNo;
    station->Header().fNumber = number;
    station->Header().fVersion = 0;
    station->SetTitle(QStringLiteral("Station %1").arg(number));
    station->StationDetail().fStnStyle = style;
    station->StationDetail().fShortTitle = QStringLiteral("S%1").arg(number);
    FStations.push_back(std::move(station));
    return *FStations.back();
}

TCustomOSCEItem&
TAnalysisReportTest::AddItem(TOSCEStation& station, TPersonType person, std::initializer_list<TResponseDef> responses)
{
    TCustomOSCEItem& item = station.AddItem(person);
    // AddItem has already given the item its number, which is passed back to create the item under
    // it. Responses below follow the same pattern.
    item.CreateItem(item.fItemNo);
    for (const TResponseDef& definition : responses) {
        TCustomOSCEResponse& response = item.AddResponse();
        response.CreateResponse(response.fResponseNo);
        response.fScoreList = definition.Scores;
        // The scores double as the printed texts, so a box scored 2 also reads "2".
        response.fTextList = definition.Scores;
        response.fPage = definition.Page;
    }
    return item;
}

// Appends one row per station with its items and responses. A second call writes only stations
// added since the first, and references from AddStation or AddItem must not be used afterwards.
void TAnalysisReportTest::SaveStations()
{
    TtwExamTable& table = FData->dsStation();
    table.Open();
    for (const auto& station : FStations) {
        table.Append();
        station->PartialSaveToFile(&table, TOSCEStation::LevelAll);
        table.Post();
    }
    table.Close();
    FStations.clear();
}

// Both tables share these columns, so the flag only picks the table name, which cannot be a bound
// parameter. The values are bound in the order of the column list.
void TAnalysisReportTest::AddPerson(bool examiner,
                                    int ref,
                                    const QString& number,
                                    const QString& name,
                                    const QString& circuit,
                                    const QString& session)
{
    ExecSql(Db(),
            QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, circuit, session) "
                           "VALUES (?, ?, ?, ?, ?, ?)")
                .arg(examiner ? QStringLiteral("examiners") : QStringLiteral("cands")),
            {ExamNo, ref, number, name, circuit, session});
}

// The values are bound by position and must keep the order of the column list. The examination
// number is the same for each row, and Scanned is stored as 1 or 0.
void TAnalysisReportTest::AddRows(std::initializer_list<TRespRow> rows)
{
    for (const TRespRow& row : rows) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                               "responseno, score, responses, scanned) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ExamNo,
                 row.CandRef,
                 row.Station,
                 row.Person,
                 row.Examiner,
                 row.Item,
                 row.Response,
                 row.Score,
                 row.Responses,
                 row.Scanned ? 1 : 0});
    }
}

void TAnalysisReportTest::ResponsesWritten()
{
    FGlobals->UpdateExamRecords();
}

// Index 0 belongs to candidate 1. The means are 1.25, 1 and 0.5; the squared deviations of MarksQ2
// add up to 2, so its sample variance is 2 / 3.
const std::vector<double> TAnalysisReportTest::MarksQ1 {1, 2, 2, 0};
const std::vector<double> TAnalysisReportTest::MarksQ2 {0, 1, 2, 1};
const std::vector<double> TAnalysisReportTest::MarksRolePlay {1, 1, 0, 0};

// The stations are only built here, so the caller can still change them before SaveStations. The
// role-player sheet is switched on first because station 2 has only a role-player question.
TOSCEStation& TAnalysisReportTest::AddMarkedStations()
{
    FOSCE.fClientDef->fRolePlayerSheet = true;
    const QStringList scores {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    TOSCEStation& first = AddStation(1, ossInteractive);
    AddItem(first, ptExaminer, {{1, scores}});
    AddItem(first, ptExaminer, {{1, scores}});
    AddItem(AddStation(2, ossRolePlay), ptRolePlayer, {{1, scores}});
    return first;
}

void TAnalysisReportTest::AddTestStation()
{
    TOSCEStation& test = AddStation(3, ossInteractive);
    test.Values().fTestQn = true;
    AddItem(test, ptExaminer, {{1, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}}});
}

// The flag adds rows for station 3 but not the station itself, which comes from AddTestStation. No
// call to ResponsesWritten is made here, so the caller does that after the last row.
void TAnalysisReportTest::AddMarkedCandidates(bool testStation)
{
    for (int c = 1; c <= 4; ++c) {
        AddPerson(false, c, QStringLiteral("N%1").arg(c), QStringLiteral("Name %1").arg(c), QString(), QString());
        const auto at = std::size_t(c - 1);
        AddRows({{.CandRef = c, .Station = 1, .Person = ptExaminer, .Item = 1, .Score = MarksQ1[at]},
                 {.CandRef = c, .Station = 1, .Person = ptExaminer, .Item = 2, .Score = MarksQ2[at]},
                 {.CandRef = c, .Station = 2, .Person = ptRolePlayer, .Item = 1, .Score = MarksRolePlay[at]}});
        if (testStation) {
            AddRows({{.CandRef = c, .Station = 3, .Person = ptExaminer, .Item = 1, .Score = 1}});
        }
    }
}

// Needs at least one value, as an empty list would divide zero by zero and give NaN.
double TAnalysisReportTest::Mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Needs at least two values. For 1, 1, 0, 0 the mean is 0.5, the squares add up to 1 and the
// result is 1 / 3.
double TAnalysisReportTest::Variance(const std::vector<double>& values)
{
    const double mean = Mean(values);
    double squares = 0;
    for (const double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return squares / double(values.size() - 1);
}

double TAnalysisReportTest::StdDev(const std::vector<double>& values)
{
    return std::sqrt(Variance(values));
}

// The page index starts at 0 and must exist in the document.
QStringList TAnalysisReportTest::PageLines(const TReportDocument& document, int page)
{
    return ReportPageLines(document.Pages.at(page));
}

QStringList TAnalysisReportTest::PrintedLines() const
{
    return FWindows.PreviewedLines();
}
