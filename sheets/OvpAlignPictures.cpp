/*
 * Turns the alignment in use into the pixel displacement of a drawn mark, and a click on the
 * picture back into offsets or scales. Both directions go through MarkScale, so the click methods
 * undo the displacement methods up to rounding. A click writes straight into the engine's
 * alignment and stores nothing. OffsetEnabled must hold before the rectangle and offset methods
 * are used, and ScaleEnabled before the scale methods, because they divide by these sizes.
 */
#include "sheets/OvpAlignPictures.h"

#include "foundation/Rounding.h"
#include "model/OverprintSheet.h"
#include "sheets/OverprintPrint.h"

namespace
{
    constexpr double MarkPixels = 50;

    int Round(double value)
    {
        return static_cast<int>(RoundHalfEvenToInt(value));
    }
} // namespace

TOvpAlignPictures::TOvpAlignPictures(TOverprintPrint& engine, const TOverprintSheet& sheet)
    : FEngine(engine)
    , FSheet(sheet)
{}

double TOvpAlignPictures::MarkScale() const
{
    return FSheet.fOMRMarkWidth / MarkPixels;
}

bool TOvpAlignPictures::OffsetEnabled() const
{
    return MarkScale() > 0;
}

bool TOvpAlignPictures::ScaleEnabled() const
{
    return OffsetEnabled() && FSheet.fSheetWidth > 0 && FSheet.fSheetLength > 0;
}

QRect TOvpAlignPictures::MarkPictureRect(const QSize& box, double a, double c) const
{
    const double s = MarkScale();
    const int width = Round(FSheet.fOMRMarkWidth * a / s);
    const int height = Round(FSheet.fOMRMarkWidth / c / s);
    return QRect((box.width() - width) / 2, (box.height() - height) / 2, width, height);
}

QRect TOvpAlignPictures::TargetRect(const QSize& box) const
{
    return MarkPictureRect(box, 1.2, 6);
}

QRect TOvpAlignPictures::MarkRect(const QSize& box) const
{
    // The division is done in floating point to keep the mark's shape; a mark without height is
    // drawn 2 to 1, which is 25 pixels high.
    const double ratio =
        FSheet.fOMRMarkHeight == 0 ? 2 : static_cast<double>(FSheet.fOMRMarkWidth) / FSheet.fOMRMarkHeight;
    return MarkPictureRect(box, 1, ratio);
}

QPoint TOvpAlignPictures::OffsetDisplacement() const
{
    // For a mark 20 wide MarkScale is 0.4, so a LeftOffset of 10 draws the mark 25 pixels to the
    // left.
    const double s = MarkScale();
    return QPoint(-Round(FEngine.LeftOffset / s), -Round(FEngine.TopOffset / s));
}

QPoint TOvpAlignPictures::ScaleDisplacement() const
{
    const double s = MarkScale();
    return QPoint(Round(((1 - FEngine.AcrossScale / 1000.0) * FSheet.fSheetWidth - FEngine.LeftOffset) / s),
                  Round(((1 - FEngine.DownScale / 1000.0) * FSheet.fSheetLength - FEngine.TopOffset) / s));
}

void TOvpAlignPictures::OffsetClicked(const QSize& box, const QPoint& click)
{
    const double s = MarkScale();
    const QRect reference = MarkPictureRect(box, 1, 2);
    FEngine.LeftOffset = Round(s * (reference.left() - click.x()));
    FEngine.TopOffset = Round(s * (reference.top() - click.y()));
}

void TOvpAlignPictures::ScaleClicked(const QSize& box, const QPoint& click)
{
    const double s = MarkScale();
    const QRect reference = MarkPictureRect(box, 1, 2);
    // This is ScaleDisplacement solved for the scale, with the offsets in use taken as known. At
    // 0.4 per pixel, sheet width 827 and no offset, scale 990 draws the mark 21 pixels to the
    // right; a click there gives (827 - 8.4) x 1000 / 827, which rounds to 990 again.
    FEngine.AcrossScale = Round((s * (reference.left() - click.x()) + FSheet.fSheetWidth - FEngine.LeftOffset) * 1000
                                / FSheet.fSheetWidth);
    FEngine.DownScale = Round((s * (reference.top() - click.y()) + FSheet.fSheetLength - FEngine.TopOffset) * 1000
                              / FSheet.fSheetLength);
}
