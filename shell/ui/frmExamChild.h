#pragma once

#include <QPointer>

#include "foundation/ui/frmBaseChild.h"
#include "model/ModelDefs.h"

class QMenu;
class TDatasetTableModel;
class TOSCE;
class TTwDBGrid;
class TfrmOSCEMain;
class TtwDataset;

// The examinations of the database with their status and counts: the Examinations view, where work starts. The
// selected row is the session's current examination; the window runs the main window's Exam commands: new
// examination from the template, properties and renumbering, the template, delete and undelete, lock and unlock,
// the audit log, merging two into a third, saving to a bank, and export to and import from an examination archive.
class TfrmExamChild final : public TfrmBaseChild
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExamChild)

public:
    explicit TfrmExamChild(QWidget* parent = nullptr);
    ~TfrmExamChild() override;

    // The main window whose commands, menu and tool bar the window uses (not owned).
    void SetMainWindow(TfrmOSCEMain* mainWindow);
    // The examination table shown (not owned); the examination data module's when none is set.
    TtwDataset* DataSet() const;
    TTwDBGrid* Grid() const;

    void RefreshData(QObject* sender) override;
    void SetActions() override;
    void BindExamActions();
    // Makes the selected row the session's current examination.
    void SelectCurrentExam();

    // The commands.
    void NewExam();
    void EditExam();
    void EditExamTemplate();
    void DeleteExam();
    void UndeleteExam();
    void LockSelectedExam();
    void UnlockSelectedExam();
    void ViewExamAuditLog();
    void MergeExams();
    void SaveExamToBank();
    void ImportExamFromBank();
    void ExportExamToFile();
    void ImportExamFromFile();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumns();
    void ArrangeColumns();
    void FitNameColumn();
    void RowChanged();
    void ShowMainWindowBars(bool show);
    int SelectedExamNo() const;
    TExamStatus SelectedStatus() const;
    void PositionOn(int examNo);
    // After a command: the selected row becomes the current examination again, the main window's object and
    // status bar follow it.
    void SyncCurrentExam();
    // After a lock or unlock: the main window's examination read again when it is the one changed.
    void ReloadCurrentExam(int examNo);
    // Runs a command that changes rows with the grid's updates held; the list is read again afterwards, also after
    // an exception, and positioned on the examination.
    void ChangeStatus(TExamStatus status, const QString& verb);
    void OpenSelectedExam();
    // A new examination on a pre-printed sheet gets a station per page of the sheet.
    void CreatePageStations(const TOSCE& exam);

    TTwDBGrid* dbgExams;
    TDatasetTableModel* FModel;
    QMenu* FPopup = nullptr;
    QPointer<TfrmOSCEMain> FMain;
    int FLastExamNo = -1;
    bool FLockSetActions = false;
    // While the list is read again the grid marks rows on its way; none of them is the user's choice.
    bool FReadingList = false;
};
