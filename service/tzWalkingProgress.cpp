/*
 * Paints the two-gradient band once into an image and animates it by drawing that image shifted,
 * in two pieces. Each timer tick runs WalkStep, which moves FPosition and repaints; paintEvent
 * fetches the image through Band, which builds it again when its size no longer fits. Colour
 * changes and resizing only empty the image, while SetActive and SetInterval both leave starting
 * and stopping the timer to UpdateTimer.
 */
#include "service/tzWalkingProgress.h"

#include <algorithm>
#include <climits>

#include <qdrawutil.h>

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "foundation/Rounding.h"

namespace
{
    constexpr int Stripes = 255;

    int RoundEven(double value)
    {
        return static_cast<int>(RoundHalfEvenToInt(value));
    }
} // namespace

TtzWalkingProgress::TtzWalkingProgress(QWidget* parent)
    : QWidget(parent)
    , FTimer(new QTimer(this))
{
    resize(150, 16);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget: the panel draws the frame and the band fills the inside.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(FTimer, &QTimer::timeout, this, &TtzWalkingProgress::WalkStep);
}

TtzWalkingProgress::~TtzWalkingProgress() = default;

bool TtzWalkingProgress::Active() const
{
    return FActive;
}

void TtzWalkingProgress::SetActive(bool active)
{
    FActive = active;
    UpdateTimer();
}

unsigned TtzWalkingProgress::Interval() const
{
    return FInterval;
}

void TtzWalkingProgress::SetInterval(unsigned interval)
{
    // Starting a running QTimer again restarts its current wait, so an unchanged interval leaves
    // it alone.
    if (interval == FInterval) {
        return;
    }
    FInterval = interval;
    UpdateTimer();
}

quint16 TtzWalkingProgress::Step() const
{
    return FStep;
}

void TtzWalkingProgress::SetStep(quint16 step)
{
    if (step == FStep) {
        return;
    }
    FStep = step;
}

QColor TtzWalkingProgress::BackColor() const
{
    return FBackColor;
}

void TtzWalkingProgress::SetBackColor(const QColor& color)
{
    if (color != FBackColor) {
        FBackColor = color;
        DiscardBand();
    }
}

QColor TtzWalkingProgress::ForeColor() const
{
    return FForeColor;
}

void TtzWalkingProgress::SetForeColor(const QColor& color)
{
    if (color != FForeColor) {
        FForeColor = color;
        DiscardBand();
    }
}

int TtzWalkingProgress::Position() const
{
    return FPosition;
}

void TtzWalkingProgress::WalkStep()
{
    FPosition += FStep;
    // The overshoot is dropped, not carried over: with a step of 3 the position goes 96, 99, then
    // 102 becomes 0.
    if (FPosition >= 100) {
        FPosition = 0;
    }
    repaint();
}

bool TtzWalkingProgress::Walking() const
{
    return FTimer->isActive();
}

QColor TtzWalkingProgress::GradientStripeColor(const QColor& a, const QColor& b, int stripe)
{
    const auto channel = [stripe](int from, int to) {
        // Counting from stripe + 1 makes the last stripe exactly b, while the first is already one
        // part away from a: from 0 to 255, stripe 0 gives 1 and stripe 254 gives 255.
        return from + RoundEven(static_cast<double>(stripe + 1) * (to - from) / Stripes);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

void TtzWalkingProgress::DrawGradient(QImage& image, const QRect& rect, const QColor& a, const QColor& b)
{
    QPainter painter(&image);
    for (int i = 0; i < Stripes; ++i) {
        // Both edges use the same rounding, so one stripe ends where the next begins and no gap
        // shows. In a rectangle narrower than 255 pixels some stripes get no width: at 100 pixels,
        // stripe 0 runs from 0 to 0 and is skipped, and stripe 1 fills the first pixel.
        const int left = RoundEven(static_cast<double>(i) * rect.width() / Stripes);
        const int right = RoundEven(static_cast<double>(i + 1) * rect.width() / Stripes);
        if (right > left) {
            painter.fillRect(rect.left() + left, rect.top(), right - left, rect.height(), GradientStripeColor(a, b, i));
        }
    }
}

QSize TtzWalkingProgress::sizeHint() const
{
    return {150, 16};
}

void TtzWalkingProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    const QRect inner = InnerRect();
    if (inner.isEmpty()) {
        return;
    }
    const QImage& band = Band();
    const int width = inner.width();
    // At position 30 and an inner width of 148, x is 44: the first 104 columns of the band are
    // drawn from 44 onwards, and the 44 columns pushed out on the right reappear at the left.
    const int x = RoundEven(static_cast<double>(FPosition) * width / 100);
    painter.drawImage(inner.left() + x, inner.top(), band, 0, 0, width - x, inner.height());
    if (x > 0) {
        painter.drawImage(inner.left(), inner.top(), band, width - x, 0, x, inner.height());
    }
}

void TtzWalkingProgress::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    DiscardBand();
}

void TtzWalkingProgress::UpdateTimer()
{
    // A timer of 0 ms would fire whenever the event loop is idle and keep a core busy.
    if (FActive && FInterval > 0) {
        // QTimer takes a signed int; a larger unsigned value would turn negative without the
        // limit.
        FTimer->start(static_cast<int>(std::min<unsigned>(FInterval, INT_MAX)));
    } else {
        FTimer->stop();
    }
}

void TtzWalkingProgress::DiscardBand()
{
    // A null image has size 0 by 0, which differs from any non-empty inner area, so the next paint
    // rebuilds the band. update() lets several changes in a row share that paint.
    FBand = QImage();
    update();
}

QRect TtzWalkingProgress::InnerRect() const
{
    return rect().adjusted(1, 1, -1, -1);
}

const QImage& TtzWalkingProgress::Band()
{
    const QRect inner = InnerRect();
    if (FBand.size() != inner.size()) {
        FBand = QImage(inner.size(), QImage::Format_RGB32);
        FBand.fill(FBackColor);
        const int half = inner.width() / 2;
        DrawGradient(FBand, QRect(0, 0, half, inner.height()), FBackColor, FForeColor);
        // The second half takes the pixel left over by an odd width: 149 splits into 74 and 75.
        DrawGradient(FBand, QRect(half, 0, inner.width() - half, inner.height()), FForeColor, FBackColor);
    }
    return FBand;
}
