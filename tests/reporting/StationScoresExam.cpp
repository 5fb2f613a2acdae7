/*
 * Sets up a database exam with four stations and three candidates, two of them marked, for tests
 * of the station scores. SetUpDatabase opens the exam, installs the recording windows and main
 * window, and then writes stations, candidates and marks; TearDown removes the two ports again.
 * Station saves one station definition through the exam table, while Option and Raw help a test
 * change settings and format expected values.
 */
#include "tests/reporting/StationScoresExam.h"

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/PrintSetup.h"

void TStationScoresExamTest::SetUpDatabase()
{
    TModelSessionTest::SetUpDatabase();
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    FGlobals->GetExamGlobals(ExamNo, {}, true);
    FGlobals->SetExportDir(FDir.path());
    FData->SetExamNo(ExamNo);
    FCand->SetExamNo(ExamNo);
    FOSCE.fExamNo = ExamNo;
    FOSCE.fClientDef->fExaminerSheet = true;
    // NaN stands for no pass mark, as in Station below.
    FOSCE.fStnPassMark = qQNaN();
    FGlobals->SetCurrentExam(ExamNo);
    FGlobals->UpdateExamRecords();
    SetReportInteraction(&FWindows);
    SetMainWindowPort(&FMainWindow);
    FWindows.ConfirmScoring = true;
    // Answers the print set-up with OK and the preview as output device.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodPreview;
        setup.Apply();
        return true;
    };
    Station(1, ossInteractive, 2);
    Station(2, ossInteractive, 0);
    Station(3, ossRolePlay, qQNaN());
    Station(4, ossRest, qQNaN());
    // The literal 5 here and in the marks has to equal ExamNo, or the rows would belong to another
    // exam than the stations. Candidate 1 gets no marks.
    ExecSql(Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES "
                           "(5, 1, 'N0', 'Absent'), (5, 2, 'N1', 'Ann'), (5, 3, 'N2', 'Bob')"));
    // Ann: 2, 0 and 3; Bob: 1, 2 and 1.
    const int marks[][3] = {{2, 1, 2}, {2, 2, 0}, {2, 3, 3}, {3, 1, 1}, {3, 2, 2}, {3, 3, 1}};
    // Each triple is candref, station number and score: {2, 3, 3} gives Ann 3 at station 3.
    for (const auto& mark : marks) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                               "itemnumber, responseno, score, responses, scanned) "
                               "VALUES (5, ?, ?, 1, 11, 1, 1, ?, 'A', 1)"),
                {mark[0], mark[1], mark[2]});
    }
    FGlobals->UpdateExamRecords();
}

void TStationScoresExamTest::TearDown()
{
    // Unhooks the members before the base class tears the session down, so that no global pointer
    // to them is left behind.
    SetMainWindowPort(nullptr);
    SetReportInteraction(nullptr);
    TModelSessionTest::TearDown();
}

void TStationScoresExamTest::Station(int number, TOSCEStnStyle style, float passMark)
{
    TOSCEStation station(&FOSCE);
    station.fExamNo = ExamNo;
    station.Header().fNumber = number;
    station.Header().fVersion = 0;
    station.SetTitle(QStringLiteral("Station %1").arg(number));
    station.StationDetail().fStnStyle = style;
    // A pass mark of 0 is still stored, which sets station 2 apart from stations 3 and 4, where
    // NaN leaves it unset.
    if (!std::isnan(passMark)) {
        station.SetPassMark(passMark);
    }
    TCustomOSCEItem& item = station.AddItem(ptExaminer);
    item.CreateItem(item.fItemNo);
    TCustomOSCEResponse& response = item.AddResponse();
    response.CreateResponse(response.fResponseNo);
    // One response with boxes 0 and 3 gives every station the same scale.
    response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
    response.fTextList = response.fScoreList;
    TtwExamTable& table = FData->dsStation();
    table.Open();
    table.Append();
    station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
    table.Post();
    table.Close();
}

void TStationScoresExamTest::Option(const QString& section, const QString& key, bool value)
{
    FGlobals->ExamIni()->WriteBool(section, key, value);
}

QString TStationScoresExamTest::Raw(float value) const
{
    // Uses the exam's current settings, so the expected text follows them.
    return FGlobals->ExamSettings().Print(value, ppRaw, {poDelta});
}
