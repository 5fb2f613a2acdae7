#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QBuffer;
class QPageSize;
class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Rich text laid out into rectangles of a page: the part of the rich-text control that measures, prints, edits
// and converts without a window, so that sheet and report printing can use it headless.
//
// Rectangles are edges as in QRect::setCoords and QRect::getCoords (right and bottom are edges, not the last
// pixel): the page rectangle in device pixels, margins and sheet geometry in hundredths of an inch.
//
// Text is always laid out at one reference resolution and scaled to the device, so that a block breaks and
// measures the same on screen, on a printer and in a PDF.
class TTwRichText
{
public:
    using TNewPageProc = std::function<void(TTwRichText&)>;

    // Find and replace options (bit values as stored by callers).
    static constexpr int frReplace = 2;
    static constexpr int frWholeWord = 8;
    static constexpr int frMatchCase = 16;

    // The resolution at which text is laid out before it is scaled to a device.
    static constexpr int ReferenceDpi = 1200;

    // Shares the given document (owned by a window) or, with none, owns one.
    explicit TTwRichText(QTextDocument* document = nullptr);
    ~TTwRichText();
    TTwRichText(const TTwRichText&) = delete;
    TTwRichText& operator=(const TTwRichText&) = delete;

    QTextDocument* Document() const;

    // Content as RTF (plain text that is not RTF loads as plain text).
    void LoadRtf(const QByteArray& rtf);
    QByteArray SaveRtf() const;
    void Clear();
    QString Text() const;

    // Page state.
    QRect PageRect() const;
    void SetPageRect(const QRect& rect);
    int FirstPage() const;
    void SetFirstPage(int page);
    int LastPage() const;
    void SetLastPage(int page);
    int PageNumber() const;
    void SetPageNumber(int page);
    bool NoNewPage() const;
    void SetNoNewPage(bool value);
    bool NewPageRequired() const;
    TNewPageProc NewPageProcedure() const;
    void SetNewPageProcedure(TNewPageProc procedure);
    bool StripSpaces() const;
    void SetStripSpaces(bool value);
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;
    void SetPixelsPerInch(int x, int y);
    QPoint Offset() const;
    void SetOffset(const QPoint& offset);

    // Page geometry.
    void SetPrinterMargins(const QPagedPaintDevice& device, const QRect& margin);
    void SetPreviewMargins(const QPageSize& paper, int screenDpiX, int screenDpiY, const QRect& margin);
    void SetFileMargins(const QRect& margin, const QSize& printerPage);
    QRect RectToPixels(const QRect& rect) const;
    QRect PixelsToRect(const QRect& rect) const;
    QPoint PointToPixels(const QPoint& point) const;
    QPoint PixelsToPoint(const QPoint& point) const;

    // Printing.
    void GetTextHeight(QPainter& painter);
    void Print(QPainter& painter);
    // Formats the text into the page rectangle and draws it unless checkOnly. With NoNewPage set the rectangle
    // cannot grow, so the text is fitted into it (TextFit): set smaller down to a legible floor and broken only
    // between words; where that is not enough, a word too wide for the rectangle is broken inside with a hyphen.
    // What still finds no room is left out (PrintedWhole says so); nothing is drawn outside the rectangle.
    bool PrintRTFText(QPainter& painter, bool checkOnly, const TTwRichText& strings);
    bool PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& strings);

    // One line of the text the last Print laid out: what it holds, whether it was drawn (a rectangle without new
    // pages draws only the lines it has room for) and whether it lies within the rectangle's width.
    struct TPrintedLine
    {
        QString Text;
        bool Drawn = false;
        bool WithinWidth = true;
    };

    const QList<TPrintedLine>& PrintedLines() const;
    // Every line of the last Print drawn, and within the rectangle's width.
    bool PrintedWhole() const;
    // The factor of its sizes at which the text would print in the rectangle without new pages (1 where it fits at
    // its own sizes); the text becomes the content.
    double FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& strings);
    void Append(const TTwRichText& other);

    // Text editing.
    void ReplaceText(const QString& oldText, const QString& newText);
    void FindOrReplace(QBuffer& text, const QString& findText, const QString& replaceText, int options, bool& result);
    static QString FindOrReplaceText(const QString& text,
                                     const QString& findText,
                                     const QString& replaceText,
                                     int options,
                                     bool& result);
    // Indents and tab stops in points.
    void SetIndentsAllParagraphs(double first, double left, double right);
    void AddLine(const QString& line);
    QString TrimText() const;
    int LinePos(int line) const;
    int LineCount() const;
    QString Line(int line) const;
    void AddLeadingBlankLines(int lines);
    void AddTrailingBlankLines(int lines);
    void MinLeadingBlankLines(int lines);
    void MinTrailingBlankLines(int lines);
    void SetBlankLines(int leading, int trailing, bool trimFirst);
    void SetBlankLinesBetweenParagraphs(int lines);

    // Files.
    bool SaveToHTML(const QString& fileName) const;
    // Paper size in twips and margins in hundredths of an inch for SaveWithMargins.
    void SetShowPage(int width, int height, const QRect& margins);
    QRect PreviewMargins() const;
    // Saves the text as RTF with the paper settings and "<<New Page>>" lines turned into page breaks; on
    // failure the message to show is put into error and the answer is false.
    bool SaveWithMargins(const QString& fileName, bool clear, QString* error = nullptr);

private:
    struct TLayout;

    std::unique_ptr<TLayout> Measure(const QRect& rect) const;
    // The largest factor of TextFit's at which the content fits the rectangle whole, else the floor's.
    double FactorThatFits(const QRect& rect);
    QRect FormattingRect(QPainter& painter);
    void TakeDeviceResolution(QPainter& painter);
    void CallNewPage(QPainter& painter);
    bool InPageWindow() const;
    void RemoveBlock(int index);
    void InsertEmptyBlock(int index);

    std::unique_ptr<QTextDocument> FOwnedDocument;
    QTextDocument* FDocument = nullptr;
    QRect FPageRect;
    int FFirstPage = 1;
    int FLastPage = 99999;
    int FPageNumber = 1;
    bool FNoNewPage = false;
    bool FNewPageRequired = false;
    TNewPageProc FNewPageProc;
    bool FStripSpaces = false;
    int FLogX = 96;
    int FLogY = 96;
    int FOffsetX = 0;
    int FOffsetY = 0;
    int FPreviewWidth = 0;
    int FPreviewHeight = 0;
    QRect FPreviewMargins;
    // While a text is printed without new pages: it breaks only between words, at its sizes times the factor.
    bool FFitting = false;
    double FFitFactor = 1;
    // While fitting: words too wide for the rectangle are broken with a hyphen.
    bool FHyphenate = true;
    QList<TPrintedLine> FPrintedLines;
};
