/*
 * Joins the editor control with the page logic of TTwRichText and adds printing. ShowPrint and
 * ShowPrintPreview both go through ShowPreview to PrintTo, which borrows the page state used for
 * the screen and puts it back afterwards. Failures in setting preview margins or saving are shown
 * to the user here.
 */
#include "foundation/ui/TwRichEdit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "foundation/Exceptions.h"
#include "foundation/ui/ErrorDetails.h"

namespace
{
    constexpr int DefaultMargin = 100; // hundredths of an inch
}

// The control is the first base class, so its document exists by the time TTwRichText receives it.
TTwRichEdit::TTwRichEdit(QWidget* parent)
    : TTwCustomRichEdit(parent)
    , TTwRichText(document())
{
    setAlignment(Qt::AlignLeft);
}

void TTwRichEdit::SetPrinterMargins(QPrinter& printer, const QRect& margin)
{
    // Set before the page rectangle is worked out, since the mode decides where the printer's
    // origin lies.
    printer.setFullPage(true);
    TTwRichText::SetPrinterMargins(printer, margin);
}

void TTwRichEdit::SetPreviewMargins(const QRect& margin)
{
    try {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull()) {
            // Thrown inside the try block so that a missing default printer is shown by the same
            // handler as other failures.
            throw ETwError(QStringLiteral("Cannot access printer mode."));
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
        const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
        TTwRichText::SetPreviewMargins(printer.defaultPageSize(), dpiX, dpiY, margin);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const ETwError*>(&e);
        ShowErrorDetails(QStringLiteral("Can't set printer margins: ")
                             + (error ? error->Message() : QString::fromLocal8Bit(e.what())),
                         &e);
    }
}

bool TTwRichEdit::SaveWithMargins(const QString& fileName, bool clear)
{
    QString error;
    if (TTwRichText::SaveWithMargins(fileName, clear, &error)) {
        return true;
    }
    ShowErrorDetails(error);
    return false;
}

void TTwRichEdit::PrintTo(QPrinter& printer)
{
    // The rectangle carries four margins, not an area, hence setCoords: 100 hundredths on each
    // side make one inch.
    QRect margins = PreviewMargins();
    if (margins.isNull()) {
        margins.setCoords(DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin);
    }
    // The printing below overwrites these three, so they are kept for the screen.
    const QRect pageRect = PageRect();
    const int pageNumber = PageNumber();
    const TNewPageProc newPage = NewPageProcedure();
    SetPrinterMargins(printer, margins);
    SetPageNumber(1);
    SetNewPageProcedure(nullptr);
    {
        // The inner block destroys the painter, which finishes the print job, before the screen's
        // page state returns.
        QPainter painter(&printer);
        Print(painter);
    }
    SetPageRect(pageRect);
    SetPageNumber(pageNumber);
    SetNewPageProcedure(newPage);
}

void TTwRichEdit::ShowPrint()
{
    ShowPreview(reaPrint);
}

void TTwRichEdit::ShowPrintPreview()
{
    ShowPreview(reaPrintPreview);
}

void TTwRichEdit::ShowPreview(TTwRichEditAction action)
{
    QPrinter printer(QPrinter::HighResolution);
    if (action == reaPrint) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) {
            PrintTo(printer);
        }
    } else if (action == reaPrintPreview) {
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(QStringLiteral("Preview"));
        preview.resize(857, 692);
        // The preview can ask for its pages more than once, for instance after a change of page
        // layout. PrintTo starts each time from page 1 and restores the state, so repeated runs do
        // not affect each other.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintTo(*target); });
        preview.exec();
    }
}
