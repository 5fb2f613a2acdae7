#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include "foundation/TwRichText.h"

class QPainter;

// What the station sheet layout asks of the rich text it measures and draws with: a page rectangle in device
// pixels into which a source text is formatted and drawn, the conversion between 1/100 inch and pixels, and the
// new-page hook called when a text does not fit. Rectangles are edges, as TTwRichText counts them. Sheet printing
// hands the layout the program's shared rich text (TRichTextPrinter); a test may hand it a measurer of its own.
class IStnTextPrinter
{
public:
    virtual ~IStnTextPrinter() = default;

    // Takes the canvas's resolution for the conversions before anything is placed on it.
    virtual void TakeResolution(QPainter& painter) = 0;
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    // 1/100 inch to device pixels and back; a result outside 32 bits raises EConvertError.
    virtual QRect RectToPixels(const QRect& rect) const = 0;
    virtual QRect PixelsToRect(const QRect& rect) const = 0;

    virtual QRect PageRect() const = 0;
    virtual void SetPageRect(const QRect& rect) = 0;
    virtual bool NoNewPage() const = 0;
    virtual void SetNoNewPage(bool value) = 0;
    virtual bool NewPageRequired() const = 0;
    virtual TTwRichText::TNewPageProc NewPageProcedure() const = 0;
    virtual void SetNewPageProcedure(TTwRichText::TNewPageProc procedure) = 0;
    virtual void SetStripSpaces(bool value) = 0;

    // Formats source into the page rectangle and, unless checkOnly, draws it, beginning new pages as
    // TTwRichText::PrintRTFText does (an empty newPageRect continues in the same rectangle). Afterwards the page
    // rectangle's top is the end of the text. True when a new page was begun.
    virtual bool PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source) = 0;

    // The factor of its sizes at which source would print in the rectangle without new pages (1 where it fits).
    virtual double FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& source) = 0;
    // Whether the last drawing print showed the whole text inside its rectangle.
    virtual bool PrintedWhole() const = 0;
    // What the last drawing print showed: the lines it drew, each trimmed, joined by blanks (a word broken with a
    // hyphen reads "Perfor- med"), so that two texts can be told to print alike.
    virtual QString PrintedText() const = 0;

    // The text itself, kept aside while a page header borrows the rich text.
    virtual QByteArray SaveContent() const = 0;
    virtual void RestoreContent(const QByteArray& content) = 0;
};
