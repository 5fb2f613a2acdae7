// The station list's scan command: the stations' layouts checked against the printed sheets, then the scan run.
#include <QGuiApplication>
#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/OnLeave.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/SheetDef.h"
#include "reporting/ui/ReportingPort.h"
#include "scanning/ComParams.h"
#include "scanning/Decode.h"
#include "scanning/OSCESheet.h"
#include "scanning/ui/ScanningPort.h"
#include "shell/StationLayoutCheck.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"

// The stations one scan run reads, and the station chosen (-1 for all).
struct TfrmStationChild::TScanRun
{
    std::vector<std::unique_ptr<TOSCEStation>> Stations;
    int StationToScan = -1;
    bool PickerCancelled = false;

    std::vector<TOSCEStation*> List() const
    {
        std::vector<TOSCEStation*> list;
        list.reserve(Stations.size());
        for (const auto& station : Stations) {
            list.push_back(station.get());
        }
        return list;
    }
};

bool TfrmStationChild::ScanningOffered() const
{
    // A written examination picks its station in the reports' station picker.
    return ScanningPort() != nullptr && (fExam == nullptr || fExam->fStyle != osWritten || ReportingPort() != nullptr);
}

void TfrmStationChild::ScanSheets()
{
    if (!ScanningOffered() || fTable == nullptr || fExam == nullptr) {
        return;
    }
    UpdateStationActions(false);
    // What the examination holds is read again, which a lost connection refuses; the list's commands come back
    // either way.
    const auto end = OnLeave([this] {
        const auto actions = qScopeGuard([this] { UpdateStationActions(true); });
        Globals().UpdateExamRecords();
    });
    TScanRun run;
    if (CheckStationLayouts(run)) {
        RunScanner(run);
        return;
    }
    if (run.PickerCancelled) {
        return;
    }
    const QString station = SessionTerms().StationLabel;
    MessageDlg(QStringLiteral("There have been ") + station + QStringLiteral(" changes since the ")
                   + SessionTerms().CandLabel
                   + QStringLiteral(" sheets were printed. This may affect the sheet layout.\r\n\r\nPlease check the "
                                    "sheets thoroughly, then print at least one merged set of sheets for all ")
                   + station + QStringLiteral("s before scanning again."),
               QMessageBox::Warning,
               QMessageBox::Ok | QMessageBox::Help,
               &staticMetaObject,
               QStringLiteral("Changed"));
}

void TfrmStationChild::LoadScanStations(TScanRun& run)
{
    MainWindowPort().SetStatus(QStringLiteral("Loading ") + SessionTerms().StationLabel
                               + QStringLiteral("s. Please Wait..."));
    run.Stations.clear();
    const int recNo = fTable->RecNo();
    fTable->DisableControls();
    const auto restore = qScopeGuard([this, recNo] {
        fTable->SetRecNo(recNo);
        fTable->EnableControls();
        MainWindowPort().SetStatus(QString());
    });
    for (fTable->First(); !fTable->Eof(); fTable->Next()) {
        std::unique_ptr<TOSCEStation> station = LoadCurrentStation();
        if (run.StationToScan <= 0 || run.StationToScan == station->Header().fNumber) {
            run.Stations.push_back(std::move(station));
        }
    }
}

bool TfrmStationChild::CheckStationLayouts(TScanRun& run)
{
    LoadScanStations(run);
    if (fExam->fStyle == osWritten) {
        run.StationToScan = CurrentNumber();
        run.PickerCancelled = true;
        const std::vector<TOSCEStation*> stations = run.List();
        if (!ReportingPort()->SelectStation(QStringLiteral("Scan ") + SessionTerms().StationLabel
                                                + QStringLiteral(" Sheets"),
                                            QStringLiteral("ScanStationSheets"),
                                            stations,
                                            run.StationToScan)) {
            return false;
        }
        run.PickerCancelled = false;
    }
    if (run.StationToScan >= 0) {
        LoadScanStations(run);
    }
    MainWindowPort().SetStatus(QStringLiteral("Checking ") + SessionTerms().StationLabel
                               + QStringLiteral("s. Please Wait..."));
    const auto clear = qScopeGuard([] { MainWindowPort().SetStatus(QString()); });
    QSqlDatabase db = fTable->Database();
    return StationLayoutsPlaced(db, *fExam, run.StationToScan);
}

void TfrmStationChild::ShowEveryPerson(TdmOSCECandData& people)
{
    // A sheet's candidate and examiner are found by their numbers among the examination's people that the lists'
    // tables hold: a filter of the Candidates view would hide some, and a hidden candidate's sheet would be refused as
    // not on file or, where missing candidates are added, filed under a second candidate of the same number.
    for (TtwExamTable* table : {&people.dsCand(), &people.dsExaminer()}) {
        if (table->Filtered()) {
            table->SetFilter(QString());
            table->SetFiltered(false);
        }
    }
    if (FMain != nullptr) {
        if (auto* view = qobject_cast<TfrmCandChild*>(FMain->Child(TfrmOSCEMain::cvCandidates))) {
            view->ClearFilters();
        }
    }
}

void TfrmStationChild::RunScanner(TScanRun& run)
{
    IScanningPort& scanning = *ScanningPort();
    TScanOptionsStore store;
    store.Connection = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
    if (TDatabaseIniFile* machine = Globals().MachineIni()) {
        store.Root = machine->Root();
    }
    const std::unique_ptr<IScanWindow> window = scanning.NewScanWindow(this);
    // The sheet goes before the window: the window's driver holds the sheet's serial link.
    std::unique_ptr<TOSCESheet> sheet = scanning.NewSheet(store);
    TSheetDef* sheetDef = fExam->fSheetDef.get();
    // A decode that cannot be read has been shown by the sheet; nothing is scanned with it.
    sheet->SetDecodeList(sheetDef != nullptr ? sheetDef->fDecode : QStringList());
    if (sheet->LastError() != 0) {
        return;
    }
    sheet->SetOSCE(fExam);
    sheet->SetSheetDef(sheetDef);
    sheet->SetStationList(run.List());
    TdmOSCECandData& candidates = *TdmOSCECandData::Instance();
    ShowEveryPerson(candidates);
    sheet->SetCandTable(&candidates.dsCand());
    TtwExamTable& examiners = candidates.dsExaminer();
    if (examiners.Active()) {
        examiners.Close();
    }
    if (Globals().ExamRecords().Contains(erExaminers)) {
        sheet->SetExaminerTable(&examiners);
    }
    sheet->OpenDataFile(QString(), dfmNoFile);
    sheet->SetShowBuffer(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    window->SetSheet(sheet.get());

    if (Globals().Options().ShowScanSummary) {
        bool showSummary = true;
        if (!scanning.ShowScanSummary(this, store, showSummary)) {
            return;
        }
        if (!showSummary) {
            Globals().Options().ShowScanSummary = false;
            Globals().SetGlobals(true);
        }
    }

    // What the run found is kept also when it failed: the port the reader answered on and the decode it holds.
    const auto keepFindings = [&window, &sheet, sheetDef] {
        if (const std::optional<TDetectedPort> port = window->DetectedPort()) {
            TComParams& params = window->ComParams();
            params.Port = port->Port;
            params.Baud = port->Baud;
            params.SetParams();
        }
        if (window->DecodeChanged() && sheetDef != nullptr) {
            sheetDef->fDecode = sheet->Decode().DecodeFile();
            sheetDef->SaveToDatabase(TdmOSCEADOData::Instance()->dsADOSheets(), {ssoFields});
        }
    };
    try {
        window->Execute();
    } catch (...) {
        keepFindings();
        throw;
    }
    keepFindings();
}
