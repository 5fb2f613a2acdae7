#pragma once

#include "data/ui/frmMaintainDatabase.h"

// The examination manager's "Database Maintenance": before the backup, restore and reindex of the base, removes
// the record locks, the responses of the current examination whose candidate is gone and the examinations
// marked as deleted. It works on the main connection; around a restore the main window closes its child windows,
// the user is logged out and the data modules let go, then everything connects again with a new log-on.
class TfrmMaintain final : public TfrmMaintainDatabase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMaintain)

public:
    explicit TfrmMaintain(QWidget* parent = nullptr);
    ~TfrmMaintain() override;

    // The current examination (0 for none), set by the caller.
    int ExamNo() const;
    void SetExamNo(int examNo);
    // Whether the caller should refresh its current list window.
    bool RefreshChild() const;
    // Whether the log-on after a restore was refused (the program is then told to end).
    bool LogonRefused() const;

    QSqlDatabase GetConnection() const override;
    void Reconnect() override;
    void Disconnect() override;
    void UpdateOptions() override;
    void DoActions() override;

private:
    QString RemoveResponsesText() const;
    // Runs the actions of this dialog; false when the user answered No to the question about the other users
    // (nothing further runs).
    bool RunOwnActions();

    QCheckBox* cbRemoveLocks = nullptr;
    QCheckBox* cbRemoveResps = nullptr;
    QCheckBox* cbRemoveDeletedExams = nullptr;
    int FExamNo = 0;
    bool FRefreshChild = false;
    bool FLogonRefused = false;
};
