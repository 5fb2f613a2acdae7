#pragma once

#include <functional>

#include <QString>

#include "platform/reportcanvas/ReportTypes.h"
#include "foundation/StringList.h"
#include "sheets/OvpTrayAlignSet.h"

class TOverprintSheet;
class TReportCanvas;
class TReportDocument;
class TReportSystem;

// The overprint engine: the alignment sets of all printers, the alignment in use, and the geometry that turns
// reader tracks into positions on the paper. One lives with the Print Exam dialog.
class TOverprintPrint final
{
public:
    TOverprintPrint();
    TOverprintPrint(const TOverprintPrint&) = delete;
    TOverprintPrint& operator=(const TOverprintPrint&) = delete;

    // One set per known printer, keyed by printer name (found without regard to case).
    const TStringList<TOvpTrayAlignSet>& AlignSets() const;

    // Reads the store again: one set per alignment section; then loads the selected printer's set.
    bool GetOvpPrinters();
    // Copies the printer's set into the alignment in use; false when it has none, or when its across scale is
    // negative (loaded all the same).
    bool LoadOvpPrinter(const QString& printer);
    // As LoadOvpPrinter, a default set being added first for a printer without one; true when it had one.
    bool CheckLoadAlignSet(const QString& printer);
    // Copies the alignment in use into the set of PrinterName (added when missing); nothing without a printer.
    void SaveOvpPrinter();
    void LoadAlignSet(const TOvpTrayAlignSet& set);
    void SaveAlignSet(TOvpTrayAlignSet& set) const;
    // Writes every set that is not default into the store. A failure shows "Insufficient privileges to save new
    // parameters" through the model's prompt, returns false and leaves the file as it was.
    bool PutOvpPrinters();

    // The current printer; setting selects an installed printer of that name and loads its set.
    QString SelectedPrinter() const;
    void SetSelectedPrinter(const QString& printer);

    // The across position (1/100 inch) of a reader track, and the down position of a line, by the overprint sheet.
    // Raise EOvpErr when the sheet has no tracks (lines) per inch to place them with.
    double TracksTo100ths(double trackNo) const;
    double LPitchTo100ths(double lineNo) const;

    // Prints the alignment test page "Printer Alignment Test" through the report system: full page, A5 for an A5
    // overprint sheet, else A4. Raises EOvpErr "Unsuccesful attempt to align overprinting" without a report
    // system or overprint sheet.
    TReportDocument PrintTestPage();
    // The test page's drawing: the sheet's text and its three alignment marks, or OnAlignOvp in their place.
    void DrawTestPage(TReportCanvas& canvas);
    void OverpAlignText(TReportCanvas& canvas);
    // Mark 1 (primary), 2 (secondary) or 3 (tertiary); any other number raises EOvpErr.
    void OverpAlignMark(TReportCanvas& canvas, int markNo);

    // The store: the shared OMR settings file.
    QString AlignIniFile;
    // The alignment in use.
    int LeftOffset = 0;
    int TopOffset = 0;
    int AcrossScale = 1000;
    int DownScale = 1000;
    // The printer (and tray) whose set is loaded.
    QString PrinterName;
    QString TrayName;
    // The report system that prints the test page and the form's geometry (neither owned).
    TReportSystem* ReportSystem = nullptr;
    TOverprintSheet* OverprintSheet = nullptr;
    // The width (1/100 inch) of block-justified test text; 0 centres it instead.
    int PrintBlockWidth = 0;
    // Draws the test page in place of the built-in drawing.
    std::function<void(TReportCanvas&)> OnAlignOvp;

private:
    const TOverprintSheet& Sheet() const;
    // A position in 1/100 inch of the sheet to inches on the page, by the alignment in use.
    double PageX(double across) const;
    double PageY(double down) const;
    // Track and line numbers to positions, as the sheet counts them.
    double AcrossPosition(double across) const;
    double DownPosition(double down) const;
    void DrawRectangle(TReportCanvas& canvas,
                       double across,
                       double down,
                       double width,
                       double height,
                       TCanvasPenStyle penStyle,
                       int shadePercent);
    // A mark of the sheet's mark size centred on the position: light grey for an across box, black for an OMR
    // mark.
    void OverpMark(TReportCanvas& canvas, double across, double down, int shadePercent);
    void OverpAcrossBox(TReportCanvas& canvas, double across, double down);
    void OverpOMRMark(TReportCanvas& canvas, double across, double down);
    void OverpString(TReportCanvas& canvas, double across, double down, const QString& text, TPrintJustify justify);

    TStringList<TOvpTrayAlignSet> FAlignSets;
};
