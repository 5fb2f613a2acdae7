/*
 * Paints recorded pages through QPainter onto images and paged devices. Inches become pixels in
 * two steps: Scaled turns them into 1200ths of an inch, the unit in which ReferenceFont sizes its
 * fonts, and the painter's scale maps that unit to the device's resolution. RenderReportPage does
 * this for one page, with TItemPainter drawing the item kinds. RenderReport calls it page by page
 * after setting the page layout, and ReportPageImage calls it for a single picture.
 */
#include "platform/reportcanvas/ReportRenderer.h"

#include <algorithm>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportFonts.h"

namespace
{
    constexpr double Unit = ReportReferenceDpi;

    QPointF Scaled(const QPointF& point)
    {
        return point * Unit;
    }

    QRectF Scaled(const QRectF& rect)
    {
        return QRectF(rect.topLeft() * Unit, rect.size() * Unit);
    }

    QPen MakePen(const TCanvasPen& pen)
    {
        // A clear pen has to leave before its width is looked at, since a width of 0 would
        // otherwise still draw a one-pixel outline.
        if (pen.Style == cpsClear) {
            return Qt::NoPen;
        }
        // Width 0 is Qt's cosmetic pen: one device pixel whatever the scale.
        QPen result(QColor(pen.Color), pen.Width * Unit);
        switch (pen.Style) {
        case cpsDot:
            result.setStyle(Qt::DotLine);
            break;
        case cpsDash:
            result.setStyle(Qt::DashLine);
            break;
        default:
            result.setStyle(Qt::SolidLine);
            break;
        }
        return result;
    }

    QBrush MakeBrush(const TCanvasBrush& brush)
    {
        // Indexed by the numeric value of brush.Style, so the order and number of entries must
        // follow that enum.
        static constexpr Qt::BrushStyle Styles[] = {Qt::SolidPattern,
                                                    Qt::NoBrush,
                                                    Qt::HorPattern,
                                                    Qt::VerPattern,
                                                    Qt::FDiagPattern,
                                                    Qt::BDiagPattern,
                                                    Qt::CrossPattern,
                                                    Qt::DiagCrossPattern};
        return QBrush(QColor(brush.Color), Styles[brush.Style]);
    }

    class TItemPainter
    {
    public:
        explicit TItemPainter(QPainter& painter)
            : P(painter)
        {}

        void operator()(const TReportText& text) const
        {
            // The font is sized in reference pixels and shrinks with the painter's scale: 10
            // points give lround(10 * 1200 / 72) = 167 units, about 13.4 pixels at 96 dpi.
            P.setFont(ReferenceFont(text.Font));
            P.setPen(QColor(text.Font.Color));
            if (text.Angle == 0) {
                P.drawText(Scaled(text.Origin), text.Text);
                return;
            }
            // Moving the origin to the text's start makes it the pivot of the turn. QPainter turns
            // clockwise for positive angles, hence the minus sign, and restore keeps the turn away
            // from the items that follow.
            P.save();
            P.translate(Scaled(text.Origin));
            P.rotate(-text.Angle);
            P.drawText(QPointF(0, 0), text.Text);
            P.restore();
        }

        void operator()(const TReportLine& line) const
        {
            P.setPen(MakePen(line.Pen));
            P.drawLine(Scaled(line.From), Scaled(line.To));
        }

        void operator()(const TReportRect& rect) const
        {
            P.setPen(MakePen(rect.Pen));
            P.setBrush(MakeBrush(rect.Brush));
            P.drawRect(Scaled(rect.Rect));
        }

        void operator()(const TReportEllipse& ellipse) const
        {
            P.setPen(MakePen(ellipse.Pen));
            P.setBrush(MakeBrush(ellipse.Brush));
            P.drawEllipse(Scaled(ellipse.Rect));
        }

        // Shades are painted before everything else.
        void operator()(const TReportShade&) const {}

        void operator()(const TReportImage& image) const
        {
            // Bytes that do not decode as PNG give a null image, for which QPainter draws nothing.
            P.drawImage(Scaled(image.Rect), QImage::fromData(image.Png, "PNG"));
        }

    private:
        QPainter& P;
    };
} // namespace

void RenderReportPage(const TReportPage& page, QPainter& painter, double dpiX, double dpiY)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // At 96 dpi the factor is 96 / 1200 = 0.08, so an inch, 1200 units, covers 96 pixels. The
    // scale multiplies any transformation the caller has already set, and save and restore hand
    // the painter back as it came.
    painter.scale(dpiX / Unit, dpiY / Unit);
    // Shades take a pass of their own; the visit below meets them again, but their overload does
    // nothing.
    for (const TReportItem& item : page.Items) {
        if (const auto* shade = std::get_if<TReportShade>(&item)) {
            painter.fillRect(Scaled(shade->Rect), QColor(shade->Color));
        }
    }
    const TItemPainter paint(painter);
    for (const TReportItem& item : page.Items) {
        std::visit(paint, item);
    }
    painter.restore();
}

void RenderReportPage(const TReportPage& page, QPainter& painter)
{
    // A PDF writer set to 1200 dpi gets a scale of exactly 1 here.
    const QPaintDevice* device = painter.device();
    RenderReportPage(page, painter, device->logicalDpiX(), device->logicalDpiY());
}

QImage ReportPageImage(const TReportPage& page, int dpi)
{
    // Rounded to whole pixels: portrait 8.27 x 11.69 inches at 96 dpi gives 794 x 1122.
    const QSizeF size = page.Size() * dpi;
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dpi becomes 3780 dots per metre. The drawing below is given the
    // dpi itself and does not depend on this rounded figure.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds uninitialised pixels, so the paper must be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(page, painter, dpi, dpi);
    return image;
}

void RenderReport(const TReportDocument& document,
                  QPagedPaintDevice& device,
                  int firstPage,
                  int lastPage,
                  const TReportPageEvent& onPage)
{
    const int first = std::max(1, firstPage);
    // When the range holds no page the loop is skipped: the painter never begins, nothing reaches
    // the device and no error is raised.
    const int last = std::min<int>(lastPage, document.Pages.size());
    QPainter painter;
    for (int number = first; number <= last; ++number) {
        if (onPage) {
            onPage(number);
        }
        const TReportPage& page = document.Pages.at(number - 1);
        // The layout takes the portrait sheet and turns it by the orientation itself; passing
        // page.Size() would turn a landscape page twice. FuzzyMatch lets rounded inches such as
        // 8.27 x 11.69 still be recognised as A4.
        const QPageLayout layout(QPageSize(page.Paper, QPageSize::Inch, QString(), QPageSize::FuzzyMatch),
                                 page.Orientation == roLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF());
        // A layout applies to the page started after it, so it has to be set before begin or
        // newPage.
        device.setPageLayout(layout);
        // Beginning to paint already opens the first page; calling newPage for it as well would
        // put an empty sheet in front.
        if (number == first) {
            if (!painter.begin(&device)) {
                throw EReportCanvasError(QStringLiteral("The report cannot be printed on this device."));
            }
        } else if (!device.newPage()) {
            throw EReportCanvasError(QStringLiteral("The printer refused page %1 of the report.").arg(number));
        }
        RenderReportPage(page, painter);
    }
}
