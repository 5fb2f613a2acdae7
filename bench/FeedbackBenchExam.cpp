/*
 * Sets up an examination in a SQLite database for the feedback reports and fills it with stations
 * and marked candidates. The constructor brings the schema up to date, opens the session on it and
 * points the data modules and globals at the examination. Stations are saved through the dataset
 * layer, while candidates and marks go in by plain SQL.
 */
#include "FeedbackBenchExam.h"

#include <QSqlQuery>

#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/Globals.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"

TFeedbackBenchExam::TFeedbackBenchExam()
{
    // The schema is upgraded before the session starts, as everything after it works on these
    // tables.
    UpgradeDatabaseIfNeeded(FDatabase.Db(), ufSilent);
    MakeSession(FDatabase);
    FGlobals->ConnectAtStartup();
    FGlobals->GetExamGlobals(ExamNo, {}, true);
    FData->SetExamNo(ExamNo);
    FCand->SetExamNo(ExamNo);
    Exam.fExamNo = ExamNo;
    Exam.fStyle = osOSCE;
    Exam.fClientDef->fExaminerSheet = true;
    FGlobals->SetCurrentExam(ExamNo);
    Windows.ConfirmScoring = true;
    SetReportInteraction(&Windows);
}

TFeedbackBenchExam::~TFeedbackBenchExam()
{
    // Windows is a member of this object, so its registration is withdrawn before it is destroyed.
    // The session is likewise closed while FDatabase still exists.
    SetReportInteraction(nullptr);
    CloseSession();
}

TGlobals& TFeedbackBenchExam::Globals()
{
    return *FGlobals;
}

void TFeedbackBenchExam::AddStation(
    int number,
    const std::function<void(TOSCEStation&, TCustomOSCEItem&, TCustomOSCEResponse&)>& shape)
{
    TOSCEStation station(&Exam);
    station.fExamNo = ExamNo;
    station.Header().fNumber = number;
    station.Header().fVersion = 0;
    station.SetTitle(QStringLiteral("Station %1").arg(number));
    station.StationDetail().fShortTitle = QStringLiteral("S%1").arg(number);
    station.StationDetail().fStnStyle = ossInteractive;
    TCustomOSCEItem& item = station.AddItem(ptExaminer);
    item.CreateItem(item.fItemNo);
    TCustomOSCEResponse& response = item.AddResponse();
    response.CreateResponse(response.fResponseNo);
    shape(station, item, response);
    // Runs after shape, so the response texts are always the scores shape chose; a text list set
    // by shape is overwritten.
    response.fTextList = response.fScoreList;
    TtwExamTable& table = FData->dsStation();
    table.Open();
    table.Append();
    // Writes into the record just appended, so it has to come between Append and Post.
    station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
    table.Post();
    table.Close();
}

void TFeedbackBenchExam::AddCandidates(int count,
                                       int stations,
                                       const std::function<std::pair<int, QString>(int, int)>& mark)
{
    QSqlDatabase& db = FDatabase.Db();
    TSqlTransaction transaction(db);
    QSqlQuery candidate(db);
    candidate.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (1, ?, ?, ?)"));
    QSqlQuery marks(db);
    // The fixed values match what AddStation saves: one item with one response, both numbered 1
    // here. Only candidate, station, score and responses vary.
    marks.prepare(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                 "itemnumber, responseno, score, responses, scanned) "
                                 "VALUES (1, ?, ?, 1, 11, 1, 1, ?, ?, 1)"));
    for (int ref = 1; ref <= count; ++ref) {
        candidate.addBindValue(ref);
        // Pads the number to four digits: 7 becomes C0007.
        candidate.addBindValue(QStringLiteral("C%1").arg(ref, 4, 10, QLatin1Char('0')));
        candidate.addBindValue(QStringLiteral("Candidate %1").arg(ref));
        candidate.exec();
        for (int station = 1; station <= stations; ++station) {
            const auto [score, responses] = mark(ref, station);
            // Values bind by position, so they are added in the order of the placeholders:
            // candidate, station, score, responses.
            marks.addBindValue(ref);
            marks.addBindValue(station);
            marks.addBindValue(score);
            marks.addBindValue(responses);
            marks.exec();
        }
    }
    // Committed before the globals update the examination's records, so that these cover the new
    // candidates.
    transaction.Commit();
    FGlobals->UpdateExamRecords();
}
