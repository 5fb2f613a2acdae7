#pragma once

#include <memory>

#include <QPointer>

#include "foundation/ui/frmBaseChild.h"
#include "reporting/ScoreDefs.h"
#include "shell/CandidateFilters.h"

namespace Ui
{
    class frmCandChild;
}

class QMenu;
class TCandFilterHeader;
class TCandidate;
class TDatasetTableModel;
class TExtraFields;
class TfrmOSCEMain;
class TOSCE;
class TtwExamTable;

// The candidates or the examiners of the current examination (Examiners switches): a grid over the shared
// candidate or examiner table, filtered by column through a list under each column title and a custom filter
// dialog, sorted by name, number or import order; adding, editing and deleting people. Docked in the main window
// it is the Candidates or Examiners view and runs the main window's Candidates commands; floating, it is a modal
// picker with OK and Cancel whose caller reads back the filter left on the shared table and the sort order.
class TfrmCandChild final : public TfrmBaseChild
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCandChild)

public:
    explicit TfrmCandChild(QWidget* parent = nullptr);
    ~TfrmCandChild() override;

    // The main window whose commands, menus and tool bar the window uses (not owned).
    void SetMainWindow(TfrmOSCEMain* mainWindow);
    // The examination (not owned); the candidate tables show its rows.
    TOSCE* Exam() const;
    void SetExam(TOSCE* exam);
    bool Examiners() const;
    void SetExaminers(bool examiners);
    // The table shown: the shared candidate or examiner table.
    TtwExamTable* DataSet() const;
    bool FloatingMode() const;
    void SetFloatingMode(bool floating);
    // Set when candidate data is merged into sheets: a written examination then lists only rows with a session
    // and a circuit.
    bool Merging() const;
    void SetMerging(bool merging);
    TCandSortType SortOrder() const;
    void SetSortOrder(TCandSortType order);
    // "examiners" or "cands": the table and the type of the window's locks.
    QString TableName() const;
    const TCandidateFilters& Filters() const;

    // Connects the main window's Candidates commands to this window, each enabled as this window's rules say.
    void BindActions();
    void RefreshData(QObject* sender) override;
    void SetActions() override;
    // Shows and titles the columns the rows use and rebuilds the column filters.
    void ShowColumns();
    // Puts the column filters together as the table's filter.
    void SetFilters();
    // Empties every column filter; the table's filter stays until SetFilters.
    void ClearFilters();

    // The commands.
    void AddCandidate();
    void EditCandidate();
    void DeleteCandidates();
    // Imports a list from a workbook or a comma-separated file into the examination.
    void ImportList();
    void SortByName();
    void SortByNumber();
    void SortByOrder();
    // The responses window over the candidate on the current row.
    void ViewResponses();
    // The list outputs of the reports: the printed list, the examiners' check list and the spreadsheet export.
    void PrintList();
    void PrintCheckList();
    void ExportListToExcel();

    // The column filter list: opening it under a column title, and choosing one of its items (0 "All", 1
    // "Custom...", then the column's values).
    void OpenFilterList(int column);
    void ChooseFilterItem(int row);
    QString FilterField() const;

    QString GetHashSuffix(QWidget* control) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Docked, Escape goes back to the examinations as it does from the Stations view; floating, it closes.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySortOrder(TCandSortType order);
    void SetIndexFieldNames(const QString& fields);
    void UpdateStatusText();
    void LocateCandRef(int ref);
    QString Label() const;
    QString GetLockLabel() const;
    // The extra fields of the examination's client definition, for candidates; none for examiners.
    const TExtraFields* ExtraFields() const;
    QList<int> SelectedRows() const;
    void HideFilterList();
    void ShowMainWindowBars(bool show);
    // The audit line of a person added, changed or deleted in this examination.
    QString AuditText(const QString& verb, const TCandidate& person) const;
    void Audit(const QString& verb, const TCandidate& person) const;
    // Runs a command with the table's controls disabled, then shows the columns, goes to the reference and binds
    // the commands again, also after an exception.
    void RunOnTable(const std::function<int()>& body);

    std::unique_ptr<Ui::frmCandChild> FUi;
    TDatasetTableModel* FModel = nullptr;
    TCandFilterHeader* FHeader = nullptr;
    QMenu* FPopup = nullptr;
    QPointer<TfrmOSCEMain> FMain;
    TOSCE* fExam = nullptr;
    bool fExaminers = false;
    QPointer<TtwExamTable> fDataSet;
    bool fFloatingMode = false;
    bool fMerging = false;
    TCandSortType fSortOrder = cstName;
    QString fPurposeLabel;
    TCandidateFilters fFilterList;
    QString fFilterField;
    bool FLockSetFilters = false;
    bool FActionsLocked = false;
};
