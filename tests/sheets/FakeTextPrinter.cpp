/*
 * Replaces text measuring with plain arithmetic on fixed line and character sizes, so the outcome
 * does not depend on fonts. LinesOf turns a text into a number of lines, and PrintRTFText spreads
 * them over rectangles and pages. FPage carries the state from call to call: on entry it is the
 * rectangle to fill, afterwards what is left of it, so texts printed in turn follow one below the
 * other. The page hook can change FPage in the middle of a text through SetPageRect.
 */
#include "tests/sheets/FakeTextPrinter.h"

#include <algorithm>

#include <QPagedPaintDevice>
#include <QPainter>

namespace
{
    // Sizes here are right - left and bottom - top, not QRect's width and height, which are one
    // greater. A default QRect counts as empty.
    bool IsEmptyRect(const QRect& rect)
    {
        return rect.right() <= rect.left() || rect.bottom() <= rect.top();
    }

    int Capacity(const QRect& rect)
    {
        return std::max(0, (rect.bottom() - rect.top()) / TFakeTextPrinter::LineHeight);
    }

    // The lines of the last page of a text that runs on in a rectangle of the given capacity.
    int LastPageLines(int lines, int capacity)
    {
        if (lines <= capacity) {
            return lines;
        }
        // Taking 1 off before the remainder and adding it afterwards makes a full last page count
        // as full, not as 0. With a capacity of 10, 25 lines leave 5 and 20 lines leave 10.
        return capacity > 0 ? (lines - capacity - 1) % capacity + 1 : 0;
    }
} // namespace

TFakeTextPrinter::TFakeTextPrinter()
{
    // This resolution holds until TakeResolution finds a device on a painter.
    FConversion.SetPixelsPerInch(100, 100);
}

void TFakeTextPrinter::TakeResolution(QPainter& painter)
{
    if (const QPaintDevice* device = painter.device()) {
        FConversion.SetPixelsPerInch(device->logicalDpiX(), device->logicalDpiY());
    }
}

int TFakeTextPrinter::PixelsPerInchX() const
{
    return FConversion.PixelsPerInchX();
}

int TFakeTextPrinter::PixelsPerInchY() const
{
    return FConversion.PixelsPerInchY();
}

QRect TFakeTextPrinter::RectToPixels(const QRect& rect) const
{
    return FConversion.RectToPixels(rect);
}

QRect TFakeTextPrinter::PixelsToRect(const QRect& rect) const
{
    return FConversion.PixelsToRect(rect);
}

QRect TFakeTextPrinter::PageRect() const
{
    return FPage;
}

void TFakeTextPrinter::SetPageRect(const QRect& rect)
{
    FPage = rect;
}

bool TFakeTextPrinter::NoNewPage() const
{
    return FNoNewPage;
}

void TFakeTextPrinter::SetNoNewPage(bool value)
{
    FNoNewPage = value;
}

bool TFakeTextPrinter::NewPageRequired() const
{
    return FNewPageRequired;
}

TTwRichText::TNewPageProc TFakeTextPrinter::NewPageProcedure() const
{
    return FNewPageProc;
}

void TFakeTextPrinter::SetNewPageProcedure(TTwRichText::TNewPageProc procedure)
{
    FNewPageProc = std::move(procedure);
}

void TFakeTextPrinter::SetStripSpaces(bool value)
{
    FStripSpaces = value;
}

QByteArray TFakeTextPrinter::SaveContent() const
{
    return FContent;
}

void TFakeTextPrinter::RestoreContent(const QByteArray& content)
{
    FContent = content;
}

int TFakeTextPrinter::LinesOf(const TTwRichText& source, int width) const
{
    QStringList paragraphs;
    for (int i = 0; i < source.LineCount(); ++i) {
        paragraphs.append(source.Line(i));
    }
    // An empty text takes no lines at all, while a blank paragraph inside a text still takes one.
    if (source.Text().isEmpty()) {
        paragraphs.clear();
    }
    while (FStripSpaces && !paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty()) {
        paragraphs.removeLast();
    }
    int lines = 0;
    for (const QString& paragraph : std::as_const(paragraphs)) {
        const int pixels = static_cast<int>(paragraph.size()) * CharWidth;
        // Rounds up to whole lines: 23 characters are 230 pixels and need 3 lines in a width of
        // 100. Without a positive width each paragraph counts as one line.
        lines += width > 0 ? std::max(1, (pixels + width - 1) / width) : 1;
    }
    return lines;
}

void TFakeTextPrinter::CallNewPage(QPainter& painter)
{
    // The hook takes precedence over the device. With no hook and a device without pages, such as
    // an image, nothing happens.
    if (FNewPageProc) {
        FNewPageProc(FConversion);
    } else if (auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device())) {
        paged->newPage();
    }
}

bool TFakeTextPrinter::PrintedWhole() const
{
    return true;
}

QString TFakeTextPrinter::PrintedText() const
{
    return FPrinted;
}

double TFakeTextPrinter::FitFactor(QPainter&, const QRect&, const TTwRichText&)
{
    return 1;
}

// Prints or, with checkOnly, only measures the text in FPage, then leaves the rest of the page in
// FPage for the next text. Measuring never starts a page or adds to Drawn, but it does change
// FPage and NewPageRequired. The result tells whether printing moved on to a fresh rectangle
// before or after the text; pages turned inside the text do not count.
bool TFakeTextPrinter::PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source)
{
    QRect r0 = FPage;
    bool newPage = false;
    const int lines = LinesOf(source, FPage.right() - FPage.left());
    // Makes sure FPage has some height. When measuring it only reports that a page is needed; when
    // printing it starts one, unless pages are forbidden, and resets FPage to the full rectangle
    // in r0.
    const auto roomCheck = [&] {
        if (FPage.bottom() > FPage.top()) {
            return;
        }
        if (checkOnly) {
            FNewPageRequired = true;
            return;
        }
        if (!FNoNewPage) {
            CallNewPage(painter);
            if (!IsEmptyRect(newPageRect)) {
                r0 = newPageRect;
            }
            newPage = true;
        }
        FPage = r0;
    };

    roomCheck();
    FNewPageRequired = lines > Capacity(FPage);
    if (checkOnly) {
        FPage.setBottom(FPage.top() + LastPageLines(lines, Capacity(FPage)) * LineHeight);
    } else {
        FPrinted = source.Text().simplified();
        const QRect before = FPage;
        bool takeNewRect = false;
        // A text that does not fit starts on a new page rather than being split at once. Without a
        // new rectangle, FPage returns to its value from before the hook ran.
        if (FNewPageRequired && !FNoNewPage) {
            CallNewPage(painter);
            takeNewRect = !IsEmptyRect(newPageRect);
            newPage = newPage || takeNewRect;
        }
        if (takeNewRect) {
            r0 = newPageRect;
        }
        FPage = takeNewRect ? newPageRect : before;
        QRect rect = FPage;
        int remaining = lines;
        int last = 0;
        for (bool first = true;; first = false) {
            int take = std::min(Capacity(rect), remaining);
            if (!first) {
                // Later pages take at least one line, so the loop ends even if the hook leaves a
                // rectangle with no room. With a capacity of 10, 25 lines are taken as 10, 10 and
                // 5.
                take = std::max(1, take);
            }
            if (first) {
                FNewPageRequired = take < remaining;
            }
            if (take > 0) {
                Drawn.append(source.Text());
            }
            remaining -= take;
            last = take;
            if (remaining <= 0 || FNoNewPage) {
                break;
            }
            CallNewPage(painter);
            // Only the height is taken over from the page the hook has set up, as the line count
            // was made for the old width.
            rect.setTop(FPage.top());
            rect.setBottom(FPage.bottom());
        }
        FPage.setBottom(rect.top() + last * LineHeight);
    }
    // A text that ends higher up leaves the strip below it: 3 lines in 0 to 200 leave 60 to 200.
    if (FPage.bottom() == r0.bottom()) {
        FPage.setTop(FPage.top() + LineHeight);
    } else {
        FPage.setTop(FPage.bottom());
        FPage.setBottom(r0.bottom());
    }
    // Starts the next page as soon as this one is used up. One line in a rectangle 20 high leaves
    // nothing, so the following text finds a fresh page.
    roomCheck();
    return newPage;
}
