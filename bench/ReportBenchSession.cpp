/*
 * Builds a complete session over a temporary database, fills it with stations, candidates and
 * marks, and lets report benchmarks run against it without real windows. The constructor makes the
 * home, database, session and examination in that order, then registers its recording windows as
 * the global report and main windows. Stations are saved through the station table, while
 * candidates and marks go in by prepared SQL, after which Refresh has the session object read the
 * records again.
 */
#include "ReportBenchSession.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/PrintSetup.h"
#include "BenchSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

TReportBenchSession::TReportBenchSession(TSqlDialectKind kind)
{
    Application();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    // The schema is brought up to date before MakeSession builds the session on this database.
    UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent);
    MakeSession(*FDatabase);
    FGlobals->ConnectAtStartup();
    FGlobals->GetExamGlobals(ExamNo, {}, true);
    FGlobals->SetExportDir(FDatabase->TempPath());
    FData->SetExamNo(ExamNo);
    FCand->SetExamNo(ExamNo);
    FOSCE = std::make_unique<TOSCE>(FGlobals.get());
    FOSCE->fExamNo = ExamNo;
    FOSCE->fFileName = QStringLiteral("Bench");
    FOSCE->fClientDef->fExaminerSheet = true;
    FOSCE->fStnPassMark = qQNaN();
    FGlobals->SetCurrentExam(ExamNo);
    // Both calls hand out plain pointers to members of this object, which the destructor takes
    // back.
    SetReportInteraction(&FWindows);
    SetMainWindowPort(&FMainWindow);
    FWindows.ConfirmScoring = true;
    // Printing goes to the preview until a benchmark calls PrintTo(true).
    PrintTo(false);
}

TReportBenchSession::~TReportBenchSession()
{
    // The global pointers are cleared first, while the windows they refer to still exist. The
    // session is closed before its database goes, and the home, made first, goes last.
    SetMainWindowPort(nullptr);
    SetReportInteraction(nullptr);
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

QGuiApplication& TReportBenchSession::Application()
{
    return BenchApplication<QGuiApplication>("bench_reports");
}

QSqlDatabase& TReportBenchSession::Db()
{
    return FDatabase->Db();
}

TGlobals& TReportBenchSession::Globals()
{
    return *FGlobals;
}

TOSCE& TReportBenchSession::OSCE()
{
    return *FOSCE;
}

TRecordingReportWindows& TReportBenchSession::Windows()
{
    return FWindows;
}

QString TReportBenchSession::ExportDir() const
{
    return FGlobals->ExportDir();
}

// The station is built in memory and then written as one row: PartialSaveToFile fills the row that
// Append started, and Post stores it.
void TReportBenchSession::AddStation(int number, int items, int page)
{
    TOSCEStation station(FOSCE.get());
    station.fExamNo = ExamNo;
    station.Header().fNumber = number;
    station.Header().fVersion = 0;
    station.SetTitle(QStringLiteral("Station %1").arg(number));
    station.StationDetail().fStnStyle = ossInteractive;
    for (int i = 0; i < items; ++i) {
        TCustomOSCEItem& item = station.AddItem(ptExaminer);
        item.CreateItem(item.fItemNo);
        TCustomOSCEResponse& response = item.AddResponse();
        response.CreateResponse(response.fResponseNo);
        // The texts equal the scores, and the four values match the range of marks that
        // AddMarkedExam inserts.
        response.fScoreList =
            QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        response.fTextList = response.fScoreList;
        response.fPage = page;
    }
    TtwExamTable& table = FData->dsStation();
    table.Open();
    table.Append();
    station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
    table.Post();
    table.Close();
}

TReportBenchSession& TReportBenchSession::MarkedExam(int stations, int items, int candidates)
{
    // The filling belongs to the static's initializer because a second AddMarkedExam on the same
    // session would append the same stations and candidates again.
    static const std::unique_ptr<TReportBenchSession> session = [&] {
        auto made = std::make_unique<TReportBenchSession>();
        made->AddMarkedExam(stations, items, candidates, true);
        return made;
    }();
    return *session;
}

void TReportBenchSession::AddMarkedExam(int stations, int items, int candidates, bool examiners)
{
    // The same number goes into the examiners row and into each mark, which ties the marks to that
    // examiner.
    constexpr int examiner = 11;
    for (int s = 1; s <= stations; ++s) {
        AddStation(s, items);
    }
    QSqlDatabase& db = Db();
    // One transaction spans all the inserts, as the marks multiply quickly: 10 stations of 20
    // items and 100 candidates give 20,000 rows. The stations are already saved by then, outside
    // it.
    TSqlTransaction transaction(db);
    if (examiners) {
        ExecSql(db,
                QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES (?, ?, 'E11', "
                               "'Examiner')"),
                {ExamNo, examiner});
    }
    QSqlQuery cand(db);
    PrepareSql(cand, QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (?, ?, ?, ?)"));
    QSqlQuery mark(db);
    PrepareSql(mark,
               QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                              "responseno, score, responses, scanned) VALUES (?, ?, ?, 1, ?, ?, 1, ?, 'A', 1)"));
    for (int c = 1; c <= candidates; ++c) {
        RunPreparedSql(
            cand,
            {ExamNo, c, QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')), QStringLiteral("Candidate %1").arg(c)});
        for (int s = 1; s <= stations; ++s) {
            for (int i = 1; i <= items; ++i) {
                // Candidate 1 at station 1 gets (7 + 3 + 1) % 4 = 3 on item 1 and (7 + 3 + 2) % 4
                // = 0 on item 2. For a candidate number divisible by 4 the item drops out, so all
                // items of a station score alike.
                RunPreparedSql(mark, {ExamNo, c, s, examiner, i, (c * 7 + s * 3 + i * c) % 4});
            }
        }
    }
    transaction.Commit();
    Refresh();
}

void TReportBenchSession::Refresh()
{
    FGlobals->UpdateExamRecords();
}

void TReportBenchSession::PrintTo(bool pdf)
{
    // The choice is captured by value because the function runs later, when a report asks for its
    // print set-up; a new call replaces the earlier answer.
    FWindows.PrintSetup = [pdf](TPrintSetup& setup) {
        setup.OutputDevice = pdf ? sodFile : sodPreview;
        setup.Apply();
        return true;
    };
}
