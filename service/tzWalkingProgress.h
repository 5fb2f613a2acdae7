#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

// A bar that shows activity without measuring it: a soft band of colour (edges BackColor, middle ForeColor) that
// walks from left to right by Step per cent of its width every Interval milliseconds and wraps round. A timer of
// the GUI thread moves it, so a busy GUI thread makes it stand still instead of piling up steps; an interval of 0
// stands it still.
class TtzWalkingProgress final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtzWalkingProgress)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(unsigned Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(quint16 Step READ Step WRITE SetStep)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)

public:
    explicit TtzWalkingProgress(QWidget* parent = nullptr);
    ~TtzWalkingProgress() override;

    bool Active() const;
    void SetActive(bool active);
    unsigned Interval() const;
    void SetInterval(unsigned interval);
    quint16 Step() const;
    void SetStep(quint16 step);
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);

    // The band's shift, 0 to 99 per cent of the width.
    int Position() const;
    // One step: the position moves by Step, back to 0 once it reaches 100; repaints at once.
    void WalkStep();
    // Whether the band is walking now (active with an interval above 0).
    bool Walking() const;

    // The colour of stripe i (0 to 254) of a gradient from a to b drawn in 255 stripes.
    static QColor GradientStripeColor(const QColor& a, const QColor& b, int stripe);
    // Fills the rectangle with the 255-stripe gradient from a to b.
    static void DrawGradient(QImage& image, const QRect& rect, const QColor& a, const QColor& b);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateTimer();
    void DiscardBand();
    QRect InnerRect() const;
    const QImage& Band();

    QTimer* FTimer;
    bool FActive = false;
    unsigned FInterval = 30;
    quint16 FStep = 3;
    QColor FBackColor = QColor(0x77, 0x95, 0xF7);
    QColor FForeColor = QColor(0x06, 0x1C, 0x62);
    int FPosition = 0;
    QImage FBand;
};
