#include "tools/definitionarchive/FormPicture.h"

#include <cmath>

#include <QFont>
#include <QPainter>
#include <QTextDocument>

#include "platform/base/TwError.h"
#include "platform/rtf/RtfReader.h"
#include "foundation/PrintTypes.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "scanning/Decode.h"

namespace
{
    constexpr int PixelsPer100th = 2;

    // Where the reader's cells lie on the paper, in 1/100 inch.
    class TFormGrid final
    {
    public:
        explicit TFormGrid(const TSheetDef& sheet)
            : FOverprint(sheet.fOverprint)
            , FRowOne(sheet.fOMRPos)
            , FPitch(100.0 / sheet.fOverprint.TracksPI)
        {}

        QPointF Cell(int row, int track) const
        {
            const double across = (FOverprint.PrimaryTrack - track) * FPitch;
            return {FOverprint.TrackRight ? FOverprint.PrimaryLeft + across : FOverprint.PrimaryLeft - across,
                    FRowOne + (row - 1) * FPitch};
        }

        // The cell of a field's mark position m (from 0).
        QPointF Cell(const TBufferScanField& field, int m) const
        {
            const bool down = (field.fStyle & fsVertical) != 0;
            return Cell(field.fRowTrack.Row + (down ? m : 0), field.fRowTrack.Track - (down ? 0 : m));
        }

        double Pitch() const
        {
            return FPitch;
        }

    private:
        const TOverprintRec& FOverprint;
        int FRowOne = 0;
        double FPitch = 20;
    };

    QRectF Around(const QPointF& centre, double width, double height)
    {
        return {centre.x() - width / 2, centre.y() - height / 2, width, height};
    }

    // The caption of a run of the data's positions, centred above the cells that fill them.
    void
    Caption(QPainter& painter, const TDecode& decode, const TFormGrid& grid, int first, int count, const QString& text)
    {
        QRectF cells;
        for (const auto& field : decode.Fields()) {
            if (field->fBuffPos < first || field->fBuffPos >= first + count) {
                continue;
            }
            for (int m = 0; m < field->fBuffVals.size(); ++m) {
                cells |= Around(grid.Cell(*field, m), grid.Pitch(), grid.Pitch());
            }
        }
        if (!cells.isEmpty()) {
            painter.drawText(QRectF(cells.left() - 40, cells.top() - 18, cells.width() + 80, 16),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             text);
        }
    }
} // namespace

QImage DrawFormPicture(const TSheetDef& sheet)
{
    TDecode decode;
    decode.SetDecodeFile(sheet.fDecode);
    if (sheet.fDecode.isEmpty() || decode.LastError() != 0 || decode.GetNoSheets() < 1) {
        throw ETwError(QStringLiteral("The decode file %1 gives no page to draw").arg(sheet.fDecodeFileName));
    }
    decode.Process();
    const TFormGrid grid(sheet);
    const QSize paper = PaperSizeSheetUnits(sheet.fSize);
    QImage picture(paper * PixelsPer100th, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(PixelsPer100th, PixelsPer100th);

    // The clock track: one mark a row, a track beyond the last track on the clock track's side.
    const TPageLine& page = decode.Page(1);
    const int clockTrack = sheet.fOverprint.TrackRight ? 0 : 49;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int row = 1; row <= page.FrontLength; ++row) {
        painter.drawRect(Around(grid.Cell(row, clockTrack), 16, 8));
    }

    // A box on every cell but those of the identification row, which the program marks itself.
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(7);
    painter.setFont(digits);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1));
    const int identification = decode.Page(1).PageStart + sheet.fSheetIDLength;
    for (const auto& field : decode.Fields()) {
        if (field->fBuffPos < identification) {
            continue;
        }
        const bool numbered = field->fBuffVals.size() > 1;
        for (int m = 0; m < field->fBuffVals.size(); ++m) {
            const QRectF box = Around(grid.Cell(*field, m), 14, 9);
            painter.drawRoundedRect(box, 3, 3);
            if (numbered) {
                painter.drawText(box, Qt::AlignCenter, QString(QLatin1Char(field->fBuffVals.at(m))));
            }
        }
    }

    // The texts a pre-printed form carries for the responses a new station takes from it (its grade areas); on any
    // other form the program prints them.
    for (const auto& area : sheet.fSheetAreas) {
        if (!sheet.fPrePrinted || area->fAreaKind != akGrade || area->fText.isEmpty()) {
            continue;
        }
        QTextDocument text;
        TRtfReader::Read(area->fText, text);
        text.setDocumentMargin(0);
        painter.save();
        painter.translate(area->fRect.Left, area->fRect.Top);
        // The document measures in points of a 72 dots per inch device; the form in 1/100 inch.
        painter.scale(100.0 / 72, 100.0 / 72);
        text.setTextWidth((area->fRect.Right - area->fRect.Left) * 72.0 / 100);
        text.drawContents(&painter);
        painter.restore();
        // The rating's scale beside its boxes, where a station's response prints its labels.
        QFont labels(QStringLiteral("Arial"));
        labels.setPixelSize(6);
        painter.setFont(labels);
        painter.setPen(Qt::black);
        for (int column = 0; column < sheet.fGradeText.size() && column < sheet.fNoOfColumns; ++column) {
            const int left = area->fRespRect.Left + column * sheet.fColumnWidth;
            painter.drawText(QRectF(left,
                                    area->fRespRect.Top,
                                    sheet.fColumnWidth / 2.0 - 1,
                                    area->fRespRect.Bottom - area->fRespRect.Top),
                             Qt::AlignRight | Qt::AlignVCenter,
                             sheet.fGradeText.at(column));
        }
    }

    QFont caption(QStringLiteral("Arial"));
    caption.setPixelSize(9);
    painter.setFont(caption);
    painter.setPen(Qt::black);
    Caption(painter, decode, grid, identification, sheet.fCandNoLength, QStringLiteral("Candidate number"));
    Caption(painter,
            decode,
            grid,
            identification + sheet.fCandNoLength,
            sheet.fExaminerNoLength,
            QStringLiteral("Examiner number"));
    painter.end();
    return picture;
}
