#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ui/frmBaseSizeableDialog.h"
#include "model/ModelDefs.h"
#include "scanning/StoredResponses.h"

class TCandQuestionList;
class TCandidate;
class TCheckComboBox;
class TOSCE;
class TOSCEStation;
class TtwDataset;
struct TCandRespItem;

namespace Ui
{
    class frmViewResp;
}

// "Responses": one candidate's responses at a station, one grid row per response with its boxes drawn as marked,
// whose texts and scores the operator corrects. Scanning mode shows the list built for a sheet being read and
// writes the corrections back into it on OK; editing mode shows the stored rows per station and marking person
// and writes the corrections to those rows before every change of tab or candidate and on OK.
class TfrmViewResp final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmViewResp)

public:
    // Takes a lock on a candidate being shown (releasing the one before): empty when held, else the message
    // telling who holds it.
    using TCandidateLock = std::function<QString(const TCandidate& cand)>;

    explicit TfrmViewResp(QWidget* parent = nullptr);
    ~TfrmViewResp() override;

    bool Scanning() const;
    void SetScanning(bool scanning);
    // Not owned; editing mode loads the candidate of the candidate table's row into it when moving.
    void SetCand(TCandidate* cand);
    void SetOSCE(const TOSCE* osce);
    // Scanning mode: the list of the sheet (not owned).
    void SetQuestionList(TCandQuestionList* list);
    // The station shown first (-1: the first); scanning mode: the station of the sheet.
    void SetViewStationNo(int stationNo);
    void SetViewSheetNo(int sheetNo);
    void SetViewPerson(TPersonType person);
    // Editing mode: the examiners (names and numbers of the person tabs), or none.
    void SetExaminerTable(TtwDataset* table);
    // Editing mode: the candidates, on the row of the candidate shown; previous and next move it.
    void SetCandTable(TtwDataset* table);
    // Editing mode: where the stored rows are read and written.
    void SetConnectionName(const QString& connectionName);
    // Editing mode: the lock taken for every candidate shown; refused, the window is read-only for that candidate.
    void SetCandidateLock(TCandidateLock lock);

    // Read-only for the examination (complete or exported); a lock refused adds to it per candidate.
    void SetFormReadOnly(bool value) override;

    // The help purpose by mode.
    QString GetHashSuffix(QWidget* control) const override;

    // Scanning mode: checks for errors and copies the grid into the list; editing mode: saves the tab shown.
    void AcceptDialog() override;

public slots:
    void tbbNextErrorClick();
    void tbbPrevErrorClick();
    void tbbNextCandClick();
    void tbbPrevCandClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled) override;

private:
    // One grid row: a header row has no item; editing mode's rows own their items and know their stored row.
    struct TGridRow
    {
        TCandRespItem* Item = nullptr;
        std::unique_ptr<TCandRespItem> Owned;
        qint64 Id = 0;
        // Item number (0 for the specials) of a stored row, to name it when it cannot be saved.
        int ItemNo = 0;
        QString ShownText;
        QString ShownScore;
        // The score the shown cell stands for.
        double ShownValue = 0;
    };

    void FillScanning();
    void FillStations();
    void StationChange();
    void PersonChange();
    // Saves the tab shown (editing mode, unless read-only); false after showing why it could not.
    bool SaveShown();
    void ClearGrid();
    void AddHeaderRow(const QString& text);
    void AddResponseRow(TCandRespItem* item, std::unique_ptr<TCandRespItem> owned, qint64 id, int itemNo = 0);
    void ShowNoData();
    void FinishFill();
    const TOSCEStation* Station(int stationNo);
    bool AskMissingDefinition(const QString& key);
    QString CandidatePanelText(int stationNo) const;
    // The candidate, station, item and response of a stored row, as a message names it.
    QString RowName(const TGridRow& row) const;
    // The row's score: the stored one while its cell shows it (the cell rounds to six digits, large scores to an
    // exponent form that is no number text), else the cell's number; none for a cell that holds no number.
    std::optional<double> RowScore(int row) const;
    void UpdateTotals();
    void UpdateColumnWidths();
    void UpdatePanelWidths();
    bool FindError(bool forward, bool fromCurrent);
    void NavigateError(bool forward);
    void GoToErrorOrFirst();
    void MoveCandidate(bool forward);
    void UpdateCandidateButtons();
    void ApplyCandidateLock();
    void UpdateReadOnly();
    // The check combo over the current cell of the text or score column of a scanned row.
    void PlaceCombo();
    void HideCombo();
    void ComboChanged();
    void ComboAggregate(QString& value);
    bool IsEditableCell(int row, int col) const;
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);

    std::unique_ptr<Ui::frmViewResp> FUi;
    TCheckComboBox* cbxResponses = nullptr;
    TCandidate* fCand = nullptr;
    const TOSCE* fOSCE = nullptr;
    TCandQuestionList* fQuestionList = nullptr;
    bool fScanning = false;
    int fStationNo = -1;
    int fSheetNo = 0;
    TPersonType fPerson = ptCandidate;
    TtwDataset* fExaminerTable = nullptr;
    TtwDataset* fCandTable = nullptr;
    QString fConnectionName;
    TCandidateLock fCandidateLock;
    std::unique_ptr<TStoredResponses> FStore;
    std::vector<TStationKey> FStationKeys;
    std::vector<TMarkingPerson> FPersons;
    std::map<int, std::unique_ptr<TOSCEStation>> fStations;
    std::vector<TGridRow> FRows;
    TMarkingPerson FShownPerson;
    int fShownStation = -1;
    int fErrorRow = -1;
    int fMaxResps = 0;
    bool fRespDecimals = false;
    bool fFirstIn = true;
    bool fShown = false;
    bool fExamReadOnly = false;
    QString fLockMessage;
    bool fFilling = false;
    int fComboRow = -1;
    int fComboCol = -1;
};
