/*
 * Paints a word-wrapped text at a vertical offset that a timer lowers step by step. Measure works
 * out the text's height, which Tick needs to know when a round is over, so whatever changes the
 * text, the width or the given height measures again. The timer stands still until SetDelay starts
 * it.
 */
#include "service/ScrollingLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
    // Shared by Measure and paintEvent, so that the measured lines break where the drawn ones do.
    constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

TScrollingLabel::TScrollingLabel(QWidget* parent)
    : QWidget(parent)
{
    QFont creditsFont(QStringLiteral("Courier New"));
    creditsFont.setPointSize(7);
    setFont(creditsFont);
    connect(&FTimer, &QTimer::timeout, this, &TScrollingLabel::Tick);
}

QString TScrollingLabel::Text() const
{
    return FText;
}

void TScrollingLabel::SetText(const QString& text)
{
    FText = text;
    Measure();
    update();
}

void TScrollingLabel::SetTextHeight(int height)
{
    FGivenTextHeight = height;
    Measure();
    // Only a given height restarts the scroll from the bottom edge; going back to 0 measures the
    // text and leaves the offset alone.
    if (height != 0) {
        FOffset = this->height();
    }
    update();
}

int TScrollingLabel::TextHeight() const
{
    return FTextHeight;
}

void TScrollingLabel::SetDelay(int delay)
{
    if (delay <= 0) {
        FTimer.stop();
        FOffset = 0;
        update();
    } else {
        FTimer.start(delay);
    }
}

int TScrollingLabel::Offset() const
{
    return FOffset;
}

void TScrollingLabel::SetOffset(int offset)
{
    FOffset = offset;
    update();
}

void TScrollingLabel::SetTextColor(const QColor& color)
{
    FTextColor = color;
    update();
}

void TScrollingLabel::Tick()
{
    --FOffset;
    // With a label 100 high and a text 50 high, the text has left the top at -50 and the offset
    // runs on to -150. The next step gives -151, the sum is below 0, and the offset returns to
    // 100.
    if (FOffset + FTextHeight + height() < 0) {
        FOffset = height();
    }
    update();
    emit Ticked();
}

void TScrollingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(FTextColor);
    painter.setFont(font());
    painter.drawText(rect().adjusted(0, FOffset, 0, FOffset), TextFlags, FText);
}

void TScrollingLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from also reaching the parent widget.
    event->accept();
    emit Clicked();
}

void TScrollingLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Measure();
}

void TScrollingLabel::Measure()
{
    // A given height wins over measuring. The width is at least 1 for a label not yet laid out,
    // and the tall rectangle leaves room for the wrapped lines.
    FTextHeight =
        FGivenTextHeight != 0
            ? FGivenTextHeight
            : fontMetrics().boundingRect(QRect(0, 0, std::max(width(), 1), 100000), TextFlags, FText).height();
}
