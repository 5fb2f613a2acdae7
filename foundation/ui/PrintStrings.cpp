/*
 * Lays out lines of text on pages and paints them with one QPainter for the whole job. The print
 * area is worked out first in device pixels from the paper's edge, then shifted to the painter's
 * origin. Each page then runs header, lines and footer in that order, and either decoration can
 * stop the job through the shared keepGoing flag.
 */
#include "foundation/ui/PrintStrings.h"

#include <cmath>

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

int PrintStrings(QPagedPaintDevice* device,
                 const QStringList& lines,
                 const QFont& font,
                 bool abortAtEnd,
                 double leftMargin,
                 double rightMargin,
                 double topMargin,
                 double bottomMargin,
                 double linesPerInch,
                 const TPrintStringsDecoration& header,
                 const TPrintStringsDecoration& footer)
{
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const QPageLayout layout = device->pageLayout();
    const QRect physical = layout.fullRectPixels(dpiX);
    const QRect printable = layout.paintRectPixels(dpiX);
    const int offsetX = printable.left();
    const int offsetY = printable.top();

    QRect page;
    // The larger of the margin and the unprintable border wins. At 600 dpi a margin of 0.25 inch
    // is 150 pixels; with a border of 100 the area starts at 150, with one of 200 it starts at
    // 200.
    page.setLeft(std::max(int(std::lround(dpiX * leftMargin)), offsetX));
    page.setTop(std::max(int(std::lround(dpiY * topMargin)), offsetY));
    page.setRight(std::min(physical.width() - int(std::lround(dpiX * rightMargin)), printable.width() + offsetX));
    page.setBottom(std::min(physical.height() - int(std::lround(dpiY * bottomMargin)), printable.height() + offsetY));
    if (page.left() >= page.right() || page.top() >= page.bottom()) {
        throw EPrinter(QStringLiteral(
            "PrintString: the supplied margins are too large, there is no area to print left on the page."));
    }
    // The painter's origin is the corner of the printable area, not of the paper: a left edge of
    // 150 with a border of 100 becomes 50.
    page.translate(-offsetX, -offsetY);
    // At 600 dpi and 6 lines per inch a line is 100 pixels high, whatever the font's size.
    const int lineHeight = std::max(1, int(std::lround(dpiY / linesPerInch)));
    if (lineHeight > page.height()) {
        // Not even one line fits: the same fault as margins that leave no room.
        throw EPrinter(QStringLiteral(
            "PrintString: the supplied margins are too large, there is no area to print left on the page."));
    }

    QPainter painter;
    if (!painter.begin(device)) {
        throw EPrinter(QStringLiteral("The printer could not start the print job."));
    }
    painter.setFont(font);
    // The strips reach to the paper's edges, so they include the border the device cannot print;
    // the negative top is the upper edge of the sheet.
    const QRect headerStrip(QPoint(page.left(), -offsetY), QPoint(page.right(), page.top()));
    const QRect footerStrip(QPoint(page.left(), page.bottom()), QPoint(page.right(), physical.height() - offsetY));
    bool keepGoing = true;
    int pageNumber = 1;
    qsizetype next = 0;
    for (;;) {
        if (header) {
            header(painter, pageNumber, keepGoing, headerStrip);
            // A decoration may have changed the painter's font; the lines need their own again.
            painter.setFont(font);
        }
        // After the header stops the job, the lines are left out but the footer is still called
        // for this page.
        if (keepGoing) {
            int y = page.top();
            while (next < lines.size() && y + lineHeight <= page.bottom()) {
                painter.drawText(QRect(page.left(), y, page.width(), lineHeight),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                                 lines.at(next));
                y += lineHeight;
                ++next;
            }
        }
        if (footer) {
            footer(painter, pageNumber, keepGoing, footerStrip);
            painter.setFont(font);
        }
        // Tested after the page is drawn: an empty list still gives one page with its header and
        // footer, and no blank page follows the last line.
        if (next >= lines.size() || !keepGoing) {
            break;
        }
        ++pageNumber;
        device->newPage();
    }
    if (!keepGoing || abortAtEnd) {
        // Only a QPrinter has a job to abort; other devices, such as a PDF writer, keep what was
        // drawn.
        if (auto* printer = dynamic_cast<QPrinter*>(device)) {
            printer->abort();
        }
    }
    painter.end();
    // abortAtEnd does not change the answer, which is 0 only when a decoration stopped the job.
    return keepGoing ? 1 : 0;
}
