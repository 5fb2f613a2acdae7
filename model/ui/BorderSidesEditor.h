#pragma once

#include <QWidget>

class TBorderPreview;
class TBorderSides;

// The sides of a border as they are edited: a toggle button for each side, buttons that set the usual
// combinations (left, top and right; left, bottom and right; left and right; all; none), and the preview whose
// edges show and toggle the sides. The controls are named after the prefixes: btnBorderTop, btnBorderLTR, ...
// and pnlBorder, pnlBorderTop, ... for the prefixes "btnBorder" and "pnlBorder".
class TBorderSidesEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBorderSidesEditor)

public:
    TBorderSidesEditor(QWidget* parent, const QString& buttonPrefix, const QString& panelPrefix);

    TBorderSides* Sides() const;
    TBorderPreview* Preview() const;

private:
    TBorderPreview* FPreview;
    TBorderSides* FSides = nullptr;
};
