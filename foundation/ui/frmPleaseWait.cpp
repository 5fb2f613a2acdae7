/*
 * Drives the window from inside the running task's own calls. SetValue and Step store the position
 * and ask the pace, through ShowDue, whether to show it; ShowFigures then copies the stored
 * figures to the widgets and repaints. Step and SetText also pump events, which lets a click on
 * Cancel, Escape or a close request set the flag that Step returns inverted. With a maximum of 0
 * the timer moves the bar instead, so it advances when events are processed. Showing the window
 * clears the cancel flag and takes the wait cursor; hiding it gives the cursor back and stops the
 * timer.
 */
#include "foundation/ui/frmPleaseWait.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/fraButtons.h"

TfrmPleaseWait::TfrmPleaseWait(QWidget* parent)
    : TfrmBase(parent)
    , ggeProgress(new QProgressBar(this))
    , pnlMessage(new QLabel(this))
    , pnlPleaseWait(new QLabel(tr("Please Wait ..."), this))
    , fraButtons(new TfraButtons(this))
    , tmrDisplay(new QTimer(this))
{
    setObjectName(QStringLiteral("frmPleaseWait"));
    setWindowTitle(tr("Please Wait"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    pnlMessage->setObjectName(QStringLiteral("pnlMessage"));
    pnlMessage->setWordWrap(true);
    pnlMessage->setAlignment(Qt::AlignCenter);
    pnlMessage->setMinimumSize(320, 40);
    pnlPleaseWait->setObjectName(QStringLiteral("pnlPleaseWait"));
    pnlPleaseWait->setAlignment(Qt::AlignCenter);
    ggeProgress->setObjectName(QStringLiteral("ggeProgress"));
    ggeProgress->setTextVisible(false);
    ggeProgress->setRange(0, 100);
    ggeProgress->setValue(0);
    fraButtons->btnOK->hide();
    fraButtons->pnlHelp->hide();
    fraButtons->btnCancel->setVisible(fShowCancel);
    tmrDisplay->setInterval(100);
    connect(tmrDisplay, &QTimer::timeout, this, &TfrmPleaseWait::Tick);
    // Drops whatever is already connected to the button, so that a click runs Cancel alone. It has
    // to come before the connect below, which it would otherwise undo.
    disconnect(fraButtons->btnCancel, nullptr, nullptr, nullptr);
    connect(fraButtons->btnCancel, &QPushButton::clicked, this, &TfrmPleaseWait::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMessage, 1);
    layout->addWidget(ggeProgress);
    layout->addWidget(pnlPleaseWait);
    layout->addWidget(fraButtons);
}

TfrmPleaseWait::~TfrmPleaseWait()
{
    // No hideEvent of this class can run once its destructor is done, so a cursor still held is
    // given back here.
    if (fCursorSet) {
        QApplication::restoreOverrideCursor();
    }
}

int TfrmPleaseWait::AutoMaxValue() const
{
    return fAutoMaxValue;
}

void TfrmPleaseWait::SetAutoMaxValue(int value)
{
    fAutoMaxValue = value;
}

bool TfrmPleaseWait::Cancelled() const
{
    return fCancelled;
}

int TfrmPleaseWait::MaxValue() const
{
    return fMaxValue;
}

void TfrmPleaseWait::SetMaxValue(int value)
{
    fMaxValue = value;
    // A range of 0 to 0 would switch QProgressBar to its own busy display; 100 gives Tick a scale
    // to move along.
    const int maximum = value == 0 ? 100 : value;
    ggeProgress->setMaximum(maximum);
    // A new scale shows its first position at once.
    fPace.Restart();
    if (value == 0) {
        tmrDisplay->start();
    } else {
        tmrDisplay->stop();
    }
}

bool TfrmPleaseWait::ShowCancel() const
{
    return fShowCancel;
}

void TfrmPleaseWait::SetShowCancel(bool value)
{
    fShowCancel = value;
    fraButtons->btnCancel->setVisible(value);
}

QString TfrmPleaseWait::Text() const
{
    return fText;
}

void TfrmPleaseWait::SetText(const QString& text)
{
    fText = text;
    pnlMessage->setText(text);
    RepaintNow();
    QApplication::processEvents();
}

int TfrmPleaseWait::Value() const
{
    return fValue;
}

void TfrmPleaseWait::SetValue(int value)
{
    fValue = value;
    if (ShowDue()) {
        ShowFigures();
    }
}

bool TfrmPleaseWait::Step(int value, const QString& text)
{
    fValue = value;
    if (!fCancelled) {
        fText = text;
    }
    if (ShowDue()) {
        ShowFigures();
        QApplication::processEvents();
    }
    return !fCancelled;
}

bool TfrmPleaseWait::ShowDue()
{
    // The end of the bar is always shown: the task may close the window right after it.
    const bool due = fPace.Due();
    // With a maximum of 50, position 50 or 60 is shown even when the pace says wait, while 49 is
    // held back.
    if (!due && fMaxValue > 0 && fValue >= fMaxValue) {
        fPace.Finish();
        return true;
    }
    return due;
}

// Does nothing when the pace holds nothing back. Unlike Step it pumps no events.
void TfrmPleaseWait::Finish()
{
    if (fPace.Waiting()) {
        fPace.Finish();
        ShowFigures();
    }
}

void TfrmPleaseWait::ShowFigures()
{
    // A bar that advances by itself (no maximum) keeps its own position.
    if (fMaxValue > 0) {
        ggeProgress->setValue(std::clamp(fValue, 0, fMaxValue));
    }
    pnlMessage->setText(fText);
    RepaintNow();
}

void TfrmPleaseWait::RepaintNow()
{
    // repaint() draws at once, without waiting for the event loop that the task is blocking.
    if (isVisible()) {
        ggeProgress->repaint();
        repaint();
    }
}

void TfrmPleaseWait::Tick()
{
    // With fAutoMaxValue 100 the bar goes from 98 to 99 and then back to 0, one step per 100 ms
    // tick at best.
    const int next = ggeProgress->value() + 1 < fAutoMaxValue ? ggeProgress->value() + 1 : 0;
    ggeProgress->setValue(next);
}

void TfrmPleaseWait::Cancel()
{
    // Set before SetText, which pumps events: a second Escape or close request arriving there
    // finds the flag set and does not enter Cancel again.
    fCancelled = true;
    SetText(tr("Cancelling."));
    fraButtons->btnCancel->hide();
    RepaintNow();
    activateWindow();
}

void TfrmPleaseWait::showEvent(QShowEvent* event)
{
    setWindowTitle(QApplication::applicationDisplayName());
    pnlMessage->setText(fText);
    fCancelled = false;
    // Qt stacks override cursors, so the flag keeps one push for one restore even if show events
    // repeat.
    if (!fCursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        fCursorSet = true;
    }
    // Starts the timer that hideEvent stopped, when there is no maximum, and restarts the pace.
    SetMaxValue(fMaxValue);
    TfrmBase::showEvent(event);
}

void TfrmPleaseWait::hideEvent(QHideEvent* event)
{
    if (fCursorSet) {
        QApplication::restoreOverrideCursor();
        fCursorSet = false;
    }
    tmrDisplay->stop();
    TfrmBase::hideEvent(event);
}

void TfrmPleaseWait::closeEvent(QCloseEvent* event)
{
    // The task hides the window when it ends; closing it by hand would leave the task running unseen.
    if (fShowCancel && !fCancelled) {
        Cancel();
    }
    event->ignore();
}

void TfrmPleaseWait::reject()
{
    // Escape cancels like the button; it never hides the window under the running task.
    if (fShowCancel && !fCancelled) {
        Cancel();
    }
}
