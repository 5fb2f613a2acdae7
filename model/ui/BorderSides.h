#pragma once

#include <array>

#include <QObject>

#include "model/ModelSets.h"

class QAbstractButton;
class QWidget;

// The four sides of a border as they are edited: each side shows as a toggle button, down or up, and as an edge
// of a preview around a text, "on" in the button-text colour or "off" in the button colour. A click on the
// button or on the edge toggles the side; the edge under the pointer shows on in the button shadow colour and
// off in the highlight colour until the pointer moves to another edge or onto the text. Belongs to the preview.
class TBorderSides final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBorderSides)

public:
    struct TSide
    {
        QAbstractButton* Button = nullptr;
        QWidget* Edge = nullptr;
    };

    // Indexed by bsLeft, bsRight, bsTop and bsBottom.
    using TSides = std::array<TSide, 4>;

    TBorderSides(QWidget* preview, QWidget* centre, const TSides& sides);

    // The sides that are on; never bsDefault.
    TBorder Sides() const;
    // Every side on exactly when it is in the set.
    void SetSides(TBorder sides);
    bool IsOn(TBorderStyle side) const;
    void SetSide(TBorderStyle side, bool on);
    void Toggle(TBorderStyle side);

signals:
    void SideChanged(TBorderStyle side, bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hover(int side);
    void Paint(int side);

    QWidget* FCentre;
    TSides FSides;
    std::array<bool, 4> FOn {};
    int FHovered = -1;
};
