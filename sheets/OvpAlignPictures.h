#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class TOverprintPrint;
class TOverprintSheet;

// The geometry of the two pictures of the alignment dialog: a mark drawn against the form's target line, moved by
// how far the alignment in use moves the top-left mark (offset picture) and the mark at the far corner of the
// sheet (scale picture); and the alignment that a click on either picture records. A picture pixel stands for
// MarkScale hundredths of an inch, so that the mark is always 50 pixels wide. Rounding is half to even.
class TOvpAlignPictures final
{
public:
    // Neither owned; they must outlive the object.
    TOvpAlignPictures(TOverprintPrint& engine, const TOverprintSheet& sheet);

    // Hundredths of an inch per picture pixel: the mark width over 50; 0 for a mark without width.
    double MarkScale() const;
    // The offset picture needs a mark width, the scale picture also the sheet's width and length.
    bool OffsetEnabled() const;
    bool ScaleEnabled() const;

    // A rectangle Round(a x 50) pixels wide and Round(50 / c) high, centred in the box.
    QRect MarkPictureRect(const QSize& box, double a, double c) const;
    // The form's target line and the printed mark in their places before any displacement.
    QRect TargetRect(const QSize& box) const;
    QRect MarkRect(const QSize& box) const;
    // How far the printed mark is drawn from its place.
    QPoint OffsetDisplacement() const;
    QPoint ScaleDisplacement() const;
    // A click where the user saw the printed mark sets the offsets, or the scales, in use.
    void OffsetClicked(const QSize& box, const QPoint& click);
    void ScaleClicked(const QSize& box, const QPoint& click);

private:
    TOverprintPrint& FEngine;
    const TOverprintSheet& FSheet;
};
