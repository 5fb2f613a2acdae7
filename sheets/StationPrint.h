#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "foundation/PrintTypes.h"
#include "model/ModelDefs.h"
#include "model/OverprintSheet.h"
#include "model/SheetRect.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpTrayAlignSet.h"

class IStnPageSink;
class IStnPrintJob;
class IStnTextPrinter;
class QFont;
class QPainter;
class TCandidate;
class TClientDef;
class TExamSettings;
class TGlobals;
class TOSCE;
class TOSCEStation;
class TSheetArea;
class TSheetDef;
class TTwRichText;
class TfrmOSCEStnPrint;

// The choices of the Print Exam dialog that change what one station prints.
struct TStationPrintChoices
{
    // "Print Station Header Sheets": a header sheet before a candidate's sheet, when the client definition has them.
    bool HeaderSheets = false;
    // "Print Associated Documents": the station's documents after its sheets.
    bool Documents = false;
    // "Print Scores on Sheets": each option's score in its box instead of its text.
    bool Scores = false;
};

// Print Exam's printing of station sheets, one station and person at a time: it sets the station sheet layout up
// for the station and installs the hooks that make a sheet what the reader expects on paper (the printer's
// alignment of every position, the identification row and the header areas of each page, the footers and the
// substitution codes of every text). It also prints the extra pages of a run: a station's header sheet, a
// candidate's cover page and the examiners' check list. The Print Exam dialog, the print run of the Stations
// window and the page preview drive it; it has no window of its own.
//
// Positions are in 1/100 inch from the paper's corner; they reach the canvas through the alignment set (ScaleRect)
// and the shared rich text's RectToPixels.
class TStationPrint final
{
public:
    // Lays out and prints with the shared rich text and for the session (its terms, options, user, client and audit
    // log); both outlive the object.
    TStationPrint(TTwRichText& richEdit, TGlobals& session);
    // The same, measuring and drawing every text (the layout's and the header areas') through the given printer of
    // texts, which works on richEdit.
    TStationPrint(TTwRichText& richEdit, TGlobals& session, std::unique_ptr<IStnTextPrinter> textPrinter);
    ~TStationPrint();
    TStationPrint(const TStationPrint&) = delete;
    TStationPrint& operator=(const TStationPrint&) = delete;

    // --- set by the caller (none owned) --------------------------------------------------------------------------
    TOSCE* OSCE() const;
    void SetOSCE(TOSCE* osce);
    QPainter* Canvas() const;
    void SetCanvas(QPainter* canvas);
    // The page preview that keeps finished pages when the canvas is its bitmap.
    void SetPageSink(IStnPageSink* sink);
    TOSCEStation* Station = nullptr;
    TClientDef* ClientDef = nullptr;
    TSheetDef* SheetDef = nullptr;
    // Whose data is merged; none for blank sheets, an emptied one for spare sheets.
    TCandidate* Candidate = nullptr;
    TTwPaperSize PaperSize = twsA4;
    TPersonType Person = ptCandidate;
    // The layout may not be edited (the preview); printing sets it for other reasons too.
    bool Locked = false;
    bool DrawRegionFrames = false;
    QColor ShadingColor = QColor(0xC0, 0xC0, 0xC0);
    // "Print Examiners' Check List", as taken when the dialog was confirmed.
    bool PrintCheckList = false;
    TStationPrintChoices Choices;
    // Draw the sheet definition's page image under the layout: on for the preview, off once the dialog was shown
    // and always off on paper.
    bool PrintImage() const;
    void SetPrintImage(bool value);
    TTwRichText& RichEdit() const;
    // The layout, set up for the station by the last PrintToCanvas.
    TfrmOSCEStnPrint& Engine() const;
    // Prints one associated document on the printer; raises ETwError naming the document when it cannot.
    std::function<void(const QString& fileName, const QString& printer)> PrintDocument;
    // Takes each printed sheet's audit entry (when auditing is on), for a run that writes its entries together;
    // without it each entry goes to the session's audit log as the sheet is printed.
    std::function<void(const QString& text)> SheetAudited;

    // --- the alignment ---------------------------------------------------------------------------------------------
    // The overprint engine with the alignment sets of every printer, and the form's overprint sheet.
    TOverprintPrint& Overprint();
    TOverprintSheet& OverprintSheet();
    // The alignment in use for the whole run: the default set until one is taken.
    TOvpTrayAlignSet& AlignSet();
    // Takes the printer's set from the engine (a default set made for a printer never aligned).
    void TakeAlignSet(const QString& printer);
    TSheetRect ScaleRect(const TSheetRect& rect) const;
    TSheetRect UnscaleRect(const TSheetRect& rect) const;
    QPoint UnscalePoint(const QPoint& point) const;
    // The overprint sheet filled from the sheet definition, as the alignment dialog and its test page need it.
    void FillOverprintSheet();

    // --- printing --------------------------------------------------------------------------------------------------
    // Begins a print job on the device titled with the examination's name: the canvas, the rich text's margins
    // from the sheet definition's page rectangle and its new-page hook are the job's until EndJob.
    void BeginJob(IStnPrintJob& job);
    void EndJob();
    // The current station for the current person (and candidate) on the canvas, its header sheet first when
    // chosen. Nothing without sheet definition, station and canvas.
    void PrintToCanvas();
    // One station's sheet in a run, or in a job of its own (singleDoc) on the given job.
    void PrintStation(bool singleDoc, IStnPrintJob* job = nullptr);
    // The station printed from the page preview: in a job of its own on the job's printer, with that printer's
    // alignment set (a default one for a printer never aligned). The canvas, the rich text's page state and the
    // alignment in use are put back afterwards, also after a failure.
    void PrintFromPreview(IStnPrintJob& job);
    // A candidate's cover page, then a new page. Nothing without examination, candidate and canvas.
    void PrintPackHeader();
    // The examiners' check list of the candidates (at least one), in a job of its own with singleDoc.
    void PrintExaminerCheckSheet(const QList<TCandidate*>& candidates,
                                 bool allSessions,
                                 bool singleDoc,
                                 IStnPrintJob* job = nullptr);
    // Ends the page and begins the next: through the layout, which also keeps preview pages.
    void NewPage();

    // --- the hooks -------------------------------------------------------------------------------------------------
    void PrintPageHeaderAreas(int pageNo);
    void PrintPageFooterAreas(bool isLast, int pageNo);
    void ReplaceSubstitutionCodes(TTwRichText& text);
    // The codes with their present values, in the order they are replaced (candidate codes only with a candidate).
    QList<std::pair<QString, QString>> SubstitutionCodes();
    // The lines of the substitution code list the preview shows (tab-separated).
    QStringList CodeLines();

    // Why the sheet definition cannot be printed (its identification row cannot be placed); none when it can.
    std::optional<QString> SheetProblem() const;

    // The texts of the current station's sheet for the current person that cannot be printed whole, each named
    // by its station, sheet, item and response or heading, with the text: the station laid out as it prints, at a
    // printer's resolution, without printing anything. The canvas and the rich text's page state are put back.
    QStringList TextsThatDoNotFit();
    // The texts the layout last found not to fit, named as above.
    QStringList DescribeUnfitTexts() const;
    // The labels of one response, or headings of one row, that the layout last found to print alike, named as
    // above with what they print: ..., Response 1: "A..." and "B..." both print "Perfor- med".
    QStringList DescribeAlikeTexts() const;

private:
    class TSpecialsLoan;

    // Where on the current station's sheet a label or heading stands, counted as the layout counts them:
    // "Station 3 - Title, Examiners' Sheet, Question 2, Response 1".
    QString DescribePlace(bool heading, int item, int response) const;

    // The tracks and mark size of the sheet definition's overprint record, by which the identification row is placed.
    void CopyTrackGeometry();
    void PrepareEngine();
    QString MarksText();
    // The page's identification row through the alignment, page number 0 carrying no page bits.
    void PrintIdentificationRow(int pageNo);
    // Prints a text already in the work rich text into the sheet rectangle (through the alignment when aligned),
    // without new pages; answers the rectangle left below the text, in sheet units.
    TSheetRect PrintText(const TTwRichText& text, const TSheetRect& rect, bool aligned);
    void DrawAreaFrame(const TSheetArea& area);
    // A new page between the extra pages and the sheet: through the rich text's new-page hook (the job's while one
    // runs), else the device's own, else the preview's.
    void BreakPage();
    const TExamSettings& Terms() const;

    // The extra pages.
    void PrintStationHeaderSheet();
    void PrintLogo(const QString& fileName);
    void PrintHeaderSheetRow(const QString& label, const QString& value, TSheetArea*& area);
    void PrintCheckSheetHeader(const TCandidate& first, bool allSessions, TSheetArea*& area);
    void ShadeResponseArea(const QRect& rect);
    bool ShadesStrips() const;
    void PrintCheckListRow(const QStringList& cells, const QFont& font, const TSheetArea& area, bool tickBox);
    TSheetArea* AreaBelow(const TSheetRect& rest, const char* what) const;
    int PenWidth() const;
    void PrintDocuments();

    TTwRichText& FRichEdit;
    TGlobals& FSession;
    std::unique_ptr<TfrmOSCEStnPrint> FEngine;
    TOverprintSheet FOverprintSheet;
    TOverprintPrint FOverprint;
    TOvpTrayAlignSet FAlignSet;
    TOSCE* FOSCE = nullptr;
    QPainter* FCanvas = nullptr;
    IStnPageSink* FPageSink = nullptr;
    IStnPrintJob* FJob = nullptr;
    // The printer of the last job, on which associated documents are printed.
    QString FJobPrinter;
    bool FPrintImage = true;
};
