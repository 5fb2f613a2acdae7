#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetRect.h"
#include "sheets/StationPrint.h"
#include "tests/support/TestEnvironment.h"

// An examination with one station ready for Print Exam, on a small reader form (1/100 inch):
// - a header area across the top (20..45) printing the station's title and "&CandNo",
// - a non-question area named "End" (45..60) that must never print in the header,
// - one special area (response number 101) at 140..180,
// - ten question areas of 40 from 200 to 600, text 60..580, answer strip 600..800,
// - footers "Page No" ("Page &PageNo"), "PTO" and "End" ("End of sheet") at the bottom,
// - the identification row on line 1140: track 1 at 7.6 inches, five tracks per inch growing leftwards.
// The client definition serves as the sheet definition too; the session object lives in a temporary home.
struct TStationPrintFixture
{
    static constexpr int OmrPos = 1140;
    static constexpr int DocCode = 5;

    TStationPrintFixture();
    ~TStationPrintFixture();

    TClientDef& Client();
    // Items of real rich text, enough of them to take two pages of the form at three.
    void AddItems(TPersonType person, int items);
    // A candidate with a reference and two extra fields.
    TCandidate& MakeCandidate(const QString& number, const QString& name, int ref);
    void AddArea(TAreaKind kind,
                 bool question,
                 const QString& name,
                 const TSheetRect& rect,
                 const QByteArray& text,
                 TSheetRect respRect = {});

    TestSupport::TTempHome Home;
    std::unique_ptr<TGlobals> Session;
    TOSCE Exam {Session.get()};
    std::unique_ptr<TOSCEStation> Station;
    QList<std::shared_ptr<TCandidate>> Candidates;
    TTwRichText RichEdit;
    std::unique_ptr<TStationPrint> Printer;
};

// A line of rich text in Arial 10 (plain text when empty).
QByteArray Rtf(const QString& text);

// The PDF's pages rendered at 100 dots per inch (one pixel per 1/100 inch), and its text page by page; empty when
// poppler's tools are missing.
QList<QImage> RenderPdf(const QString& pdf);
QStringList PdfPageTexts(const QString& pdf);

// A word of a PDF page with its box in 1/100 inch from the page's top left corner.
struct TPdfWord
{
    QRectF Box;
    QString Text;
};

// The words of one page (from 1) as pdftotext finds them; empty when poppler's tools are missing.
QList<TPdfWord> PdfPageWords(const QString& pdf, int page);
// The words whose centres lie in the rectangle, in the page's reading order, joined by blanks.
QString PdfTextIn(const QList<TPdfWord>& words, const TSheetRect& rect);
