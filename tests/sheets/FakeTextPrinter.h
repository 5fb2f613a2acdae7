#pragma once

#include <QStringList>

#include "sheets/StnTextPrinter.h"

// A measurer for the station sheet layout with fixed metrics: every line is LineHeight pixels high and a
// paragraph breaks into lines of CharWidth pixels per character. It pages exactly as the rich text does (new
// pages through the hook, the rest of the rectangle after a text) and records each text it would draw.
class TFakeTextPrinter final : public IStnTextPrinter
{
public:
    static constexpr int LineHeight = 20;
    static constexpr int CharWidth = 10;

    TFakeTextPrinter();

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
    // Every text fits at its own size: the fake's lines are of fixed metrics.
    double FitFactor(QPainter& painter, const QRect& rect, const TTwRichText& source) override;
    // Every text is drawn whole: the fake pages a text that does not fit instead of cutting it.
    bool PrintedWhole() const override;
    // The whole of the last text drawn.
    QString PrintedText() const override;
    QByteArray SaveContent() const override;
    void RestoreContent(const QByteArray& content) override;

    // The plain text of every draw, one entry per page a text was drawn on.
    QStringList Drawn;

private:
    int LinesOf(const TTwRichText& source, int width) const;
    void CallNewPage(QPainter& painter);

    // Resolution and conversions as the rich text counts them.
    TTwRichText FConversion;
    QRect FPage;
    bool FNoNewPage = false;
    bool FNewPageRequired = false;
    bool FStripSpaces = false;
    TTwRichText::TNewPageProc FNewPageProc;
    QByteArray FContent;
    QString FPrinted;
};
