/*
 * Keeps one alignment set per printer and uses the current one to place overprint text and marks
 * on a page. GetOvpPrinters fills FAlignSets from the ini file, and LoadOvpPrinter copies one set
 * into the working fields that the drawing methods read. The way back also has two steps:
 * SaveOvpPrinter puts the working fields into the list, and PutOvpPrinters writes the list to the
 * file. A position is first turned from tracks or lines into hundredths of an inch, then shifted
 * and scaled into inches by PageX and PageY.
 */
#include "sheets/OverprintPrint.h"

#include <memory>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/Exceptions.h"
#include "foundation/PrintTypes.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"
#include "model/OverprintSheet.h"
#include "model/Printers.h"
#include "sheets/OvpAlignStore.h"
#include "sheets/OvpErr.h"

namespace
{
    const QString TestPageTitle = QStringLiteral("Printer Alignment Test");
    // The test page is measured in lines of this many to the inch.
    constexpr double TestPageLinesPerInch = 6;
    constexpr double TestPageTop = 1.0;
    constexpr int AcrossBoxShade = 15;
    constexpr int OMRMarkShade = 100;
} // namespace

TOverprintPrint::TOverprintPrint()
    : AlignIniFile(GetCommonAppDataCompanyDir() + QStringLiteral("tarnomr.ini"))
{}

const TStringList<TOvpTrayAlignSet>& TOverprintPrint::AlignSets() const
{
    return FAlignSets;
}

bool TOverprintPrint::GetOvpPrinters()
{
    // Whatever was changed in the list but not written by PutOvpPrinters is lost here, and
    // pointers to the old sets become invalid.
    FAlignSets.Clear();
    for (const auto& [printer, set] : TOvpAlignStore::Read(AlignIniFile)) {
        FAlignSets.AddObject(printer, std::make_unique<TOvpTrayAlignSet>(set));
    }
    return LoadOvpPrinter(SelectedPrinter());
}

bool TOverprintPrint::LoadOvpPrinter(const QString& printer)
{
    const int index = FAlignSets.IndexOf(printer);
    // For a printer without a set the working fields keep the values of the one loaded before.
    // CheckLoadAlignSet is the way to get a set made for a new printer.
    if (index < 0) {
        return false;
    }
    LoadAlignSet(*FAlignSets.Objects(index));
    // A negative across scale also gives false, although the fields have been loaded by then;
    // false therefore does not mean that nothing changed.
    return AcrossScale >= 0;
}

bool TOverprintPrint::CheckLoadAlignSet(const QString& printer)
{
    const bool existed = FAlignSets.IndexOf(printer) >= 0;
    if (!existed) {
        // The new set lives in memory only until PutOvpPrinters writes it. The result tells the
        // caller whether the printer was known before.
        FAlignSets.AddObject(printer, std::make_unique<TOvpTrayAlignSet>(printer));
    }
    LoadOvpPrinter(printer);
    return existed;
}

void TOverprintPrint::SaveOvpPrinter()
{
    if (PrinterName.isEmpty()) {
        return;
    }
    // The set is found by the working PrinterName, not by the printer selected now, so the values
    // go back to the printer they were loaded for.
    int index = FAlignSets.IndexOf(PrinterName);
    if (index < 0) {
        index = FAlignSets.AddObject(PrinterName, std::make_unique<TOvpTrayAlignSet>(PrinterName));
    }
    SaveAlignSet(*FAlignSets.Objects(index));
}

void TOverprintPrint::LoadAlignSet(const TOvpTrayAlignSet& set)
{
    PrinterName = set.Printer;
    TrayName = set.Tray;
    LeftOffset = set.Left;
    TopOffset = set.Top;
    AcrossScale = set.Across;
    DownScale = set.Down;
}

void TOverprintPrint::SaveAlignSet(TOvpTrayAlignSet& set) const
{
    set.Printer = PrinterName;
    set.Tray = TrayName;
    set.Left = LeftOffset;
    set.Top = TopOffset;
    set.Across = AcrossScale;
    set.Down = DownScale;
}

bool TOverprintPrint::PutOvpPrinters()
{
    // Plain pointers, since FAlignSets goes on owning the sets; the list must not change until
    // Write has returned.
    std::vector<const TOvpTrayAlignSet*> sets;
    for (int i = 0; i < FAlignSets.Count(); ++i) {
        sets.push_back(FAlignSets.Objects(i));
    }
    try {
        TOvpAlignStore::Write(AlignIniFile, sets);
        return true;
    } catch (const ETwError&) {
        PromptError(QStringLiteral(
            "Insufficient privileges to save new parameters\n\rPlease contact your system administator"));
        return false;
    }
}

QString TOverprintPrint::SelectedPrinter() const
{
    return Printers().CurrentPrinter();
}

void TOverprintPrint::SetSelectedPrinter(const QString& printer)
{
    Printers().SelectPrinter(printer);
    LoadOvpPrinter(printer);
}

const TOverprintSheet& TOverprintPrint::Sheet() const
{
    // The position methods reach the sheet through here, so a missing sheet ends in EOvpErr
    // instead of a null access.
    if (!OverprintSheet) {
        throw EOvpErr(QStringLiteral("Unsuccesful attempt to align overprinting"));
    }
    return *OverprintSheet;
}

double TOverprintPrint::TracksTo100ths(double trackNo) const
{
    const TOverprintSheet& sheet = Sheet();
    if (sheet.fTracksPI == 0) {
        throw EOvpErr(QStringLiteral("Tracks per inch is zero"));
    }
    // With primary track 10 at 700 hundredths and 5 tracks per inch, track 5 lies (10 - 5) * 100 /
    // 5 = 100 hundredths away: at 800 when fCTrackRight is set, otherwise at 600.
    const double distance = (sheet.fPrimaryTrack - trackNo) * 100 / sheet.fTracksPI;
    return sheet.fCTrackRight ? sheet.fPrimaryLeft + distance : sheet.fPrimaryLeft - distance;
}

double TOverprintPrint::LPitchTo100ths(double lineNo) const
{
    const TOverprintSheet& sheet = Sheet();
    if (sheet.fLPitchPI == 0) {
        throw EOvpErr(QStringLiteral("Line pitch per inch is zero"));
    }
    return (lineNo - sheet.fPrimaryLine) * 100 / sheet.fLPitchPI + sheet.fPrimaryTop;
}

TReportDocument TOverprintPrint::PrintTestPage()
{
    if (!ReportSystem || !OverprintSheet) {
        throw EOvpErr(QStringLiteral("Unsuccesful attempt to align overprinting"));
    }
    TReportSystem& system = *ReportSystem;
    // The report system is shared with other reports, so its title and handlers are put back
    // however this method ends, also when Execute throws. The handlers set below capture this
    // object and must not stay behind. The copy is declared before the guard because the guard
    // still reads it while leaving.
    const TReportSystem saved = system;
    const auto restore = qScopeGuard([&system, &saved] {
        system.Title = saved.Title;
        system.OnBeforePrint = saved.OnBeforePrint;
        system.OnPrint = saved.OnPrint;
        system.OnPrintHeader = saved.OnPrintHeader;
        system.OnPrintFooter = saved.OnPrintFooter;
    });
    system.Title = TestPageTitle;
    system.OnPrintHeader = nullptr;
    system.OnPrintFooter = nullptr;
    system.OnBeforePrint = [this](TReportCanvas& canvas) {
        // Any paper size other than A5 is printed as A4.
        canvas.SetPaper(PaperSizeInches(OverprintSheet->PaperSize() == psA5 ? twsA5 : twsA4));
        canvas.SetOrientation(roPortrait);
        canvas.SetMargins(0, 0, 0, 0);
        canvas.SetLinesPerInch(TestPageLinesPerInch);
    };
    system.OnPrint = [this](TReportCanvas& canvas) { DrawTestPage(canvas); };
    return system.Execute();
}

void TOverprintPrint::DrawTestPage(TReportCanvas& canvas)
{
    canvas.SetYPos(TestPageTop);
    // A handler replaces the whole built-in page, text and marks alike, and starts from the
    // vertical position just set.
    if (OnAlignOvp) {
        OnAlignOvp(canvas);
        return;
    }
    OverpAlignText(canvas);
    for (int mark = 1; mark <= 3; ++mark) {
        OverpAlignMark(canvas, mark);
    }
}

double TOverprintPrint::PageX(double across) const
{
    // A scale of 1000 leaves lengths unchanged. With an offset of 10, an across of 190 and a scale
    // of 1005, the result is 200 / 100 * 1.005 = 2.01 inches; the offset is scaled along with the
    // position.
    return (LeftOffset + across) / 100 * AcrossScale / 1000;
}

double TOverprintPrint::PageY(double down) const
{
    return (TopOffset + down) / 100 * DownScale / 1000;
}

double TOverprintPrint::AcrossPosition(double across) const
{
    // The argument is a track number when the sheet uses tracks and hundredths of an inch
    // otherwise. Callers pass the sheet's own unit and must not convert beforehand, or the value
    // would be converted twice.
    return Sheet().fUseTracks ? TracksTo100ths(across) : across;
}

double TOverprintPrint::DownPosition(double down) const
{
    return Sheet().fUseLPitch ? LPitchTo100ths(down) : down;
}

void TOverprintPrint::DrawRectangle(TReportCanvas& canvas,
                                    double across,
                                    double down,
                                    double width,
                                    double height,
                                    TCanvasPenStyle penStyle,
                                    int shadePercent)
{
    // The caller's pen and brush are kept and put back, so drawing a mark does not change how
    // later items look.
    const TCanvasPen pen = canvas.Pen();
    const TCanvasBrush brush = canvas.Brush();
    canvas.SetPen(TCanvasPen {qRgb(0, 0, 0), penStyle, 0});
    canvas.SetBrush(TCanvasBrush {ShadeColor(shadePercent), cbsSolid});
    // Both corners go through PageX and PageY, so the scale changes the size of the rectangle too,
    // while the offset only moves it.
    canvas.Rectangle(PageX(across), PageY(down), PageX(across + width), PageY(down + height));
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
}

void TOverprintPrint::OverpMark(TReportCanvas& canvas, double across, double down, int shadePercent)
{
    const TOverprintSheet& sheet = Sheet();
    const double x = AcrossPosition(across);
    const double y = DownPosition(down);
    // The given position is the centre of the mark. Dividing by 2.0 keeps the half unit of an odd
    // size: a width of 15 starts 7.5 to the left.
    DrawRectangle(canvas,
                  x - sheet.fOMRMarkWidth / 2.0,
                  y - sheet.fOMRMarkHeight / 2.0,
                  sheet.fOMRMarkWidth,
                  sheet.fOMRMarkHeight,
                  cpsSolid,
                  shadePercent);
}

void TOverprintPrint::OverpAcrossBox(TReportCanvas& canvas, double across, double down)
{
    OverpMark(canvas, across, down, AcrossBoxShade);
}

void TOverprintPrint::OverpOMRMark(TReportCanvas& canvas, double across, double down)
{
    OverpMark(canvas, across, down, OMRMarkShade);
}

void TOverprintPrint::OverpString(TReportCanvas& canvas,
                                  double across,
                                  double down,
                                  const QString& text,
                                  TPrintJustify justify)
{
    const double x = PageX(AcrossPosition(across));
    canvas.SetYPos(PageY(DownPosition(down)));
    switch (justify) {
    case pjLeft:
        canvas.PrintLeft(text, x);
        break;
    case pjRight:
        canvas.PrintRight(text, x);
        break;
    case pjBlock:
        // The block width is a length, so it is scaled but gets no offset: 200 at a scale of 1000
        // gives 2 inches. Without a width there is nothing to fit the text into, and it is centred
        // on x instead.
        if (PrintBlockWidth != 0) {
            canvas.PrintBlock(text, x, PrintBlockWidth / 100.0 * AcrossScale / 1000);
            break;
        }
        [[fallthrough]];
    case pjCenter:
        canvas.PrintCenter(text, x);
        break;
    }
}

void TOverprintPrint::OverpAlignText(TReportCanvas& canvas)
{
    const TOverprintSheet& sheet = Sheet();
    // A position of zero or below in either direction means that the sheet has no alignment text.
    if (sheet.fTextAcross <= 0 || sheet.fTextDown <= 0) {
        return;
    }
    canvas.SetPen(TCanvasPen());
    // Starting from the canvas font keeps the attributes other than name and size as they are.
    TCanvasFont font = canvas.Font();
    font.Name = sheet.fTextFont.Font.family();
    font.Size = sheet.fTextFont.Font.pointSizeF();
    canvas.SetFont(font);
    OverpString(canvas, sheet.fTextAcross, sheet.fTextDown, sheet.fOverpText, pjLeft);
}

void TOverprintPrint::OverpAlignMark(TReportCanvas& canvas, int markNo)
{
    const TOverprintSheet& sheet = Sheet();
    // These stay in the sheet's own units, tracks or lines where it uses them, because OverpMark
    // converts them later.
    const double primaryAcross = sheet.fUseTracks ? sheet.PrimaryAlignTrack() : sheet.fPrimaryLeft;
    const double primaryDown = sheet.fUseLPitch ? sheet.fPrimaryLine : sheet.fPrimaryTop;
    double across = 0;
    double down = 0;
    switch (markNo) {
    case 1:
        across = primaryAcross;
        down = primaryDown;
        break;
    case 2:
        // The second mark shares one coordinate with the primary position: fSecondaryPos moves it
        // across on the same line, or else down the page.
        if (sheet.fSecondaryAcross) {
            across = sheet.fSecondaryPos;
            down = primaryDown;
        } else {
            across = sheet.fUseTracks ? sheet.fPrimaryTrack : sheet.fPrimaryLeft;
            down = sheet.fSecondaryPos;
        }
        break;
    case 3:
        across = sheet.fTertiaryAcross;
        down = sheet.fTertiaryDown;
        break;
    // DrawTestPage asks for marks 1 to 3; any other number is a caller's error and throws before
    // anything is drawn.
    default:
        throw EOvpErr(QStringLiteral("Invalid parameter to OverpAlignMark"));
    }
    switch (sheet.fMarkStyle) {
    case msAcrossBox:
        OverpAcrossBox(canvas, across, down);
        break;
    case msLozenge:
        OverpOMRMark(canvas, across, down);
        break;
    case msNone:
        // Nothing is drawn, but the positions must still be placeable.
        AcrossPosition(across);
        // The results are dropped on purpose: the two calls matter for the EOvpErr they throw when
        // a unit the sheet uses has zero tracks or lines per inch.
        DownPosition(down);
        break;
    }
}
