#pragma once

#include <functional>

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTypes.h"

class QImage;
class TMemoBuffer;

// The page a report draws on, in inches from the paper's top-left corner: fonts and line height, a print
// position, tab stops printed cell by cell, pens and brushes, lines, rectangles, ellipses, pictures and memo
// texts. Nothing is drawn on a device here: every call is recorded into the pages of a TReportDocument, which
// the renderer puts onto a printer, a PDF or a preview image.
//
// The print position is a line: its top, its height (the line height) and the baseline on which text stands.
// New lines move down by the line height; a new page starts on the first line under the top margin.
class TReportCanvas final
{
public:
    using TPageEvent = std::function<void(TReportCanvas&)>;

    // A tab stop that starts where the previous one ends (at the left margin for the first).
    static constexpr double TabNext = -1;

    TReportCanvas();
    ~TReportCanvas();
    TReportCanvas(const TReportCanvas&) = delete;
    TReportCanvas& operator=(const TReportCanvas&) = delete;

    // --- paper and margins ---------------------------------------------------------------------------------------
    // Paper and orientation apply to the pages begun after they are set; the current page keeps its own.
    QSizeF Paper() const;
    void SetPaper(const QSizeF& inches);
    TReportOrientation Orientation() const;
    void SetOrientation(TReportOrientation orientation);
    // The size of the current page as printed (of the next one before the first page).
    double PageWidth() const;
    double PageHeight() const;
    // The edges the output device cannot print on (none for files and the preview).
    QMarginsF UnprintableMargins() const;
    void SetUnprintableMargins(const QMarginsF& inches);
    double LeftMargin() const;
    double TopMargin() const;
    double RightMargin() const;
    double BottomMargin() const;
    void SetMargins(double left, double top, double right, double bottom);

    // --- pages ---------------------------------------------------------------------------------------------------
    // The header event runs at the start of every page, the footer event at its end.
    void SetPageEvents(TPageEvent header, TPageEvent footer);
    // Starts the first page.
    void BeginDocument(const QString& title);
    // Ends the last page and hands over what was recorded; the canvas is empty afterwards.
    TReportDocument EndDocument();
    // Ends the current page and starts the next. Not allowed inside a page event.
    void NewPage();
    // 1 for the first page; 0 before it.
    int CurrentPage() const;

    // --- font and line height ------------------------------------------------------------------------------------
    TCanvasFont Font() const;
    void SetFont(const TCanvasFont& font);
    void SetFont(const QString& name, double size);
    bool Bold() const;
    void SetBold(bool value);
    void SetItalic(bool value);
    void SetUnderline(bool value);
    void SetFontColor(QRgb color);
    // A fixed line height, or the height of the current font (the default).
    double LineHeight() const;
    void SetLineHeight(double inches);
    void SetLinesPerInch(double lines);
    void SetLineHeightFromFont();

    // --- print position ------------------------------------------------------------------------------------------
    double XPos() const;
    void SetXPos(double x);
    // The baseline of the current line.
    double YPos() const;
    void SetYPos(double baseline);
    void GotoXY(double x, double baseline);
    double LineTop() const;
    void SetLineTop(double top);
    double LineBottom() const;
    // The left margin on the first line under the top margin.
    void Home();
    // The left margin on the next line; the next cell is the first tab stop again.
    void NewLine();
    // The left margin on the last line above the bottom margin.
    void GotoFooter();
    // Whole lines from the current one down to the bottom margin, the current one included.
    int LinesLeft() const;

    // --- text ----------------------------------------------------------------------------------------------------
    double TextWidth(const QString& text) const;
    // At the print position; the position moves to the end of the text.
    void Print(const QString& text);
    // Print, then a new line.
    void PrintLn(const QString& text = QString());
    // On the current line, starting at, centred on or ending at x; the position moves to the end of the text.
    void PrintLeft(const QString& text, double x);
    void PrintCenter(const QString& text, double x);
    void PrintRight(const QString& text, double x);
    // Left and right edges of the text on x and x + width, the blanks widened.
    void PrintBlock(const QString& text, double x, double width);
    void PrintXY(double x, double baseline, const QString& text);
    // Turned counter-clockwise by the angle (degrees) about its start (x, baseline): 90 reads upwards.
    void PrintRotated(const QString& text, double x, double baseline, double angle);

    // --- tab stops -----------------------------------------------------------------------------------------------
    // A cell from pos (inches from the paper's left edge, or TabNext) of the width; its text is justified
    // inside the margin. A shade of -1 takes the row shading.
    void SetTab(double pos,
                TPrintJustify justify,
                double width,
                double margin = 0,
                TBoxLines boxLines = bxNone,
                int shade = -1);
    void ClearTabs();
    int TabCount() const;
    // The shade (per cent of black) of every cell without a shade of its own.
    int TabShade() const;
    void SetTabShade(int percent);
    // Prints the next cell of the line: its shade, its text and its box edges (current pen).
    void PrintTab(const QString& text = QString());
    // The next cell is the first tab stop again.
    void ResetTabs();

    // --- drawing -------------------------------------------------------------------------------------------------
    TCanvasPen Pen() const;
    void SetPen(const TCanvasPen& pen);
    void SetPenColor(QRgb color);
    void SetPenStyle(TCanvasPenStyle style);
    void SetPenWidth(double inches);
    TCanvasBrush Brush() const;
    void SetBrush(const TCanvasBrush& brush);
    void SetBrushColor(QRgb color);
    void SetBrushStyle(TCanvasBrushStyle style);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Line(double x1, double y1, double x2, double y2);
    // Outlined with the pen and filled with the brush.
    void Rectangle(double x1, double y1, double x2, double y2);
    // Filled with the brush, no outline.
    void FillRect(double x1, double y1, double x2, double y2);
    void Ellipse(double x1, double y1, double x2, double y2);
    void DrawImage(double x1, double y1, double x2, double y2, const QImage& image);

    // --- memo texts ----------------------------------------------------------------------------------------------
    // The lines the rest of the memo takes in the current font.
    int MemoLines(const TMemoBuffer& memo) const;
    // Prints the memo's next lines (all with maxLines 0) from the current line on, each on a line of its own;
    // with newPage a page that is full is followed by a new one. Returns the lines printed.
    int PrintMemo(TMemoBuffer& memo, int maxLines = 0, bool newPage = false);

private:
    struct TTab
    {
        double Left = 0;
        double Width = 0;
        TPrintJustify Justify = pjLeft;
        double Margin = 0;
        TBoxLines BoxLines = bxNone;
        int Shade = -1;
    };

    TReportPage& Page();
    void BeginPage();
    void RunPageEvent(const TPageEvent& event);
    double BaselineOffset() const;
    void DrawText(double x, double baseline, const QString& text, double angle = 0);
    void DrawJustified(const QString& text, double left, double right, TPrintJustify justify);
    void DrawLine(double x1, double y1, double x2, double y2);

    QSizeF FPaper {8.27, 11.69};
    TReportOrientation FOrientation = roPortrait;
    QMarginsF FUnprintable;
    QMarginsF FMargins;
    TPageEvent FHeader;
    TPageEvent FFooter;
    bool FInPageEvent = false;
    TReportDocument FDocument;
    bool FStarted = false;
    TCanvasFont FFont;
    double FFixedLineHeight = 0;
    double FXPos = 0;
    double FLineTop = 0;
    QList<TTab> FTabs;
    int FTabIndex = 0;
    int FTabShade = 0;
    TCanvasPen FPen;
    TCanvasBrush FBrush;
    double FPenX = 0;
    double FPenY = 0;
};
