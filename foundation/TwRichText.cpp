/*
 * Lays rich text out at one fixed reference resolution and paints it page by page on whatever
 * device the painter has. Measure turns a clone of the document into a list of lines, NextRange
 * cuts that list into pages, and both GetTextHeight and Print walk those ranges, so measuring and
 * printing break at the same lines. They share FPageRect, the device resolution and the fitting
 * fields, and both overwrite the bottom of FPageRect with the end of the text, so a caller that
 * needs the old rectangle must save it first. The remaining code edits, searches and saves the
 * document itself.
 */
#include "foundation/TwRichText.h"

#include <algorithm>
#include <limits>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QTextTable>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"
#include "foundation/TextFit.h"

namespace
{
    // Lengths inside a document are layout pixels of 1/96 inch; the layout scales them to its device.
    constexpr double LayoutDpi = 96.0;
    // There are 72 points to the inch, so 12 points become 16 layout pixels.
    constexpr double PointsToLayout = LayoutDpi / 72.0;
    // Spare room in reference pixels, so that rounding in summed positions does not reject a line
    // that fits exactly.
    constexpr double Tolerance = 0.01;

    // One pixel that nothing is painted on: the layout asks it only for its resolution when it
    // measures fonts. It is built on the first call and then shared by every layout, so it must
    // not change afterwards.
    const QImage& ReferenceDevice()
    {
        static const QImage device = [] {
            QImage image(1, 1, QImage::Format_RGB32);
            const int dotsPerMeter = qRound(TTwRichText::ReferenceDpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            return image;
        }();
        return device;
    }

    // The range is tested before the cast, because converting a double that int cannot hold is
    // undefined; such a value throws EConvertError instead.
    int RoundToInt(double value)
    {
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            throw EConvertError(QStringLiteral("Range check error"));
        }
        return static_cast<int>(RoundHalfEvenToInt(value));
    }

    // Edges are compared as coordinates, right and bottom being exclusive. A rectangle with left
    // and right both 0 is empty here, though QRect::isEmpty would call it one pixel wide.
    bool IsEmptyRect(const QRect& rect)
    {
        return rect.right() <= rect.left() || rect.bottom() <= rect.top();
    }

    // setCoords keeps the edges as given, where building from a width would put right() one lower.
    // For such rectangles the width is right() - left(); QRect::width() answers one more.
    QRect EdgeRect(int left, int top, int right, int bottom)
    {
        QRect rect;
        rect.setCoords(left, top, right, bottom);
        return rect;
    }

    // Everything up to code 32 counts, so tabs and control characters are blank along with the
    // space; a no-break space (160) is text.
    bool IsBlankCharacter(QChar ch)
    {
        return ch.unicode() <= 32 || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator
               || ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1;
    }

    // The blocks directly in the root frame: the lines of the text (tables stand between them).
    QList<QTextBlock> TopLevelBlocks(const QTextDocument& document)
    {
        QList<QTextBlock> blocks;
        for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (!it.currentFrame() && it.currentBlock().isValid()) {
                blocks.append(it.currentBlock());
            }
        }
        return blocks;
    }

    // Without frMatchCase no flag is set, since a QTextDocument search ignores case by default.
    QTextDocument::FindFlags FindFlags(int options)
    {
        QTextDocument::FindFlags flags;
        if (options & TTwRichText::frWholeWord) {
            flags |= QTextDocument::FindWholeWords;
        }
        if (options & TTwRichText::frMatchCase) {
            flags |= QTextDocument::FindCaseSensitively;
        }
        return flags;
    }
} // namespace

// The text laid out at the reference resolution, one entry per line from top to bottom.
struct TTwRichText::TLayout
{
    // Top and Bottom are reference pixels from the top of the whole document, not of a page.
    // WithinWidth is false where the text runs wider than the layout, as a long word can when
    // wrapping between words only.
    struct TLine
    {
        double Top = 0;
        double Bottom = 0;
        bool BreakBefore = false;
        QString Text;
        bool WithinWidth = true;
    };

    // The lines [First, End) of one page, their top and their height, in reference pixels.
    struct TRange
    {
        int First = 0;
        int End = 0;
        double Top = 0;
        double Height = 0;
    };

    // The clone the lines were measured from, kept alive because Print draws from its finished
    // layout.
    std::unique_ptr<QTextDocument> Document;
    double Width = 0;
    QList<TLine> Lines;

    // Takes whole lines from first on until one would end below the height or a later one asks for
    // a page break. With line bottoms at 40, 80 and 120 and a height of 100, the range is [0, 2)
    // and 80 high. A first line taller than the height is taken all the same unless allowEmpty is
    // set, so that a loop over pages moves forward.
    TRange NextRange(int first, double height, bool allowEmpty) const
    {
        TRange range;
        range.First = first;
        // The first page is measured from the top of the document, so space above its first line
        // counts; a later page starts directly at its first line.
        range.Top = first == 0 || first >= Lines.size() ? 0 : Lines.at(first).Top;
        int i = first;
        double bottom = range.Top;
        while (i < Lines.size()) {
            const TLine& line = Lines.at(i);
            // A break before the first line is passed over, because the range already starts a
            // page there; honouring it would give an empty range again and again.
            if (i > first && line.BreakBefore) {
                break;
            }
            if (line.Bottom - range.Top > height + Tolerance) {
                if (i == first && !allowEmpty) {
                    bottom = std::max(bottom, line.Bottom);
                    ++i;
                }
                break;
            }
            // The maximum is needed because lines in neighbouring table cells overlap in height,
            // and a later one may end higher up.
            bottom = std::max(bottom, line.Bottom);
            ++i;
        }
        range.End = i;
        range.Height = bottom - range.Top;
        return range;
    }
};

// A document passed in stays the caller's and must outlive this object; without one, an empty
// document is created and owned here.
TTwRichText::TTwRichText(QTextDocument* document)
{
    if (!document) {
        FOwnedDocument = std::make_unique<QTextDocument>();
        document = FOwnedDocument.get();
    }
    FDocument = document;
}

TTwRichText::~TTwRichText() = default;

QTextDocument* TTwRichText::Document() const
{
    return FDocument;
}

void TTwRichText::LoadRtf(const QByteArray& rtf)
{
    TRtfReader::Read(rtf, *FDocument);
}

QByteArray TTwRichText::SaveRtf() const
{
    return TRtfWriter::Write(*FDocument);
}

void TTwRichText::Clear()
{
    FDocument->clear();
}

QString TTwRichText::Text() const
{
    return FDocument->toPlainText();
}

QRect TTwRichText::PageRect() const
{
    return FPageRect;
}

void TTwRichText::SetPageRect(const QRect& rect)
{
    FPageRect = rect;
}

int TTwRichText::FirstPage() const
{
    return FFirstPage;
}

void TTwRichText::SetFirstPage(int page)
{
    FFirstPage = page;
}

int TTwRichText::LastPage() const
{
    return FLastPage;
}

void TTwRichText::SetLastPage(int page)
{
    FLastPage = page;
}

int TTwRichText::PageNumber() const
{
    return FPageNumber;
}

void TTwRichText::SetPageNumber(int page)
{
    FPageNumber = page;
}

bool TTwRichText::NoNewPage() const
{
    return FNoNewPage;
}

void TTwRichText::SetNoNewPage(bool value)
{
    FNoNewPage = value;
}

bool TTwRichText::NewPageRequired() const
{
    return FNewPageRequired;
}

TTwRichText::TNewPageProc TTwRichText::NewPageProcedure() const
{
    return FNewPageProc;
}

void TTwRichText::SetNewPageProcedure(TNewPageProc procedure)
{
    FNewPageProc = std::move(procedure);
}

bool TTwRichText::StripSpaces() const
{
    return FStripSpaces;
}

void TTwRichText::SetStripSpaces(bool value)
{
    FStripSpaces = value;
}

int TTwRichText::PixelsPerInchX() const
{
    return FLogX;
}

int TTwRichText::PixelsPerInchY() const
{
    return FLogY;
}

void TTwRichText::SetPixelsPerInch(int x, int y)
{
    FLogX = x;
    FLogY = y;
}

QPoint TTwRichText::Offset() const
{
    return {FOffsetX, FOffsetY};
}

void TTwRichText::SetOffset(const QPoint& offset)
{
    FOffsetX = offset.x();
    FOffsetY = offset.y();
}

// The margin rectangle holds four distances in hundredths of an inch, not corners. The page
// rectangle comes out in device pixels: a left margin of 100 at 600 dpi with an offset of 100
// pixels gives 600 - 100 = 500.
void TTwRichText::SetPrinterMargins(const QPagedPaintDevice& device, const QRect& margin)
{
    FLogX = device.logicalDpiX();
    FLogY = device.logicalDpiY();
    const QPageLayout layout = device.pageLayout();
    QPoint offset;
    // Outside full page mode the painter's origin is the corner of the printable area, so
    // distances from the paper's edge must lose that offset; in full page mode it stays 0.
    if (layout.mode() != QPageLayout::FullPageMode) {
        offset = layout.paintRectPixels(FLogX).topLeft();
    }
    FOffsetX = offset.x();
    FOffsetY = offset.y();
    FPageRect = EdgeRect(margin.left() * FLogX / 100 - FOffsetX,
                         margin.top() * FLogY / 100 - FOffsetY,
                         device.width() - FOffsetX - margin.right() * FLogX / 100,
                         device.height() - FOffsetY - margin.bottom() * FLogY / 100);
}

// There is no unprintable border in a preview, so the offset is 0. A4 at 96 dpi is 8.27 * 96 =
// 793.92, rounded to 794 pixels wide; a right margin of 50 takes off 48 and puts the right edge at
// 746.
void TTwRichText::SetPreviewMargins(const QPageSize& paper, int screenDpiX, int screenDpiY, const QRect& margin)
{
    QSizeF inches;
    switch (paper.id()) {
    case QPageSize::A4:
        inches = QSizeF(8.27, 11.69);
        break;
    case QPageSize::A5:
        inches = QSizeF(5.85, 8.27);
        break;
    case QPageSize::Letter:
        inches = QSizeF(8.5, 11);
        break;
    case QPageSize::Legal:
        inches = QSizeF(8.5, 14);
        break;
    default:
        inches = paper.size(QPageSize::Inch);
        break;
    }
    FLogX = screenDpiX;
    FLogY = screenDpiY;
    FOffsetX = 0;
    FOffsetY = 0;
    FPageRect = EdgeRect(FLogX * margin.left() / 100,
                         FLogY * margin.top() / 100,
                         RoundToInt(FLogX * inches.width()) - FLogX * margin.right() / 100,
                         RoundToInt(FLogY * inches.height()) - FLogY * margin.bottom() / 100);
}

// The divisions are in whole numbers, so 250 gives 2. Resolution and offset keep their earlier
// values.
void TTwRichText::SetFileMargins(const QRect& margin, const QSize& printerPage)
{
    FPageRect = EdgeRect(margin.left() / 100,
                         margin.top() / 100,
                         printerPage.width() - margin.right() / 100,
                         printerPage.height() - margin.bottom() / 100);
}

// Converts hundredths of an inch from the paper's edge to device pixels from the painter's origin:
// 150 at 300 dpi with an offset of 50 is 450 - 50 = 400.
QRect TTwRichText::RectToPixels(const QRect& rect) const
{
    return EdgeRect(RoundToInt(rect.left() * double(FLogX) / 100) - FOffsetX,
                    RoundToInt(rect.top() * double(FLogY) / 100) - FOffsetY,
                    RoundToInt(rect.right() * double(FLogX) / 100) - FOffsetX,
                    RoundToInt(rect.bottom() * double(FLogY) / 100) - FOffsetY);
}

QRect TTwRichText::PixelsToRect(const QRect& rect) const
{
    return EdgeRect(RoundToInt((rect.left() + FOffsetX) * 100.0 / FLogX),
                    RoundToInt(((rect.top() + FOffsetY) * 100.0 + 1) / FLogY),
                    RoundToInt((rect.right() + FOffsetX) * 100.0 / FLogX),
                    RoundToInt((rect.bottom() + FOffsetY) * 100.0 / FLogY));
}

// The offset is taken off before rounding here, but after it in RectToPixels, so keep the two
// apart when changing either.
QPoint TTwRichText::PointToPixels(const QPoint& point) const
{
    return {RoundToInt(point.x() * double(FLogX) / 100 - FOffsetX),
            RoundToInt(point.y() * double(FLogY) / 100 - FOffsetY)};
}

QPoint TTwRichText::PixelsToPoint(const QPoint& point) const
{
    return {RoundToInt((point.x() + FOffsetX) * 100.0 / FLogX),
            RoundToInt(((point.y() + FOffsetY) * 100.0 + 1) / FLogY)};
}

// A painter that is not active has no device; the resolution set earlier then stays in force.
void TTwRichText::TakeDeviceResolution(QPainter& painter)
{
    if (QPaintDevice* device = painter.device()) {
        FLogX = device->logicalDpiX();
        FLogY = device->logicalDpiY();
    }
}

// The last page is left out on purpose: a page break made on it would start a sheet past the
// wanted range. With pages 2 to 4 wanted, breaks are made on 2 and 3, while Print still draws on
// 4.
bool TTwRichText::InPageWindow() const
{
    return FPageNumber >= FFirstPage && FPageNumber < FLastPage;
}

// Lays the text out at the reference resolution in the width of the rectangle (device pixels). The lines that
// end a table carry its bottom border; text past the end position (trailing blanks with StripSpaces, the
// empty paragraph after the last paragraph mark) is not measured.
std::unique_ptr<TTwRichText::TLayout> TTwRichText::Measure(const QRect& rect) const
{
    auto layout = std::make_unique<TLayout>();
    // Scaling and hyphenating below alter the text, so they work on a clone and leave the caller's
    // document as it was.
    layout->Document.reset(FDocument->clone());
    QTextDocument& doc = *layout->Document;
    doc.setDocumentMargin(0);
    // Line breaks now depend on the reference resolution and not on the printer or screen. The
    // cast is there because the setter takes a non-const pointer.
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&ReferenceDevice()));
    // From device pixels to reference pixels: 600 pixels at 300 dpi are two inches, hence twice
    // ReferenceDpi.
    layout->Width = (rect.right() - rect.left()) * double(ReferenceDpi) / FLogX;
    // Wrapping between words only makes a word that is too wide show up as a line outside the
    // width, which is what FactorThatFits looks for.
    if (FFitting) {
        QTextOption option = doc.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        doc.setDefaultTextOption(option);
        if (FFitFactor != 1) {
            TextFit::ScaleFonts(doc, FFitFactor);
        }
    }
    doc.setTextWidth(layout->Width);
    QAbstractTextDocumentLayout* docLayout = doc.documentLayout();
    // Called for its effect, not its answer: it makes Qt finish the layout, and the line positions
    // read below depend on that.
    docLayout->documentSize();
    if (FFitting && FHyphenate) {
        TextFit::Hyphenate(doc);
    }

    // Qt counts a closing paragraph separator even in an empty document, so that one has an end of
    // 0 and yields no lines.
    int end = doc.characterCount() - 1;
    if (FStripSpaces) {
        while (end > 0 && IsBlankCharacter(doc.characterAt(end - 1))) {
            --end;
        }
    }
    // Block margins are in layout pixels of 1/96 inch while line positions are in reference
    // pixels; this factor brings them together.
    const double layoutScale = ReferenceDpi / LayoutDpi;

    // The document position is needed after sorting, to tell which lines lie inside a table; it is
    // dropped from the final list.
    struct TPositionedLine
    {
        int Position;
        TLayout::TLine Line;
    };

    QList<TPositionedLine> lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* textLayout = block.layout();
        if (!textLayout || block.position() >= end) {
            continue;
        }
        const double top = docLayout->blockBoundingRect(block).top();
        const QTextBlockFormat format = block.blockFormat();
        const bool breakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            const int position = block.position() + line.textStart();
            // A line is judged by where it starts, so one that holds text followed by trailing
            // blanks is kept whole.
            if (position >= end) {
                break;
            }
            TLayout::TLine entry;
            entry.Top = top + line.y();
            entry.Bottom = entry.Top + line.height();
            // The last line of a paragraph carries the margin below it, so that the margin counts
            // towards the height used on the page.
            if (i == textLayout->lineCount() - 1) {
                entry.Bottom += format.bottomMargin() * layoutScale;
            }
            entry.BreakBefore = breakBefore && i == 0;
            // Qt counts a forced line break as part of the line it ends; it is removed so that the
            // text holds printable content only.
            entry.Text = block.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
            entry.WithinWidth = line.naturalTextWidth() <= layout->Width + Tolerance;
            lines.append({position, entry});
        }
    }
    // Blocks come cell by cell, so a table's second cell would follow the whole of its first.
    // NextRange needs lines from top to bottom; the stable sort keeps document order among lines
    // that start at the same height.
    std::stable_sort(lines.begin(), lines.end(), [](const TPositionedLine& a, const TPositionedLine& b) {
        return a.Line.Top < b.Line.Top;
    });
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        const double tableBottom = docLayout->frameBoundingRect(frame).bottom();
        TPositionedLine* lowest = nullptr;
        // The lines are sorted by top, so the last match is the one that starts lowest in the
        // frame.
        for (TPositionedLine& line : lines) {
            if (line.Position >= frame->firstPosition() && line.Position <= frame->lastPosition()) {
                lowest = &line;
            }
        }
        // A frame may have no measured line, as when it lies wholly past the end position; it then
        // adds no height.
        if (lowest) {
            lowest->Line.Bottom = std::max(lowest->Line.Bottom, tableBottom);
        }
    }
    for (const TPositionedLine& line : std::as_const(lines)) {
        layout->Lines.append(line.Line);
    }
    return layout;
}

namespace
{
    // Draws the lines of one range at the top left of the rectangle (device pixels), scaled from the reference.
    void RenderRange(QPainter& painter,
                     const QTextDocument& document,
                     double width,
                     double top,
                     double height,
                     const QRect& rect,
                     int logX,
                     int logY,
                     bool clipToWidth)
    {
        // The painter is shared with the caller, so its transform and clip are put back at the
        // end.
        painter.save();
        // Qt applies the transform called last first: the range's top moves to 0, reference pixels
        // shrink or grow to device pixels, and the result lands on the rectangle's corner. Another
        // order would scale the rectangle's position too.
        painter.translate(rect.left(), rect.top());
        painter.scale(double(logX) / TTwRichText::ReferenceDpi, double(logY) / TTwRichText::ReferenceDpi);
        painter.translate(0, -top);
        // The height is cut exactly, to keep lines of neighbouring pages out. Sideways, a whole
        // extra width is allowed on either side unless clipping is asked for, so that text hanging
        // out of the rectangle still shows.
        const QRectF clip = clipToWidth ? QRectF(0, top, width, height) : QRectF(-width, top, 3 * width, height);
        painter.setClipRect(clip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Text without a colour of its own takes the palette's, which on a dark desktop theme
        // could be light and vanish on paper.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
} // namespace

// Taking the resolution is part of the job: callers divide by FLogX and FLogY afterwards, so this
// must run first. An empty page rectangle stands for the whole device.
QRect TTwRichText::FormattingRect(QPainter& painter)
{
    TakeDeviceResolution(painter);
    if (!IsEmptyRect(FPageRect) || !painter.device()) {
        return FPageRect;
    }
    return EdgeRect(0, 0, painter.device()->width(), painter.device()->height());
}

// A procedure set by the caller replaces the device's own page break; without one, a device that
// has no pages is left as it is.
void TTwRichText::CallNewPage(QPainter& painter)
{
    if (FNewPageProc) {
        FNewPageProc(*this);
    } else if (auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device())) {
        paged->newPage();
    }
}

// The answer lies in two fields: the bottom of FPageRect is set to where the text ends on its last
// page, and FNewPageRequired tells whether the first rectangle was too small.
void TTwRichText::GetTextHeight(QPainter& painter)
{
    FNewPageRequired = false;
    const QRect rect = FormattingRect(painter);
    const auto layout = Measure(rect);
    const double height = (rect.bottom() - rect.top()) * double(ReferenceDpi) / FLogY;
    // An empty first range is allowed here: when not even one line fits, a new page is required
    // and the height is 0.
    TLayout::TRange range = layout->NextRange(0, height, true);
    if (range.End < layout->Lines.size()) {
        FNewPageRequired = true;
    }
    // The remaining pages are walked only to learn how much the last one uses. After an empty
    // first range the walk is skipped, and the bottom falls on the top edge.
    if (range.End > range.First) {
        while (range.End < layout->Lines.size()) {
            range = layout->NextRange(range.End, height, false);
        }
    }
    FPageRect.setBottom(rect.top() + RoundToInt(range.Height * FLogY / ReferenceDpi));
}

void TTwRichText::Print(QPainter& painter)
{
    QRect rect = FormattingRect(painter);
    const auto layout = Measure(rect);
    const qsizetype lineCount = layout->Lines.size();
    // Rebuilt with one entry per layout line, so that the same index serves both lists below.
    // Lines on unwanted pages, or past the bottom when no new page is allowed, stay marked as not
    // drawn.
    FPrintedLines.clear();
    bool clipToWidth = false;
    for (const TLayout::TLine& line : std::as_const(layout->Lines)) {
        FPrintedLines.append({line.Text, false, line.WithinWidth});
        // A box that cannot grow keeps a word too wide for it inside, away from what lies beside it.
        clipToWidth = clipToWidth || (FFitting && !line.WithinWidth);
    }
    TLayout::TRange range;
    bool first = true;
    for (;;) {
        const double height = (rect.bottom() - rect.top()) * double(ReferenceDpi) / FLogY;
        // Each range starts where the previous one ended. Only the first may be empty, which moves
        // the text to the next page; later ones take at least one line, so the loop ends.
        range = layout->NextRange(range.End, height, first);
        if (first) {
            FNewPageRequired = range.End < lineCount;
        }
        first = false;
        if (FPageNumber >= FFirstPage && FPageNumber <= FLastPage && range.End > range.First) {
            RenderRange(
                painter, *layout->Document, layout->Width, range.Top, range.Height, rect, FLogX, FLogY, clipToWidth);
            for (int i = range.First; i < range.End; ++i) {
                FPrintedLines[i].Drawn = true;
            }
        }
        // With FNoNewPage the text stops after the first rectangle, whatever is left.
        if (range.End >= lineCount || FNoNewPage) {
            break;
        }
        if (InPageWindow()) {
            CallNewPage(painter);
        }
        // Pages outside the wanted range are counted as well, though no page break is made for
        // them, so that the range test stays right.
        ++FPageNumber;
        // Only the top and bottom follow the new page's rectangle. The lines were broken for the
        // old width, so the left edge and the width must stay.
        const QRect next = FormattingRect(painter);
        rect.setTop(next.top());
        rect.setBottom(next.bottom());
    }
    FPageRect.setBottom(rect.top() + RoundToInt(range.Height * FLogY / ReferenceDpi));
}

// An empty rectangle tells the other overload to keep using the current page rectangle after a
// page break.
bool TTwRichText::PrintRTFText(QPainter& painter, bool checkOnly, const TTwRichText& strings)
{
    QRect none;
    return PrintRTFText(painter, checkOnly, none, strings);
}

// Replaces the document by the strings, prints or just measures it from the top of FPageRect, and
// leaves FPageRect as the room below, so that calls can follow each other down a page. The strings
// must be another object, since this one is cleared before they are read.
bool TTwRichText::PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& strings)
{
    // Measuring and printing move the bottom of FPageRect, so the page's full extent is kept here.
    QRect r0 = FPageRect;
    bool newPage = false;

    Clear();
    Append(strings);
    const QTextBlock firstBlock = FDocument->firstBlock();
    const QTextBlock lastBlock = FDocument->lastBlock();
    // In text that starts with a list, an empty last paragraph could print as a bullet with
    // nothing beside it; deleting the separator before it joins it to the previous paragraph.
    if (firstBlock.textList() && lastBlock.length() <= 1 && lastBlock != firstBlock) {
        QTextCursor cursor(lastBlock);
        cursor.deletePreviousChar();
    }

    // Acts when the bottom is no longer below the top. A check only records that a page is needed,
    // while printing turns the page, unless FNoNewPage is set, and starts again with a full
    // rectangle.
    const auto roomCheck = [&]() {
        if (FPageRect.bottom() > FPageRect.top()) {
            return;
        }
        if (checkOnly) {
            FNewPageRequired = true;
            return;
        }
        if (!FNoNewPage) {
            if (InPageWindow()) {
                CallNewPage(painter);
            }
            ++FPageNumber;
            if (!IsEmptyRect(newPageRect)) {
                r0 = newPageRect;
            }
            newPage = true;
        }
        FPageRect = r0;
    };

    roomCheck();
    // Text that may not run on to a new page has to fit its box. The flag is set before the search
    // because Measure ignores the factor without it.
    FFitting = FNoNewPage;
    FFitFactor = FFitting ? FactorThatFits(FormattingRect(painter)) : 1;
    // Runs on an exception too; otherwise a later measurement would still be scaled.
    const auto endFit = qScopeGuard([this] {
        FFitting = false;
        FFitFactor = 1;
    });
    if (checkOnly) {
        GetTextHeight(painter);
    } else {
        // GetTextHeight shortens the rectangle to the text, and Print must start from the full
        // one.
        const QRect before = FPageRect;
        GetTextHeight(painter);
        bool takeNewRect = false;
        // Text that does not fit in the room left starts on a new page rather than being split
        // here; Print still splits what is longer than a page.
        if (FNewPageRequired && !FNoNewPage) {
            if (InPageWindow()) {
                CallNewPage(painter);
                if (!IsEmptyRect(newPageRect)) {
                    takeNewRect = true;
                    newPage = true;
                }
            }
            ++FPageNumber;
        }
        if (takeNewRect) {
            r0 = newPageRect;
            FPageRect = newPageRect;
        } else {
            FPageRect = before;
        }
        Print(painter);
    }

    if (FPageRect.bottom() == r0.bottom()) {
        FPageRect.setTop(FPageRect.top() + QFontMetrics(painter.font(), painter.device()).height());
    } else {
        // What remains begins where the text ended: on a page from 100 to 900 with text down to
        // 340, the rectangle becomes 340 to 900.
        FPageRect.setTop(FPageRect.bottom());
        FPageRect.setBottom(r0.bottom());
    }
    // Checked again at the end, so that a page filled to the bottom is turned now and the next
    // call finds room.
    roomCheck();
    return newPage;
}

// Answers the factor without drawing, at the cost of replacing this object's document. The
// rectangle is in device pixels of the painter, whose resolution is therefore taken first.
double TTwRichText::FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& strings)
{
    Clear();
    Append(strings);
    TakeDeviceResolution(painter);
    FFitting = true;
    const auto endFit = qScopeGuard([this] {
        FFitting = false;
        FFitFactor = 1;
    });
    return FactorThatFits(rect);
}

// Lays the text out once per factor until every line fits in both directions; FFitting must be on.
// With 8 points as the smallest size the factors are 1, 0.9375, 0.875, 0.8125 and 0.75, tried
// first without hyphens and then with them, so ten layouts at worst.
double TTwRichText::FactorThatFits(const QRect& rect)
{
    const QList<double> factors = TextFit::Factors(*FDocument);
    const double height = (rect.bottom() - rect.top()) * double(ReferenceDpi) / FLogY;
    // Printing afterwards measures with hyphenation on. That changes nothing for a factor found in
    // the first pass, where no word was too wide, and is needed for one found in the second.
    const auto endHyphens = qScopeGuard([this] { FHyphenate = true; });
    // Smaller first, breaking between words only; a word broken with a hyphen only where no size keeps it whole.
    for (const bool hyphenate : {false, true}) {
        FHyphenate = hyphenate;
        for (const double factor : factors) {
            FFitFactor = factor;
            const auto layout = Measure(rect);
            const bool inWidth = std::all_of(layout->Lines.cbegin(),
                                             layout->Lines.cend(),
                                             [](const TLayout::TLine& line) { return line.WithinWidth; });
            // An empty range is allowed so that a first line taller than the box counts as not
            // fitting. A page break before a later line also makes every factor fail.
            if (inWidth && layout->NextRange(0, height, true).End >= layout->Lines.size()) {
                return factor;
            }
        }
    }
    // Nothing fitted, so the smallest size is used, and Print cuts or leaves out what still does
    // not go in.
    return factors.constLast();
}

const QList<TTwRichText::TPrintedLine>& TTwRichText::PrintedLines() const
{
    return FPrintedLines;
}

// Also true when there are no lines, as before the first Print or for an empty text.
bool TTwRichText::PrintedWhole() const
{
    return std::all_of(FPrintedLines.cbegin(), FPrintedLines.cend(), [](const TPrintedLine& line) {
        return line.Drawn && line.WithinWidth;
    });
}

// The text travels as RTF, so its formatting comes along and the other object stays unchanged.
void TTwRichText::Append(const TTwRichText& other)
{
    QTextCursor cursor(FDocument);
    cursor.movePosition(QTextCursor::End);
    TRtfReader::Insert(other.SaveRtf(), cursor);
}

// Replaces the first match only, ignoring case; without a match the document is untouched.
void TTwRichText::ReplaceText(const QString& oldText, const QString& newText)
{
    QTextCursor cursor = FDocument->find(oldText);
    if (!cursor.isNull()) {
        cursor.insertText(newText);
    }
}

// Loads the buffer's RTF into this object, dropping what it held. The result is only ever raised
// to true, so one flag can be passed along a series of texts; a plain search stops at once when it
// is already set.
void TTwRichText::FindOrReplace(QBuffer& text,
                                const QString& findText,
                                const QString& replaceText,
                                int options,
                                bool& result)
{
    const QTextDocument::FindFlags flags = FindFlags(options);
    if (!(options & frReplace)) {
        if (result) {
            return;
        }
        LoadRtf(text.data());
        result = !findText.isEmpty() && !FDocument->find(findText, 0, flags).isNull();
        return;
    }
    LoadRtf(text.data());
    if (!findText.isEmpty()) {
        QTextCursor cursor = FDocument->find(findText, 0, flags);
        while (!cursor.isNull()) {
            cursor.insertText(replaceText);
            result = true;
            // The search goes on after the inserted text, so replacing "a" by "aa" does not find
            // its own output for ever.
            cursor = FDocument->find(findText, cursor, flags);
        }
    }
    // QBuffer refuses new data while it is open, so it is closed first; reopening puts the
    // position back at the start.
    text.close();
    text.setData(SaveRtf());
    text.open(QIODevice::ReadWrite);
}

QString TTwRichText::FindOrReplaceText(const QString& text,
                                       const QString& findText,
                                       const QString& replaceText,
                                       int options,
                                       bool& result)
{
    // A whole word here is one between blanks. Padding the text lets words at either end match: "a
    // cat" becomes " a cat ", which contains " cat ".
    const bool wholeWord = options & frWholeWord;
    const Qt::CaseSensitivity cs = (options & frMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString blank = wholeWord ? QStringLiteral(" ") : QString();
    const QString padded = blank + text + blank;
    const QString find = blank + findText + blank;
    if (!(options & frReplace)) {
        if (!result) {
            result = !findText.isEmpty() && padded.contains(find, cs);
        }
        return text;
    }
    if (findText.isEmpty()) {
        return text;
    }
    QString replaced = padded;
    replaced.replace(find, blank + replaceText + blank, cs);
    if (wholeWord) {
        // The replacement carries its own blanks, so the padding is still at both ends and can be
        // cut off by count.
        replaced = replaced.mid(1, replaced.size() - 2);
    }
    // Compared with the original, so replacing a word by itself does not count as a change.
    if (replaced != text) {
        result = true;
    }
    return replaced;
}

// Distances are in points. With first 9 and left 18, the paragraphs start at 27 points, or 36
// layout pixels; the first paragraph's opening line is pulled back by 24 to 12, which is the 9
// points asked for.
void TTwRichText::SetIndentsAllParagraphs(double first, double left, double right)
{
    const double start = (first + left) * PointsToLayout;
    const QList<QTextOption::Tab> tabs {QTextOption::Tab(start, QTextOption::LeftTab),
                                        QTextOption::Tab(right * PointsToLayout, QTextOption::LeftTab)};
    QTextCursor cursor(FDocument);
    // Groups the changes into one edit, so that they undo together.
    cursor.beginEditBlock();
    for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
        QTextCursor blockCursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(start);
        format.setTextIndent(0);
        format.setRightMargin(right * PointsToLayout);
        format.setTabPositions(tabs);
        blockCursor.setBlockFormat(format);
    }
    // Must follow the loop, which sets every text indent to 0, the first paragraph's included.
    QTextCursor firstCursor(FDocument->firstBlock());
    QTextBlockFormat format = FDocument->firstBlock().blockFormat();
    format.setTextIndent(-left * PointsToLayout);
    firstCursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void TTwRichText::AddLine(const QString& line)
{
    QTextCursor cursor(FDocument);
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block; adding another would leave a blank line on top.
    if (!FDocument->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(line);
}

QString TTwRichText::TrimText() const
{
    return Text().trimmed();
}

// Lines here are paragraphs outside tables, not the printed lines of a layout. The list is built
// anew on each call, so the number follows every edit.
int TTwRichText::LineCount() const
{
    return static_cast<int>(TopLevelBlocks(*FDocument).size());
}

// An index out of range gives an empty string, just like a blank line, so callers that need to
// tell them apart check LineCount first.
QString TTwRichText::Line(int line) const
{
    const QList<QTextBlock> blocks = TopLevelBlocks(*FDocument);
    return line >= 0 && line < blocks.size() ? blocks.at(line).text() : QString();
}

int TTwRichText::LinePos(int line) const
{
    const QList<QTextBlock> blocks = TopLevelBlocks(*FDocument);
    if (line < 0 || line >= blocks.size()) {
        return -1;
    }
    return blocks.at(line).position();
}

// The new block takes the given index and pushes the rest down; an index at or past the count
// appends. A negative index is not allowed.
void TTwRichText::InsertEmptyBlock(int index)
{
    const QList<QTextBlock> blocks = TopLevelBlocks(*FDocument);
    QTextCursor cursor(FDocument);
    if (index >= blocks.size()) {
        // A block's length includes its separator, so one less is the end of its text.
        cursor.setPosition(blocks.last().position() + blocks.last().length() - 1);
        cursor.insertBlock();
        return;
    }
    cursor.setPosition(blocks.at(index).position());
    cursor.insertBlock();
}

// Removes a line together with one separator. The only line of a document and a line with tables
// on both sides stay, so callers that loop compare LineCount before and after to avoid running for
// ever.
void TTwRichText::RemoveBlock(int index)
{
    const QList<QTextBlock> blocks = TopLevelBlocks(*FDocument);
    if (blocks.size() <= 1 || index < 0 || index >= blocks.size()) {
        return;
    }
    const QTextBlock block = blocks.at(index);
    QTextCursor cursor(FDocument);
    // The next top-level line must also be the next block; otherwise a table lies between, and the
    // selection would reach into it.
    if (index + 1 < blocks.size() && block.next() == blocks.at(index + 1)) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else if (index > 0 && block.previous() == blocks.at(index - 1)) {
        // The last line has no separator of its own to give up, so the one that ends the previous
        // line goes instead.
        cursor.setPosition(block.previous().position() + block.previous().length() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        return; // next to a table: the empty line stays where the table needs it
    }
    cursor.removeSelectedText();
}

void TTwRichText::AddLeadingBlankLines(int lines)
{
    for (int i = 0; i < lines; ++i) {
        InsertEmptyBlock(0);
    }
}

void TTwRichText::AddTrailingBlankLines(int lines)
{
    for (int i = 0; i < lines; ++i) {
        InsertEmptyBlock(std::numeric_limits<int>::max());
    }
}

void TTwRichText::MinLeadingBlankLines(int lines)
{
    for (int n = lines; n >= 1; --n) {
        if (LineCount() < n || !Line(n - 1).isEmpty()) {
            InsertEmptyBlock(0);
        }
    }
}

void TTwRichText::MinTrailingBlankLines(int lines)
{
    for (int n = lines; n >= 1; --n) {
        const int count = LineCount();
        if (count < n || !Line(count - n).isEmpty()) {
            InsertEmptyBlock(std::numeric_limits<int>::max());
        }
    }
}

// Without trimFirst the new blank lines come on top of those already there. Trimming leaves at
// least one line, even in a document of nothing but blank ones.
void TTwRichText::SetBlankLines(int leading, int trailing, bool trimFirst)
{
    if (trimFirst) {
        while (LineCount() > 1 && Line(0).isEmpty()) {
            const int before = LineCount();
            RemoveBlock(0);
            if (LineCount() == before) {
                break;
            }
        }
        while (LineCount() > 1 && Line(LineCount() - 1).isEmpty()) {
            const int before = LineCount();
            RemoveBlock(LineCount() - 1);
            if (LineCount() == before) {
                break;
            }
        }
    }
    AddLeadingBlankLines(leading);
    AddTrailingBlankLines(trailing);
}

// Adjusts runs of blank lines that exist already, a leading one included; paragraphs with none
// between them stay together. With lines at 1, "A", "", "", "B" becomes "A", "", "B".
void TTwRichText::SetBlankLinesBetweenParagraphs(int lines)
{
    int i = 0;
    while (i < LineCount()) {
        if (!Line(i).isEmpty()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < LineCount() && Line(end).isEmpty()) {
            ++end;
        }
        if (end >= LineCount()) {
            break; // trailing empty lines stay
        }
        int run = end - i;
        while (run > lines) {
            const int before = LineCount();
            RemoveBlock(i);
            // Beside a table the removal may do nothing; the run then stays longer than asked.
            if (LineCount() == before) {
                break;
            }
            --run;
        }
        while (run < lines) {
            InsertEmptyBlock(i);
            ++run;
        }
        // Steps over the run and the paragraph after it, which is known to hold text.
        i += run + 1;
    }
}

bool TTwRichText::SaveToHTML(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(FDocument->toHtml().toUtf8()) >= 0;
}

// These values are used only by SaveWithMargins. Width and height go into the RTF as given, so
// they must be in twips, 1440 to the inch; the margins are in hundredths of an inch.
void TTwRichText::SetShowPage(int width, int height, const QRect& margins)
{
    FPreviewWidth = width;
    FPreviewHeight = height;
    FPreviewMargins = margins;
}

QRect TTwRichText::PreviewMargins() const
{
    return FPreviewMargins;
}

// Writes the plain RTF first and clears the document only once that is wholly on disk, then writes
// the file again with the page settings added.
bool TTwRichText::SaveWithMargins(const QString& fileName, bool clear, QString* error)
{
    const QByteArray rtf = SaveRtf();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rtf) != rtf.size()) {
        if (error) {
            *error = QStringLiteral("Problem creating file: ") + fileName
                     + QStringLiteral("\r\nPlease check if you have write permissions to this location.");
        }
        return false;
    }
    file.close();
    if (clear) {
        Clear();
    }
    QList<QByteArray> lines = rtf.split('\n');
    QByteArray paper;
    if (FPreviewWidth > 0) {
        paper += "\\paperw" + QByteArray::number(FPreviewWidth);
    }
    if (FPreviewHeight > 0) {
        paper += "\\paperh" + QByteArray::number(FPreviewHeight);
    }
    // One hundredth of an inch is 14.4 twips: 100 gives 1440, and 33 gives 475 with the fraction
    // cut off. A margin of 0 is left out.
    const auto margin = [&paper](const char* word, int hundredths) {
        if (hundredths != 0) {
            paper += word + QByteArray::number(static_cast<int>(hundredths * 14.4));
        }
    };
    margin("\\margl", FPreviewMargins.left());
    margin("\\margr", FPreviewMargins.right());
    margin("\\margt", FPreviewMargins.top());
    margin("\\margb", FPreviewMargins.bottom());
    // Runs backwards, so that inserting lines does not shift those still to be visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains("<<New Page>>\\par")) {
            // The whole line gives way to the page break, including anything else on it.
            lines[i] = QByteArray("\\page\r");
        } else if (lines.at(i).startsWith("\\viewkind")) {
            // Both go in at the same index, so the one inserted second ends up first: \psz9, the
            // paper settings, then the \viewkind line.
            lines.insert(i, paper + '\r');
            lines.insert(i, QByteArray("\\psz9\r"));
        }
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) {
            *error = QStringLiteral("Problem creating file: ") + fileName
                     + QStringLiteral("\r\nPlease check if you have write permissions to this location.");
        }
        return false;
    }
    file.write(lines.join('\n'));
    return true;
}
