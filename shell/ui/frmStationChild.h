#pragma once

#include <memory>
#include <vector>

#include <QPointer>

#include "foundation/ui/frmBaseChild.h"
#include "model/ModelDefs.h"
#include "reporting/ScoreDefs.h"
#include "shell/ActionCatalogue.h"

namespace Ui
{
    class frmStationChild;
}

class QMenu;
class TDatasetGridRow;
class TDatasetTableModel;
class TOSCE;
class TLock;
class TSqlTransaction;
class TOSCEStation;
class TdmOSCECandData;
class TfrmOSCEMain;
class TtwExamTable;
struct TStationRow;

// The stations of the current examination: a grid over the shared station table, docked in the main window as the
// Stations view. It runs the main window's Stations commands: add, edit, delete and move stations (a station moves
// with the stations linked to it), lock and unlock the examination; it enables them from the current row, the
// examination's status and the user's privileges.
class TfrmStationChild final : public TfrmBaseChild
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStationChild)

public:
    explicit TfrmStationChild(QWidget* parent = nullptr);
    ~TfrmStationChild() override;

    // The main window whose commands, menus and tool bar the window uses (not owned).
    void SetMainWindow(TfrmOSCEMain* mainWindow);
    // The examination (not owned); a new one updates the view and the session's examination records.
    TOSCE* Exam() const;
    void SetExam(TOSCE* exam);
    // The examination's station table (not owned).
    TtwExamTable* StationTable() const;
    void SetStationTable(TtwExamTable* table);

    void RefreshData(QObject* sender) override;
    void SetActions() override;
    // False begins one level of the update lock, true ends one; then the commands are worked out again.
    void UpdateStationActions(bool enable);
    void UpdateView();
    bool IsValidStationStyle(TPersonType person, TOSCEStnStyle style) const;

    // The commands.
    void AddStation();
    void EditStationProperties();
    void DeleteStation();
    void MoveStationUp();
    void MoveStationDown();
    void LockExam();
    void UnlockExam();
    // The station's sheet for the person in the preview; a changed layout is saved and unfreezes the examination.
    void OpenStationSheet(TPersonType person);
    // Print Exam: the sheets the dialog asks for, in the order the candidates need them.
    void PrintSheets();
    // The current station into a bank as a question; a bank question into the examination as a station.
    void SaveStationToBank();
    void LoadStationFromBank();
    // Scan Sheets: the layouts checked against the printed sheets, then the scanning window reads them.
    void ScanSheets();
    // Every station's pass mark replaced by its borderline-regression mark, once the proposal is confirmed.
    void CalculatePassMarks();
    void PrintStationList();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TScanRun;

    void BindActions();
    void ShowColumns();
    void ShowMainWindowBars(bool show);
    void SelectCurrentRow();
    // The table's rows in order, and the index of the current one.
    std::vector<TStationRow> Rows() const;
    int CurrentIndex() const;
    int CurrentNumber() const;
    void RenumberStation(bool up);
    void Audit(const QString& text) const;
    // Locates the station's row after the table changed.
    void LocateStation(int number);
    // Loads the current row as a station of the examination.
    std::unique_ptr<TOSCEStation> LoadCurrentStation() const;
    // The current station's row read again as stored now (another user may have changed it since the list was read),
    // for an editor that holds its lock; when the row is gone, says so and gives none.
    std::unique_ptr<TOSCEStation> ReloadCurrentStation(const TLock& lock);
    // Whether the station's lock is still this window's, inside the save's transaction; when Remove Locks took it,
    // someone else may have changed the station since: the save is rolled back, the user told, the row read again.
    bool StationLockStillHeld(TLock& lock, TSqlTransaction& transaction);
    // What the current station is locked by.
    QString CurrentLockObject() const;
    void TriggerIfEnabled(TActionId id);
    // The popup's default sheet follows the one opened last.
    void ShowSheetDefault();
    // The order of the docked candidate list (by name when there is none).
    TCandSortType CandidateSortOrder() const;
    // Scanning needs the scanning windows, and a written examination the reports' station picker too.
    bool ScanningOffered() const;
    // The stations of the run (the chosen one, or all), loaded from the table.
    void LoadScanStations(TScanRun& run);
    // The station picker of a written examination, then the layout check; false when scanning must not go on.
    bool CheckStationLayouts(TScanRun& run);
    void RunScanner(TScanRun& run);
    // Lifts the filters of the candidates' and examiners' lists before a scan, in their tables and in the view.
    void ShowEveryPerson(TdmOSCECandData& people);

    std::unique_ptr<Ui::frmStationChild> FUi;
    TDatasetTableModel* FModel = nullptr;
    TDatasetGridRow* FGridRow = nullptr;
    QMenu* FPopup = nullptr;
    QMenu* FPopupOpen = nullptr;
    QAction* FPopupOpenCand = nullptr;
    QPointer<TfrmOSCEMain> FMain;
    TOSCE* fExam = nullptr;
    QPointer<TtwExamTable> fTable;
    int fStationNo = -1;
    TPersonType fLastType = ptAll;
};
