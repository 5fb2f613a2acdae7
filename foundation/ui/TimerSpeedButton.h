#pragma once

#include <QFlags>
#include <QToolButton>

class QTimer;

enum TTimeBtnStateFlag
{
    tbFocusRect = 0x1,
    tbAllowTimer = 0x2,
};
Q_DECLARE_FLAGS(TTimeBtnState, TTimeBtnStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTimeBtnState)

// A flat button that, with tbAllowTimer, steps at the press, again 400 ms later and then every 100 ms while it is
// held. Activated() is its click, whether from the mouse, the timer or Click().
class TTimerSpeedButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTimerSpeedButton)

public:
    static constexpr int InitRepeatPause = 400;
    static constexpr int RepeatPause = 100;

    explicit TTimerSpeedButton(QWidget* parent = nullptr);

    TTimeBtnState TimeBtnState() const;
    void SetTimeBtnState(TTimeBtnState state);
    void Click();

signals:
    void Activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TimerExpired();

    QTimer* FRepeatTimer = nullptr;
    TTimeBtnState FTimeBtnState;
};
