#pragma once

#include "foundation/ui/frmBase.h"

// A list window docked into the main window: an update lock, and the hooks the main window calls when it shows
// the window (RefreshData reloads what it shows, SetActions binds the main window's actions to it).
class TfrmBaseChild : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBaseChild)

public:
    explicit TfrmBaseChild(QWidget* parent = nullptr);

    void BeginLock();
    void EndLock();
    bool IsLocked() const;

    virtual void RefreshData(QObject* sender);
    virtual void SetActions();

private:
    int FLocked = 0;
};
