/*
 * Answers the layout's measuring and drawing calls by passing them to one rich text. That rich
 * text holds all the state, so page rectangle, resolution, page-turn settings and content set here
 * are seen by whoever else uses it, and changes made there are seen here. The caller sets the
 * resolution and page rectangle before it converts or prints.
 */
#include "sheets/RichTextPrinter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

TRichTextPrinter::TRichTextPrinter(TTwRichText& richText)
    : FRichText(richText)
{}

void TRichTextPrinter::TakeResolution(QPainter& painter)
{
    // A painter that is not active has no device; the resolution set earlier then stays in force.
    if (const QPaintDevice* device = painter.device()) {
        FRichText.SetPixelsPerInch(device->logicalDpiX(), device->logicalDpiY());
    }
}

int TRichTextPrinter::PixelsPerInchX() const
{
    return FRichText.PixelsPerInchX();
}

int TRichTextPrinter::PixelsPerInchY() const
{
    return FRichText.PixelsPerInchY();
}

QRect TRichTextPrinter::RectToPixels(const QRect& rect) const
{
    return FRichText.RectToPixels(rect);
}

QRect TRichTextPrinter::PixelsToRect(const QRect& rect) const
{
    return FRichText.PixelsToRect(rect);
}

QRect TRichTextPrinter::PageRect() const
{
    return FRichText.PageRect();
}

void TRichTextPrinter::SetPageRect(const QRect& rect)
{
    FRichText.SetPageRect(rect);
}

bool TRichTextPrinter::NoNewPage() const
{
    return FRichText.NoNewPage();
}

void TRichTextPrinter::SetNoNewPage(bool value)
{
    FRichText.SetNoNewPage(value);
}

bool TRichTextPrinter::NewPageRequired() const
{
    return FRichText.NewPageRequired();
}

TTwRichText::TNewPageProc TRichTextPrinter::NewPageProcedure() const
{
    return FRichText.NewPageProcedure();
}

void TRichTextPrinter::SetNewPageProcedure(TTwRichText::TNewPageProc procedure)
{
    FRichText.SetNewPageProcedure(std::move(procedure));
}

void TRichTextPrinter::SetStripSpaces(bool value)
{
    FRichText.SetStripSpaces(value);
}

bool TRichTextPrinter::PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source)
{
    return FRichText.PrintRTFText(painter, checkOnly, newPageRect, source);
}

double TRichTextPrinter::FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& source)
{
    return FRichText.FitFactor(painter, rect, source);
}

bool TRichTextPrinter::PrintedWhole() const
{
    return FRichText.PrintedWhole();
}

// Joins the lines of the last printing that were really drawn, trimmed and with one space between
// them: "Wash " and "hands" give "Wash hands". Lines that were laid out but not drawn are left
// out.
QString TRichTextPrinter::PrintedText() const
{
    QStringList lines;
    for (const TTwRichText::TPrintedLine& line : FRichText.PrintedLines()) {
        if (line.Drawn) {
            lines.append(line.Text.trimmed());
        }
    }
    return lines.join(u' ');
}

// Takes the content as RTF so that RestoreContent can put it back after the shared text was used
// for something else.
QByteArray TRichTextPrinter::SaveContent() const
{
    return FRichText.SaveRtf();
}

void TRichTextPrinter::RestoreContent(const QByteArray& content)
{
    FRichText.LoadRtf(content);
}
