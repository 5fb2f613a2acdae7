#pragma once

#include "foundation/ProgressPace.h"
#include "foundation/ui/frmBase.h"

class QLabel;
class QProgressBar;
class QTimer;
class TfraButtons;

// A window that stays on top while a long task runs on the GUI thread: a message, a bar that follows the task
// (MaxValue > 0) or advances by itself (MaxValue 0), and a Cancel button that the task polls. While it is shown it
// is the only window that takes input, so that the pumped events start no second command behind it.
class TfrmPleaseWait final : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPleaseWait)

public:
    explicit TfrmPleaseWait(QWidget* parent = nullptr);
    // A window freed while shown gives the cursor back too.
    ~TfrmPleaseWait() override;

    int AutoMaxValue() const;
    void SetAutoMaxValue(int value);
    bool Cancelled() const;
    int MaxValue() const;
    void SetMaxValue(int value);
    bool ShowCancel() const;
    void SetShowCancel(bool value);
    QString Text() const;
    // Shows the message and lets pending events through, so that the window and Cancel respond.
    void SetText(const QString& text);
    // The bar's latest position; the window shows it at the pace of the progress (TProgressPace).
    int Value() const;
    void SetValue(int value);
    // One step of a task that loops over many records: takes the bar's position and the text, and shows them and
    // lets pending events through at the pace of the progress (at most once per TProgressPace::Interval), so that
    // a fast loop spends its time on its work and a slow one still keeps the window painted and Cancel answered
    // within the interval; the end of the bar is shown at once. Whether the task may go on (Cancel not pressed); once
    // cancelled the message stays "Cancelling." and the window still takes its events while the task ends.
    bool Step(int value, const QString& text);
    // Shows the last position and text that the pace held back, before work that reports nothing (a commit).
    void Finish();

    QProgressBar* ggeProgress;
    QLabel* pnlMessage;
    QLabel* pnlPleaseWait;
    TfraButtons* fraButtons;
    QTimer* tmrDisplay;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Cancel();
    void Tick();
    void RepaintNow();
    bool ShowDue();
    void ShowFigures();

    int fAutoMaxValue = 100;
    bool fCancelled = false;
    int fMaxValue = 0;
    bool fShowCancel = false;
    QString fText;
    int fValue = 0;
    bool fCursorSet = false;
    TProgressPace fPace;
};
