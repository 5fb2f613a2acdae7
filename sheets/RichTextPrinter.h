#pragma once

#include "sheets/StnTextPrinter.h"

// The station sheet layout's measuring and drawing done by a real rich text: the program's shared one, which
// the caller owns and which outlives the printer. A test may derive from it to see what is drawn.
class TRichTextPrinter : public IStnTextPrinter
{
public:
    explicit TRichTextPrinter(TTwRichText& richText);

    void TakeResolution(QPainter& painter) override;
    int PixelsPerInchX() const override;
    int PixelsPerInchY() const override;
    QRect RectToPixels(const QRect& rect) const override;
    QRect PixelsToRect(const QRect& rect) const override;
    QRect PageRect() const override;
    void SetPageRect(const QRect& rect) override;
    bool NoNewPage() const override;
    void SetNoNewPage(bool value) override;
    bool NewPageRequired() const override;
    TTwRichText::TNewPageProc NewPageProcedure() const override;
    void SetNewPageProcedure(TTwRichText::TNewPageProc procedure) override;
    void SetStripSpaces(bool value) override;
    bool PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source) override;
    double FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& source) override;
    bool PrintedWhole() const override;
    QString PrintedText() const override;
    QByteArray SaveContent() const override;
    void RestoreContent(const QByteArray& content) override;

private:
    TTwRichText& FRichText;
};
