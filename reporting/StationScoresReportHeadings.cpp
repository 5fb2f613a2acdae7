/*
 * Prints the headings of a column page and, in doing so, sets up the tabs for the rows below. Each
 * heading row first sets its tabs from left to right and then prints one text per tab in the same
 * order. PrintCandidate sets no tabs of its own, so those of the last heading row stay in force
 * for the candidates. The positions come from the layout and the measured columns, which must be
 * ready beforehand.
 */
#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ExamSettings.h"
#include "model/Globals.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresPage.h"
#include "reporting/StationScoresReport.h"

// The three heading rows of a column page of the station scores report.

using namespace StationScoresPage;

void TStationScoresReport::PrintHeadings(TReportCanvas& canvas, int page, bool empty)
{
    const TExamSettings& labels = fSession.ExamSettings();
    const std::vector<int> stations = StationsOn(page);
    const bool last = IsLastPage(page);
    const int cells = CellsPerStation();
    const double stationWidth = fLayout.CellWidth * cells;
    canvas.SetPen(TCanvasPen {});
    canvas.SetFont(Font, 12);
    canvas.NewLine();
    canvas.SetBold(true);
    canvas.SetTabShade(0);

    // Sets the candidate columns from the left edge and returns where the stations start. With
    // empty set, the columns keep their width but lose their boxes and texts, so the stations stay
    // in the same place.
    const auto candidateTabs = [&](TBoxLines boxes, bool leftName) {
        canvas.ClearTabs();
        double x = fLeft;
        for (const TCandColumn& column : fColumns) {
            // The name column is recognised by its heading, which must be built exactly as in
            // MeasureColumns. It is left aligned in row 2, and in the candidate rows when that is
            // the last heading row.
            const bool name = leftName && column.Heading2 == labels.CandLabel + QStringLiteral(" Name");
            canvas.SetTab(x, name ? pjLeft : pjCenter, column.Width, CellMargin, empty ? bxNone : boxes);
            x += column.Width;
        }
        return x;
    };
    // Adds no tabs before the last column page; the printing of the total texts is bound to the
    // same condition.
    const auto totalTabs = [&](double x, TBoxLines boxes) {
        if (!last) {
            return;
        }
        for (const double width : TotalWidths()) {
            canvas.SetTab(x, pjCenter, width, CellMargin, boxes);
            x += width;
        }
    };

    // Row 1: the candidate label, the span over the stations, the first words of the totals.
    double x = candidateTabs(OpenBottom, false);
    // One wide tab covers the page's stations: 14 stations of 0.4375 inch give 6.125 inches. A
    // page without stations gets neither the tab nor its text.
    const double span = stationWidth * static_cast<double>(stations.size());
    if (StationCellsShown() && span > 0) {
        canvas.SetTab(x, pjCenter, span, CellMargin, OpenBottom);
    }
    totalTabs(x + span, OpenBottom);
    for (const TCandColumn& column : fColumns) {
        canvas.PrintTab(empty ? QString() : column.Heading1);
    }
    if (StationCellsShown() && span > 0) {
        canvas.PrintTab(QStringLiteral("Assessed ") + labels.StationLabel + QStringLiteral("s"));
    }
    if (last) {
        for (const QString& text : TotalHeadings(1)) {
            canvas.PrintTab(text);
        }
    }
    canvas.NewLine();

    // Row 2: the column names, the station numbers, the second words of the totals.
    x = candidateTabs(OpenTop, true);
    if (StationCellsShown()) {
        for (const int index : stations) {
            const TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
            // The station number spans all cells of its station, so a style with four cells has
            // one number above four captions.
            canvas.SetTab(x, pjCenter, stationWidth, 0, bxAll, IsMarked(station) ? Shade : -1);
            x += stationWidth;
        }
    }
    totalTabs(x, OpenTop);
    for (const TCandColumn& column : fColumns) {
        canvas.PrintTab(empty ? QString() : column.Heading2);
    }
    if (StationCellsShown()) {
        for (const int index : stations) {
            canvas.PrintTab(QString::number(fStationList[static_cast<std::size_t>(index)]->fStationNo));
        }
    }
    if (last) {
        for (const QString& text : TotalHeadings(2)) {
            canvas.PrintTab(text);
        }
    }
    canvas.NewLine();

    // Row 3: the four cells of each station.
    if (cells == 4) {
        x = candidateTabs(OpenTop, false);
        for (const int index : stations) {
            const TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
            for (int cell = 0; cell < cells; ++cell) {
                canvas.SetTab(x, pjCenter, fLayout.CellWidth, CellMargin, OpenTop, IsMarked(station) ? Shade : -1);
                x += fLayout.CellWidth;
            }
        }
        // Empty tabs step over the candidate columns, so that the first caption lands on the first
        // station.
        for (std::size_t column = 0; column < static_cast<std::size_t>(fColumns.size()); ++column) {
            canvas.PrintTab();
        }
        // Below half an inch the short captions are used. With 7 inches, 2 stations get 3 slots
        // and cells of 7 / 12 = 0.58 inch, so full words; 3 stations get 4 slots and 0.44 inch, so
        // abbreviations.
        const bool wide = fLayout.CellWidth >= 0.5;
        const QStringList captions =
            fReportStyle == rsExaminer
                ? (wide ? QStringList {labels.ExaminerLabel,
                                       labels.RolePlayerLabel,
                                       QStringLiteral("Overall"),
                                       QStringLiteral("Grade")}
                        : QStringList {QStringLiteral("Ex"),
                                       QStringLiteral("RP"),
                                       QStringLiteral("Ov"),
                                       QStringLiteral("Gr")})
                : (wide ? QStringList {QStringLiteral("Score"),
                                       QStringLiteral("Pass/Fail"),
                                       QStringLiteral("Pass Mark"),
                                       QStringLiteral("Grade")}
                        : QStringList {
                            QStringLiteral("Sc"), QStringLiteral("PF"), QStringLiteral("PM"), QStringLiteral("Gr")});
        canvas.SetFont(Font, 10);
        canvas.SetBold(true);
        // The captions repeat for each station and have to follow the order in which
        // PrintStationCells prints its four values.
        for (std::size_t station = 0; station < stations.size(); ++station) {
            for (const QString& caption : captions) {
                canvas.PrintTab(caption);
            }
        }
        canvas.SetFont(Font, 12);
        canvas.NewLine();
    }
    canvas.SetBold(false);
}
