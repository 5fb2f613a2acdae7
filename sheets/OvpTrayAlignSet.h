#pragma once

#include <QPoint>
#include <QString>

#include "model/SheetRect.h"

// One printer's alignment: offsets in 1/100 inch and scales in thousandths (1000 leaves a distance unchanged),
// and the transform it applies to everything printed on a station sheet.
class TOvpTrayAlignSet final
{
public:
    explicit TOvpTrayAlignSet(const QString& printer = QString());

    // Offsets 0 and scales 1000.
    bool IsDefault() const;
    void Assign(const TOvpTrayAlignSet& source);

    // Each edge shifted by the offset and scaled: the product formed in integers, divided by 1000 in floating
    // point and rounded half to even. The all-zero rectangle stays as it is; every other one is mapped, one of zero
    // width or height too.
    TSheetRect ScaleRect(const TSheetRect& rect) const;
    // The inverses, for positions picked on a preview: Round(edge x 1000 / scale) - offset. A scale of 0 (an
    // edited store) leaves its edges unscaled rather than dividing by it.
    TSheetRect UnscaleRect(const TSheetRect& rect) const;
    QPoint UnscalePoint(const QPoint& point) const;

    QString Printer;
    // Carried along; empty in practice.
    QString Tray;
    int Left = 0;
    int Top = 0;
    int Across = 1000;
    int Down = 1000;
};
