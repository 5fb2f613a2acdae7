/*
 * Stacks two TTimerSpeedButton halves and passes their Activated signal on as UpClick and
 * DownClick, whether it came from the mouse, the repeat timer or a key. FFocusedButton is the half
 * that Space triggers and that carries the focus rectangle; it starts as the up button. The event
 * filter sees a left press before the button does, so a change of focus comes before the step.
 * While the focus policy is NoFocus, as the constructor sets it, FFocusedButton does not move and
 * a press can give focus just to FFocusControl.
 */
#include "foundation/ui/RTSpinButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "foundation/ui/TimerSpeedButton.h"

namespace
{
    constexpr int MinimumWidth = 15;

    // A tool button with an arrow type draws the arrow instead of its icon, so a glyph shows only
    // once the type is back to NoArrow.
    void SetGlyph(TTimerSpeedButton* button, const QPixmap& glyph, Qt::ArrowType arrow)
    {
        if (glyph.isNull()) {
            button->setIcon(QIcon());
            button->setArrowType(arrow);
        } else {
            button->setArrowType(Qt::NoArrow);
            button->setIcon(QIcon(glyph));
        }
    }
} // namespace

TRTSpinButton::TRTSpinButton(QWidget* parent)
    : QWidget(parent)
    , FUpButton(new TTimerSpeedButton(this))
    , FDownButton(new TTimerSpeedButton(this))
    , FFocusedButton(FUpButton)
{
    setFocusPolicy(Qt::NoFocus);
    resize(20, 25);
    for (TTimerSpeedButton* button : {FUpButton, FDownButton}) {
        button->SetTimeBtnState(tbAllowTimer);
        // Mouse presses go to the child buttons, not to this widget, so the filter is the one
        // place where it learns of them.
        button->installEventFilter(this);
    }
    SetUpGlyph(QPixmap());
    SetDownGlyph(QPixmap());
    connect(FUpButton, &TTimerSpeedButton::Activated, this, &TRTSpinButton::UpClick);
    connect(FDownButton, &TTimerSpeedButton::Activated, this, &TRTSpinButton::DownClick);
    LayoutButtons();
}

TTimerSpeedButton* TRTSpinButton::UpButton() const
{
    return FUpButton;
}

TTimerSpeedButton* TRTSpinButton::DownButton() const
{
    return FDownButton;
}

TTimerSpeedButton* TRTSpinButton::FocusedButton() const
{
    return FFocusedButton;
}

QWidget* TRTSpinButton::FocusControl() const
{
    return FFocusControl;
}

void TRTSpinButton::SetFocusControl(QWidget* control)
{
    FFocusControl = control;
}

void TRTSpinButton::SetUpGlyph(const QPixmap& glyph)
{
    SetGlyph(FUpButton, glyph, Qt::UpArrow);
}

void TRTSpinButton::SetDownGlyph(const QPixmap& glyph)
{
    SetGlyph(FDownButton, glyph, Qt::DownArrow);
}

void TRTSpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The forced resize brings a new resize event, and that one does the layout.
    if (width() < MinimumWidth) {
        resize(MinimumWidth, height());
        return;
    }
    LayoutButtons();
}

void TRTSpinButton::LayoutButtons()
{
    // The down button takes the odd pixel: a height of 25 gives 12 above and 13 below.
    const int half = height() / 2;
    FUpButton->setGeometry(0, 0, width(), half);
    FDownButton->setGeometry(0, half, width(), height() - half);
}

void TRTSpinButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        FFocusedButton->Click();
        break;
    case Qt::Key_Up:
        SetFocusBtn(FUpButton);
        FUpButton->Click();
        break;
    case Qt::Key_Down:
        SetFocusBtn(FDownButton);
        FDownButton->Click();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TRTSpinButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() | tbFocusRect);
}

void TRTSpinButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Clears the focus bit alone; tbAllowTimer must survive or the button would stop repeating.
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() & ~TTimeBtnState(tbFocusRect));
}

bool TRTSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SetFocusBtn(watched == FUpButton ? FUpButton : FDownButton);
        if (FFocusControl && FFocusControl->focusPolicy() != Qt::NoFocus && FFocusControl->isEnabled()
            && !FFocusControl->hasFocus()) {
            FFocusControl->setFocus(Qt::MouseFocusReason);
        } else if (focusPolicy() != Qt::NoFocus && !hasFocus() && isEnabled()) {
            setFocus(Qt::MouseFocusReason);
        }
    }
    // The base returns false, so the button still gets the press and can step.
    return QWidget::eventFilter(watched, event);
}

void TRTSpinButton::SetFocusBtn(TTimerSpeedButton* button)
{
    if (focusPolicy() == Qt::NoFocus || !isEnabled() || button == FFocusedButton) {
        return;
    }
    FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() & ~TTimeBtnState(tbFocusRect));
    FFocusedButton = button;
    // The rectangle is drawn on the new half only if this widget has the focus; otherwise
    // focusInEvent adds it later.
    if (hasFocus()) {
        FFocusedButton->SetTimeBtnState(FFocusedButton->TimeBtnState() | tbFocusRect);
    }
    update();
}
