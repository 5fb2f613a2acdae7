/*
 * Shows three sunken labels side by side and shares the width out again at each resize. The widths
 * come from a static calculation that needs no widget, and the resize handler lays the labels from
 * left to right with them.
 */
#include "shell/ui/StatusPanels.h"

#include <QLabel>
#include <QResizeEvent>

#include "foundation/Rounding.h"

TStatusPanels::TStatusPanels(QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("barMainPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        FPanels[size_t(i)] = panel;
    }
    // The height is taken once, from the first label while it is still empty, so a resize changes
    // only the width.
    setFixedHeight(FPanels[0]->sizeHint().height() + 4);
}

// Each share is rounded on its own, so the sum can miss the bar: 11 gives 6, 2 and 4, which is 12,
// while 1001 gives 500, 150 and 350, which is 1000.
std::array<int, TStatusPanels::PanelCount> TStatusPanels::PanelWidths(int barWidth)
{
    return {int(RoundHalfEvenToInt(barWidth * 0.50)),
            int(RoundHalfEvenToInt(barWidth * 0.15)),
            int(RoundHalfEvenToInt(barWidth * 0.35))};
}

QString TStatusPanels::Text(int panel) const
{
    return Panel(panel)->text();
}

void TStatusPanels::SetText(int panel, const QString& text)
{
    QLabel* label = Panel(panel);
    label->setText(text);
    label->repaint();
}

// A panel number outside 0 to 2 throws std::out_of_range; a negative one becomes a huge index and
// is caught as well.
QLabel* TStatusPanels::Panel(int panel) const
{
    return FPanels.at(size_t(panel));
}

void TStatusPanels::resizeEvent(QResizeEvent* event)
{
    // Placed by hand: the rounded widths may exceed the bar by a pixel, which a layout would not allow.
    const auto widths = PanelWidths(event->size().width());
    int left = 0;
    for (int i = 0; i < PanelCount; ++i) {
        FPanels[size_t(i)]->setGeometry(left, 0, widths[size_t(i)], event->size().height());
        left += widths[size_t(i)];
    }
    QWidget::resizeEvent(event);
}
