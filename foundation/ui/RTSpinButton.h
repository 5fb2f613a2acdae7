#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class TTimerSpeedButton;

// The up and down buttons of a spin edit, one above the other. A press moves the focus to FocusControl.
class TRTSpinButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRTSpinButton)

public:
    explicit TRTSpinButton(QWidget* parent = nullptr);

    TTimerSpeedButton* UpButton() const;
    TTimerSpeedButton* DownButton() const;
    TTimerSpeedButton* FocusedButton() const;

    QWidget* FocusControl() const;
    void SetFocusControl(QWidget* control);

    // A null pixmap restores the default arrow.
    void SetUpGlyph(const QPixmap& glyph);
    void SetDownGlyph(const QPixmap& glyph);

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutButtons();
    void SetFocusBtn(TTimerSpeedButton* button);

    TTimerSpeedButton* FUpButton;
    TTimerSpeedButton* FDownButton;
    TTimerSpeedButton* FFocusedButton;
    QPointer<QWidget> FFocusControl;
};
