/*
 * Widens the drop-down list by setting a minimum width on its view just before the popup opens. In
 * automatic mode the items are measured afresh each time, so changed items or fonts are followed.
 */
#include "foundation/ui/TwComboBox.h"

#include <cmath>

#include <QAbstractItemView>
#include <QStyle>

TTwComboBox::TTwComboBox(QWidget* parent)
    : QComboBox(parent)
{}

bool TTwComboBox::AutoDropDownWidth() const
{
    return FAutoDropDownWidth;
}

void TTwComboBox::SetAutoDropDownWidth(bool value)
{
    FAutoDropDownWidth = value;
}

int TTwComboBox::DropDownWidth() const
{
    return FDropDownWidth;
}

void TTwComboBox::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    if (width > 0) {
        view()->setMinimumWidth(width);
    }
}

int TTwComboBox::AutoDropDownMargin() const
{
    return FAutoDropDownMargin;
}

void TTwComboBox::SetAutoDropDownMargin(int margin)
{
    FAutoDropDownMargin = margin;
}

// Automatic mode overwrites FDropDownWidth and never goes below the box's own width. An item 100
// wide gives 108 with a margin of 8; with a margin of -120 and a scroll bar of 17 it gives 100 *
// 1.2 + 17 = 137.
int TTwComboBox::ComputeDropDownWidth()
{
    if (FAutoDropDownWidth) {
        double scale = 1.0;
        int margin = FAutoDropDownMargin;
        if (margin < 1) {
            margin = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            if (FAutoDropDownMargin < 0) {
                scale = -FAutoDropDownMargin / 100.0;
            }
        }
        const QFontMetrics metrics(font());
        int widest = width();
        for (int i = 0; i < count(); ++i) {
            widest = std::max(widest, int(std::lround(metrics.horizontalAdvance(itemText(i)) * scale + margin)));
        }
        FDropDownWidth = widest;
    }
    return FDropDownWidth;
}

void TTwComboBox::showPopup()
{
    if (ComputeDropDownWidth() > 0) {
        view()->setMinimumWidth(FDropDownWidth);
    }
    QComboBox::showPopup();
}
