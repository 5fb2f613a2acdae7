#pragma once

#include "foundation/TwRichText.h"
#include "foundation/ui/TwCustomRichEdit.h"

class QPrinter;

enum TTwRichEditAction
{
    reaNone,
    reaPrint,
    reaPrintPreview,
};

// The rich-text control that prints: the editor control with the page, measurement and editing of
// TTwRichText over its own document, printer set-up, and print and print preview of its text.
class TTwRichEdit final : public TTwCustomRichEdit, public TTwRichText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwRichEdit)

public:
    explicit TTwRichEdit(QWidget* parent = nullptr);

    using TTwRichText::LoadRtf;
    using TTwRichText::SaveRtf;
    using TTwRichText::SetPreviewMargins;
    using TTwRichText::SetPrinterMargins;
    // The page rectangle for a printer that is about to print (full-page mode: no physical offset).
    void SetPrinterMargins(QPrinter& printer, const QRect& margin);
    // The page rectangle for drawing on the screen, on the default printer's paper; a failure is shown as
    // "Can't set printer margins: " with its text and leaves the rectangle as it was.
    void SetPreviewMargins(const QRect& margin);
    // SaveWithMargins that shows its failure.
    bool SaveWithMargins(const QString& fileName, bool clear);

    // Prints the whole text on the printer, page after page, within the margins given to SetShowPage (one inch
    // when none were given).
    void PrintTo(QPrinter& printer);
    // The print dialog, then printing.
    void ShowPrint();
    // The print preview, from which the text can be printed.
    void ShowPrintPreview();
    void ShowPreview(TTwRichEditAction action);
};
