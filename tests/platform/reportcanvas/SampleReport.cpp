/*
 * Builds the sample report that the PDF and rendering tests share. The handlers are set on a
 * TReportSystem and run inside Execute, which returns the recorded document. While the body
 * handler draws, it also notes where the table and the memo begin and how many lines the memo
 * takes, so the tests can find them in the finished pages.
 */
#include "SampleReport.h"

#include "platform/reportcanvas/MemoBuffer.h"
#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportSystem.h"

QString TSampleReport::MemoText()
{
    // The first paragraph is far wider than the four inches between MemoStart and MemoEnd, so it
    // wraps and gives justified lines.
    return QStringLiteral(
        "The candidate took a focused history, examined the abdomen in a logical order and explained the "
        "findings to the patient in plain words. Hand hygiene was performed before and after the "
        "examination.\nA second paragraph follows after a line break.");
}

TSampleReport TSampleReport::Build()
{
    TSampleReport sample;
    TReportSystem system;
    system.Title = QStringLiteral("Canvas Sample");
    system.OnBeforePrint = [](TReportCanvas& canvas) { canvas.SetMargins(0.25, 0.4, 0.25, 0.4); };
    system.OnPrintHeader = [](TReportCanvas& canvas) {
        canvas.SetFont(QStringLiteral("Arial"), 16);
        canvas.SetBold(true);
        canvas.PrintCenter(QStringLiteral("Sample page %1").arg(canvas.CurrentPage()), canvas.PageWidth() / 2);
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 12);
        canvas.SetBold(false);
    };
    system.OnPrintFooter = [](TReportCanvas& canvas) {
        canvas.SetFont(QStringLiteral("Arial"), 8);
        canvas.GotoFooter();
        canvas.PrintRight(QStringLiteral("Page %1").arg(canvas.CurrentPage()),
                          canvas.PageWidth() - canvas.RightMargin());
    };
    // The handler writes into sample by reference; this holds because it runs during Execute,
    // while sample is still alive in this function.
    system.OnPrint = [&sample](TReportCanvas& canvas) {
        canvas.SetLineHeight(RowHeight);
        canvas.NewLine();
        canvas.ClearTabs();
        // The first column has no bottom edge of its own: the top edge of the next row closes it,
        // so only the last row stays open.
        canvas.SetTab(Column1, pjLeft, Column2 - Column1, 0.05, bxLeft | bxRight | bxTop);
        canvas.SetTab(TReportCanvas::TabNext, pjCenter, Column3 - Column2, 0.05, bxAll);
        canvas.SetTab(TReportCanvas::TabNext, pjRight, TableRight - Column3, 0.05, bxAll, 15);
        sample.TableTop = canvas.LineTop();
        for (int row = 0; row < Rows; ++row) {
            canvas.SetTabShade(row % 2 ? 15 : 0);
            canvas.PrintTab(QStringLiteral("Row %1").arg(row));
            canvas.PrintTab(QStringLiteral("centred"));
            canvas.PrintTab(QString::number(row * 11));
            canvas.NewLine();
        }
        canvas.SetTabShade(0);

        canvas.SetPenStyle(cpsDot);
        canvas.Line(Column1, DottedY, 7.5, DottedY);
        canvas.SetPenStyle(cpsSolid);
        canvas.SetBrushColor(qRgb(0, 0, 0));
        // The ellipse is given by two corners: 6.5 and 5.5 with a radius of 0.2 give the box from
        // (6.3, 5.3) to (6.7, 5.7).
        canvas.Ellipse(CircleX - CircleRadius, CircleY - CircleRadius, CircleX + CircleRadius, CircleY + CircleRadius);
        canvas.SetBrushColor(qRgb(255, 255, 255));
        canvas.PrintRotated(QStringLiteral("Rotated title"), 0.35, 9.0, 90);

        TMemoBuffer memo;
        memo.SetText(MemoText());
        memo.PrintStart = MemoStart;
        memo.PrintEnd = MemoEnd;
        memo.Justify = pjBlock;
        canvas.GotoXY(MemoStart, 6.0);
        // Position and line count must be read before PrintMemo, which moves the canvas down and
        // uses up the memo's text.
        sample.MemoTop = canvas.LineTop();
        sample.MemoLines = canvas.MemoLines(memo);
        canvas.PrintMemo(memo);

        // A new orientation holds from the next page on, so it is set before NewPage and the first
        // page stays portrait.
        canvas.SetOrientation(roLandscape);
        canvas.NewPage();
        canvas.PrintLn(QStringLiteral("Landscape body"));
    };
    sample.Document = system.Execute();
    return sample;
}
