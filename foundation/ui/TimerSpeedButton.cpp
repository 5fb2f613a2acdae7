/*
 * Emits Activated by one of two routes, chosen by tbAllowTimer. With the flag a left press emits
 * at once and starts the repeat timer; without it the ordinary clicked signal does, at the
 * release. Click emits directly under either setting.
 */
#include "foundation/ui/TimerSpeedButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // With the timer allowed the press has already stepped, and the click at its release would
        // count twice.
        if (!FTimeBtnState.testFlag(tbAllowTimer)) {
            emit Activated();
        }
    });
}

TTimeBtnState TTimerSpeedButton::TimeBtnState() const
{
    return FTimeBtnState;
}

void TTimerSpeedButton::SetTimeBtnState(TTimeBtnState state)
{
    if (FTimeBtnState != state) {
        FTimeBtnState = state;
        update();
    }
}

void TTimerSpeedButton::Click()
{
    emit Activated();
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !FTimeBtnState.testFlag(tbAllowTimer) || !isEnabled()) {
        return;
    }
    if (FRepeatTimer == nullptr) {
        FRepeatTimer = new QTimer(this);
        connect(FRepeatTimer, &QTimer::timeout, this, &TTimerSpeedButton::TimerExpired);
    }
    // The last hold may have left the short interval, so the long pause is set anew at each press.
    // A hold of 650 ms steps at 0, 400, 500 and 600.
    FRepeatTimer->setInterval(InitRepeatPause);
    FRepeatTimer->start();
    emit Activated();
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    // The timer is made at the first repeating press, so it may not exist yet.
    if (FRepeatTimer != nullptr) {
        FRepeatTimer->stop();
    }
}

void TTimerSpeedButton::TimerExpired()
{
    FRepeatTimer->setInterval(RepeatPause);
    // Dragging off the held button pauses the steps while the timer runs on; dragging back resumes
    // them.
    if (isDown()) {
        emit Activated();
    }
}

void TTimerSpeedButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!FTimeBtnState.testFlag(tbFocusRect)) {
        return;
    }
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    // Moves the rectangle one pixel right and down while the button is pressed.
    if (isDown()) {
        option.rect.translate(1, 1);
    }
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
