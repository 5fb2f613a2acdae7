/*
 * Keeps the state of four border sides in step between the toggle buttons, the colours of the
 * preview edges and the flags in FOn. A click on a button and a left release on an edge both end
 * in SetSide, which writes all three and then emits SideChanged. Mouse moves come in through the
 * event filter and go to Hover, which repaints only the edge left and the edge entered.
 */
#include "model/ui/BorderSides.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

namespace
{
    constexpr std::array<TBorderStyle, 4> AllSides {bsLeft, bsRight, bsTop, bsBottom};
} // namespace

TBorderSides::TBorderSides(QWidget* preview, QWidget* centre, const TSides& sides)
    : QObject(preview)
    , FCentre(centre)
    , FSides(sides)
{
    // Without tracking, Qt sends mouse moves only while a button is held, and hovering would go
    // unnoticed.
    FCentre->setMouseTracking(true);
    FCentre->installEventFilter(this);
    for (const TBorderStyle side : AllSides) {
        const TSide& controls = FSides.at(side);
        controls.Button->setCheckable(true);
        // The clicked signal does not fire for setChecked, so SetSide can set the button without
        // coming back here.
        connect(
            controls.Button, &QAbstractButton::clicked, this, [this, side](bool checked) { SetSide(side, checked); });
        controls.Edge->setAutoFillBackground(true);
        controls.Edge->setMouseTracking(true);
        controls.Edge->installEventFilter(this);
        Paint(side);
    }
}

TBorder TBorderSides::Sides() const
{
    TBorder sides;
    for (const TBorderStyle side : AllSides) {
        if (FSides.at(side).Button->isChecked()) {
            sides.Include(side);
        }
    }
    return sides;
}

void TBorderSides::SetSides(TBorder sides)
{
    for (const TBorderStyle side : AllSides) {
        SetSide(side, sides.Contains(side));
    }
}

bool TBorderSides::IsOn(TBorderStyle side) const
{
    return FOn.at(side);
}

// Emits SideChanged even when the side already had this value, so one SetSides call emits it four
// times.
void TBorderSides::SetSide(TBorderStyle side, bool on)
{
    FOn.at(side) = on;
    FSides.at(side).Button->setChecked(on);
    // A side that changes shows its plain colour until the pointer moves again.
    if (FHovered == side) {
        FHovered = -1;
    }
    Paint(side);
    emit SideChanged(side, on);
}

void TBorderSides::Toggle(TBorderStyle side)
{
    SetSide(side, !FOn.at(side));
}

void TBorderSides::Hover(int hovered)
{
    if (hovered == FHovered) {
        return;
    }
    const int previous = FHovered;
    // FHovered changes before either edge is painted, because Paint compares against it: going
    // from left to top, left is painted as no longer hovered and top as hovered. The value -1
    // means no edge.
    FHovered = hovered;
    if (previous >= 0) {
        Paint(previous);
    }
    if (hovered >= 0) {
        Paint(hovered);
    }
}

void TBorderSides::Paint(int side)
{
    QWidget* edge = FSides.at(std::size_t(side)).Edge;
    const bool on = FOn.at(std::size_t(side));
    const QPalette::ColorRole role =
        FHovered == side ? (on ? QPalette::Dark : QPalette::Highlight) : (on ? QPalette::ButtonText : QPalette::Button);
    QPalette palette = edge->palette();
    palette.setColor(QPalette::Window, edge->parentWidget()->palette().color(role));
    edge->setPalette(palette);
    // The preview shows the change at once, without waiting for the event loop.
    edge->repaint();
}

// Qt sends the release to the widget that was pressed, even when the pointer has left it. The
// position is therefore checked: on an edge 5 pixels wide, a release at x = 7 toggles nothing.
bool TBorderSides::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCentre && event->type() == QEvent::MouseMove) {
        Hover(-1);
        return false;
    }
    for (const TBorderStyle side : AllSides) {
        if (watched != FSides.at(side).Edge) {
            continue;
        }
        if (event->type() == QEvent::MouseMove) {
            Hover(side);
        } else if (event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                   && FSides.at(side).Edge->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            Toggle(side);
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
