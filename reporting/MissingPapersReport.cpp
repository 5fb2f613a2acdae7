/*
 * Prints a grid with a row per candidate and a column per printed sheet, showing either what is
 * missing or faulty or how many copies were read. DoExecute collects the user's choices, the
 * candidates and the sheet list, then hands over to PrintReport; Print sorts, measures and walks
 * the candidates sheet by sheet. SheetCell decides each cell's text, and a row is begun only at a
 * candidate's first non-empty cell. The column widths and left edge are shared members, so
 * MeasureColumns has to run before PrintHeadings, whose last tab stops also carry the rows below
 * it.
 */
#include "reporting/MissingPapersReport.h"

#include <algorithm>

#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/reportcanvas/ReportCanvas.h"
#include "data/DatasetRoutines.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/SheetReadIndex.h"

namespace
{
    // Added to each measured text width, so that a column is slightly wider than the text it was
    // sized by.
    constexpr double MeasureMargin = 0.05;
    constexpr double MissingNameWidth = 3.0;
    constexpr double DefaultCellWidth = 0.3;
    constexpr int Shade = 15;
    // A candidate's row is not begun with fewer lines left on the page.
    constexpr int MinLinesLeft = 4;

    // These four functions fill TCandColumn::Value. The number is printed as stored, while the
    // other three go through PrintedPersonText.
    QString CandNo(const TReportCand& candidate)
    {
        return candidate.fCand->fCandNo;
    }

    QString CandName(const TReportCand& candidate)
    {
        return PrintedPersonText(candidate.fCand->fCandName);
    }

    QString Circuit(const TReportCand& candidate)
    {
        return PrintedPersonText(candidate.fCand->fCircuit);
    }

    QString Session(const TReportCand& candidate)
    {
        return PrintedPersonText(candidate.fCand->fSession);
    }

    // Only the number and name orders pass through; any other choice becomes cstNone.
    TCandSortType OrderOf(TCandSortType order)
    {
        return order == cstNumber || order == cstName ? order : cstNone;
    }
} // namespace

// For example, 10 sheets in 6 inches keep 0.3 each, and 40 sheets would need 12, so each gets 6 /
// 40 = 0.15. Two sheets would take only 0.6 together and are widened to 0.5 each.
double TMissingPapersReport::SheetCellWidth(int sheets, double freeWidth)
{
    if (sheets <= 0) {
        return DefaultCellWidth;
    }
    double width = DefaultCellWidth;
    if (sheets * DefaultCellWidth > freeWidth) {
        width = freeWidth / sheets;
    }
    // This test comes last so that it also catches a free width that is tiny or negative because
    // the candidate columns used up the page: the cells still come out positive, though the table
    // may then be wider than the page.
    if (sheets * width < 1.0) {
        width = 1.0 / sheets;
    }
    return width;
}

void TMissingPapersReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    // Set after the base class has done its own preparation, so that landscape is what stands.
    canvas.SetOrientation(roLandscape);
}

void TMissingPapersReport::DoExecute()
{
    fTitle = QStringLiteral("Missing Papers Report");
    fChosenStation = -1;
    // Runs on every way out, including the early returns below. The candidate list therefore lives
    // only as long as this call, and printing has to finish inside it.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    if (!LoadStationList() || fOSCE == nullptr) {
        return;
    }
    if (!ChooseReportStation(*fOSCE,
                             fLocalStationList,
                             QStringLiteral("Print ") + fTitle,
                             QStringLiteral("TMissingPapersReport"),
                             fChosenStation,
                             false)) {
        return;
    }
    TMissingPapersChoice choice;
    if (!ReportInteraction().SelectMissingPapers(choice)) {
        return;
    }
    // The two flags are always opposites, set from the one choice. The title changes only here, so
    // the station picker above is shown with the missing papers title in both forms.
    fPaperCount = choice.PaperCount;
    fMissingPapers = !choice.PaperCount;
    if (fPaperCount) {
        fTitle = QStringLiteral("Count of Papers Read");
    }
    SetSortOrder(OrderOf(choice.Order));
    if (!LoadCandidateList(fCandList, false) || !BuildSheetList()) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

bool TMissingPapersReport::Listed(const TReportCand& candidate) const
{
    // A written examination sits in sessions and circuits: a candidate without both did not sit it.
    return fOSCE->fStyle != osWritten || (!candidate.fCand->fSession.isEmpty() && !candidate.fCand->fCircuit.isEmpty());
}

// Sets the columns, the cell width and the left edge for one printing. The font is set first
// because the widths depend on it, and it is the same 12 point bold that PrintHeadings uses.
void TMissingPapersReport::MeasureColumns(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    const auto measured = [&canvas](const QString& text) { return canvas.TextWidth(text) + MeasureMargin; };
    fColumns.clear();
    // Only the first candidate's number is measured, and the wider of it and its label is taken.
    // With no candidates the label alone decides.
    const TReportCand* first = fCandList->Count() > 0 ? fCandList->Items().front() : nullptr;
    const double numberWidth =
        std::max(first != nullptr ? measured(first->fCand->fCandNo) : 0.0, measured(labels.CandLabel));
    fColumns.append({labels.CandLabel, QStringLiteral("No."), numberWidth, CandNo});
    // A column any candidate uses: one person's unused field hides it from nobody else.
    const auto used = [this](QString TCandidate::*field) {
        return std::any_of(fCandList->Items().cbegin(), fCandList->Items().cend(), [field](const TReportCand* c) {
            return (*c->fCand).*field != CandidateNotUsed;
        });
    };
    if (used(&TCandidate::fCandName)) {
        fColumns.append({QString(), labels.CandLabel + QStringLiteral(" Name"), MissingNameWidth, CandName});
    }
    if (used(&TCandidate::fCircuit)) {
        fColumns.append({QString(), labels.CircuitLabel, measured(labels.CircuitLabel), Circuit});
    }
    if (used(&TCandidate::fSession)) {
        fColumns.append({QString(), labels.SessionLabel, measured(labels.SessionLabel), Session});
    }
    fLabelWidth = measured(labels.StationLabel);
    double fixed = fLabelWidth;
    for (const TCandColumn& column : fColumns) {
        fixed += column.Width;
    }
    const int sheets = static_cast<int>(fSheetList.size());
    const double printable = canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin();
    fCellWidth = SheetCellWidth(sheets, printable - fixed);
    const double tableWidth = fixed + sheets * fCellWidth;
    // A table wider than the printable width makes the difference negative; the left margin is
    // then the lower bound.
    fLeft = std::max(canvas.LeftMargin(), (printable - tableWidth) / 2);
}

// Clears all tab stops before setting those of the candidate columns, so callers add the station
// label and sheet stops afterwards. The name column is recognised by its Value function.
void TMissingPapersReport::SetCandTabs(TReportCanvas& canvas, TBoxLines boxLines, bool nameLeft)
{
    canvas.ClearTabs();
    double x = fLeft;
    for (qsizetype c = 0; c < fColumns.size(); ++c) {
        const bool left = nameLeft && fColumns[c].Value == CandName;
        canvas.SetTab(x, left ? pjLeft : pjCenter, fColumns[c].Width, 0.01, boxLines);
        x += fColumns[c].Width;
    }
}

// Leaves behind the tab stops of row 3, one for each candidate column, the label column and each
// sheet, and StartRow and Print fill these for the candidates' rows. Changing that row's stops
// changes the body of the table too.
void TMissingPapersReport::PrintHeadings(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    // Resetting the shade also restarts the banding: StartRow switches it before printing, so the
    // first row under any heading is shaded.
    canvas.SetTabShade(0);
    canvas.SetPen(TCanvasPen {});
    canvas.ClearTabs();
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    if (fMissingPapers) {
        canvas.PrintRight(QStringLiteral("'E' indicates the sheet has errors and 'X' indicates a missing sheet."),
                          canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin() - fLeft);
    }
    canvas.NewLine();

    const int sheets = static_cast<int>(fSheetList.size());
    double labelLeft = fLeft;
    for (const TCandColumn& column : fColumns) {
        labelLeft += column.Width;
    }
    // Row 1: the stations' heading over the label column and every sheet.
    SetCandTabs(canvas, bxLeft | bxRight | bxTop, false);
    canvas.SetTab(labelLeft, pjCenter, fLabelWidth + sheets * fCellWidth, 0.01, bxLeft | bxRight | bxTop);
    for (qsizetype c = 0; c < fColumns.size(); ++c) {
        canvas.PrintTab();
    }
    canvas.PrintTab(QStringLiteral("Assessed ") + labels.StationLabel + QStringLiteral("s"));
    canvas.NewLine();

    // Row 2: the station of each sheet; row 3: its page.
    for (const int row : {2, 3}) {
        SetCandTabs(canvas, row == 2 ? bxLeft | bxRight : bxLeft | bxRight | bxBottom, true);
        canvas.SetTab(labelLeft, pjRight, fLabelWidth, 0.02, bxAll);
        for (int k = 0; k < sheets; ++k) {
            canvas.SetTab(TReportCanvas::TabNext, pjCenter, fCellWidth, 0, bxAll);
        }
        canvas.SetBold(true);
        for (const TCandColumn& column : fColumns) {
            canvas.PrintTab(row == 2 ? column.Heading2 : column.Heading3);
        }
        canvas.PrintTab(row == 2 ? labels.StationLabel : QStringLiteral("Sheet"));
        canvas.SetBold(false);
        for (const TReportSheet& sheet : fSheetList) {
            canvas.PrintTab(QString::number(row == 2 ? sheet.Station : sheet.Sheet));
        }
        canvas.SetBold(true);
        canvas.NewLine();
    }
}

// Prints the headings before the first row of the table and again after a page break, then the
// candidate's own columns. A report without rows thus gets no headings.
void TMissingPapersReport::StartRow(TReportCanvas& canvas, const TReportCand& candidate)
{
    if (!fAnyCell) {
        PrintHeadings(canvas);
        fAnyCell = true;
    } else if (canvas.LinesLeft() < MinLinesLeft) {
        canvas.NewPage();
        PrintHeadings(canvas);
    }
    canvas.SetTabShade(canvas.TabShade() == 0 ? Shade : 0);
    canvas.SetBold(false);
    for (const TCandColumn& column : fColumns) {
        canvas.PrintTab(column.Value(candidate));
    }
    // Steps over the station label column, which has no text in the rows, so that the next tab is
    // the first sheet's cell.
    canvas.PrintTab();
}

// True when the next sheet carries on the item this one ends with. If sheet k ends at question 5
// and the next sheet of the same station and person type starts at question 5 with FirstResponse
// 3, the item is split; with FirstResponse 0 it is not. The last sheet has no successor and gives
// false.
bool TMissingPapersReport::EndsInsideItem(int k) const
{
    const TReportSheet& sheet = fSheetList[static_cast<std::size_t>(k)];
    if (static_cast<std::size_t>(k) + 1 >= fSheetList.size()) {
        return false;
    }
    const TReportSheet& next = fSheetList[static_cast<std::size_t>(k) + 1];
    return next.Station == sheet.Station && next.PersonType == sheet.PersonType
           && next.FirstQuestion == sheet.LastQuestion && next.FirstResponse > 0;
}

// The count form always returns a number, "0" included, so with at least one sheet every listed
// candidate gets a row. In the missing form a sheet read without errors gives an empty text, and a
// candidate with only such sheets is left out.
QString TMissingPapersReport::SheetCell(const TSheetReadIndex& index, int candRef, int k) const
{
    const TReportSheet& sheet = fSheetList[static_cast<std::size_t>(k)];
    if (fPaperCount) {
        return QString::number(index.ExaminerCount(candRef, sheet));
    }
    if (!index.Found(candRef, sheet)) {
        return QStringLiteral("X");
    }
    return index.HasErrors(candRef, sheet, EndsInsideItem(k)) ? QStringLiteral("E") : QString();
}

void TMissingPapersReport::Print(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    // The people table need not hold its rows by reference: the reference order is sorted for too.
    fCandList->fSortType = fSortOrder;
    // Sorted before MeasureColumns, which takes the first candidate's number as its sample.
    fCandList->Sort();
    TSheetReadIndex index;
    // The false argument keeps Qt from opening the connection if it is closed.
    QSqlDatabase db = QSqlDatabase::database(MainConnectionName(), false);
    index.Load(db, fOSCE->fExamNo);

    if (!fMissingSheetList.empty()) {
        canvas.NewLine();
        canvas.ClearTabs();
        canvas.SetTab(0.5, pjLeft, 0.8 * canvas.PageWidth());
        for (const TReportSheet& missing : fMissingSheetList) {
            canvas.PrintTab(QStringLiteral("%1 %2 has not been printed. Missing paper information is not available.")
                                .arg(labels.StationLabel)
                                .arg(missing.Station));
            canvas.NewLine();
        }
        canvas.NewLine();
    }

    MeasureColumns(canvas);
    fAnyCell = false;
    const int sheets = static_cast<int>(fSheetList.size());
    for (TReportCand* candidate : fCandList->Items()) {
        if (!Listed(*candidate)) {
            continue;
        }
        const int candRef = candidate->fCand->fCandRef;
        bool started = false;
        // Counts the cells already filled in this row. If the first text is at k = 3, the loop
        // below prints blanks for 0, 1 and 2, then the text, and sets the count to 4; with 6
        // sheets and nothing further, two blanks complete the row.
        int printed = 0;
        for (int k = 0; k < sheets; ++k) {
            const QString cell = SheetCell(index, candRef, k);
            if (cell.isEmpty()) {
                continue;
            }
            if (!started) {
                StartRow(canvas, *candidate);
                started = true;
            }
            for (; printed < k; ++printed) {
                canvas.PrintTab(QStringLiteral(" "));
            }
            canvas.PrintTab(cell);
            printed = k + 1;
        }
        if (started) {
            for (; printed < sheets; ++printed) {
                canvas.PrintTab(QStringLiteral(" "));
            }
            canvas.NewLine();
        }
    }
    // Still false when no candidate had a cell to show, so this line takes the place of the whole
    // table.
    if (!fAnyCell) {
        canvas.SetFont(DefaultReportFont, 16);
        canvas.SetBold(true);
        canvas.PrintCenter(QStringLiteral("- No Missing Papers -"), canvas.PageWidth() / 2);
        canvas.NewLine();
    }
}
