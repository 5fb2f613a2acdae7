/*
 * Prints the examination's stations as a ten-column table with a closing total line. DoExecute
 * loads the stations into fLocalStationList and starts PrintReport; BeforePrint turns the page to
 * landscape, and Print writes the rows from that list. PrintHeading sets the tabs that the rows
 * depend on, so it runs before the first row and again after each page break. Figures appear just
 * for written, interactive and role play stations, and the totals add up those same rows.
 */
#include "reporting/StationListReport.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationScoreFigures.h"

namespace
{
    constexpr double StationListCellMargin = 0.05;
    // Shade of every second row; the rows between have shade 0.
    constexpr int RowShade = 15;
    // A station line is not begun with fewer lines left on the page.
    constexpr int MinLinesLeft = 5;

    struct TColumn
    {
        double Width;
        TPrintJustify Justify;
    };

    // One entry for each cell of a row, in printing order. PrintHeading turns the widths into
    // running tab positions: the first column starts at ReportTableLeft, the second 0.6 further,
    // the third 1.75 further. A column added here also needs an entry in both heading lists, a
    // cell in both branches of the station row and one in the total line.
    constexpr TColumn Columns[] = {
        {0.6, pjRight},
        {1.15, pjLeft},
        {3.4, pjLeft},
        {1.2, pjLeft},
        {1.0, pjRight},
        {1.0, pjRight},
        {0.6, pjRight},
        {0.6, pjRight},
        {0.6, pjRight},
        {0.6, pjRight},
    };

    // Decides whether a station row gets figures or blank cells, and so whether it counts towards
    // the totals.
    bool IsScored(TOSCEStnStyle style)
    {
        return style == ossWritten || style == ossInteractive || style == ossRolePlay;
    }

    // The questions with at least one normal response, and those responses, over the persons whose sheets the
    // client definition scores.
    struct TScoredCounts
    {
        int Questions = 0;
        int Responses = 0;
    };

    // Without a client definition both counts stay 0. Items without responses are passed over:
    // three items with 4, 0 and 2 responses give 2 questions and 6 responses.
    TScoredCounts ScoredCounts(const TOSCEStation& station, const TClientDef* client)
    {
        TScoredCounts counts;
        for (const TPersonType person : {ptCandidate, ptExaminer, ptRolePlayer}) {
            if (client == nullptr || !client->SupportsScoring(person)) {
                continue;
            }
            for (const auto& item : station.fItems[static_cast<std::size_t>(person)]) {
                const int responses = item->ResponseCount();
                if (responses > 0) {
                    ++counts.Questions;
                    counts.Responses += responses;
                }
            }
        }
        return counts;
    }
} // namespace

// A style outside the six named ones gets the default text, so the Style cell is filled for every
// station.
QString TStationListReport::StyleName(TOSCEStnStyle style)
{
    switch (style) {
    case ossHeader:
        return QStringLiteral("Header");
    case ossPrep:
        return QStringLiteral("Preparatory");
    case ossWritten:
        return QStringLiteral("Written");
    case ossInteractive:
        return QStringLiteral("Interactive");
    case ossRolePlay:
        return QStringLiteral("Role Play");
    case ossRest:
        return QStringLiteral("Rest");
    default:
        return QStringLiteral("(none defined)");
    }
}

void TStationListReport::BeforePrint(TReportCanvas& canvas)
{
    // The base class goes first, so that the landscape setting is the last word on the orientation
    // here.
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

void TStationListReport::DoExecute()
{
    fTitle = fSession.ExamSettings().StationLabel + QStringLiteral(" List");
    // Set up before loading, so that the list is emptied on every way out, including a failed
    // load.
    const auto freeStations = qScopeGuard([this] { fLocalStationList.clear(); });
    if (!LoadStationList()) {
        return;
    }
    // The orientation is fixed because the columns, 10.75 wide in all, are laid out for the
    // landscape page that BeforePrint sets.
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

// Leaves the canvas ready for station rows: tabs set, bold off and the row shade on. The first row
// below any heading is therefore shaded, also on a new page.
void TStationListReport::PrintHeading(TReportCanvas& canvas) const
{
    const TExamSettings& settings = fSession.ExamSettings();
    // The page header of a new page sets tabs of its own.
    canvas.ClearTabs();
    double x = ReportTableLeft;
    for (const TColumn& column : Columns) {
        canvas.SetTab(x, column.Justify, column.Width, StationListCellMargin);
        x += column.Width;
    }
    canvas.SetTabShade(0);
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    // The heading takes two lines. This upper one has words just over the last four columns, which
    // read downwards as "Low Score", "High Score", "Max Score" and "Pass Mark"; the six empty
    // texts move the print position past the other columns.
    for (const QString& text : {QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QStringLiteral("Low"),
                                QStringLiteral("High"),
                                QStringLiteral("Max"),
                                QStringLiteral("Pass")}) {
        canvas.PrintTab(text);
    }
    canvas.NewLine();
    for (const QString& text : {QStringLiteral("Order"),
                                QStringLiteral("Number"),
                                QStringLiteral("Title"),
                                QStringLiteral("Style"),
                                settings.QuestionLabel + QStringLiteral("s"),
                                settings.ItemLabel + QStringLiteral("s"),
                                QStringLiteral("Score"),
                                QStringLiteral("Score"),
                                QStringLiteral("Score"),
                                QStringLiteral("Mark")}) {
        canvas.PrintTab(text);
    }
    canvas.NewLine();
    canvas.SetBold(false);
    canvas.SetTabShade(RowShade);
}

void TStationListReport::Print(TReportCanvas& canvas)
{
    const TExamSettings& settings = fSession.ExamSettings();
    // May be null, in which case ScoredCounts returns zeros while the score columns are still
    // filled from the station.
    const TClientDef* client = fOSCE != nullptr ? fOSCE->fClientDef.get() : nullptr;
    PrintHeading(canvas);
    TScoredCounts totals;
    float totalLow = 0;
    float totalHigh = 0;
    float totalMax = 0;
    for (const auto& station : fLocalStationList) {
        // Tested before each row, which also keeps room for the end of the table: a row begun with
        // 5 lines left leaves 4 when it takes one line, enough for the blank line and the total
        // line.
        if (canvas.LinesLeft() < MinLinesLeft) {
            canvas.NewPage();
            PrintHeading(canvas);
        }
        const TOSCEStationDetail& detail = station->StationDetail();
        canvas.PrintTab(QString::number(station->Header().fNumber));
        canvas.PrintTab(detail.fShortTitle);
        canvas.PrintTab(station->Header().fTitle);
        canvas.PrintTab(StyleName(detail.fStnStyle));
        if (IsScored(detail.fStnStyle)) {
            const TScoredCounts counts = ScoredCounts(*station, client);
            const float low = StationLowestScore(*station);
            const float high = StationHighestScore(*station);
            // A maximum set on the station counts when it is above 0, but it cannot exceed the
            // highest reachable score. With a highest score of 25, a set maximum of 20 prints 20,
            // one of 30 prints 25, and 0 prints 25.
            const float maximum = station->MaxScore() > 0 ? std::min(station->MaxScore(), high) : high;
            canvas.PrintTab(QString::number(counts.Questions));
            canvas.PrintTab(QString::number(counts.Responses));
            canvas.PrintTab(settings.Print(low, ppRaw, {}));
            canvas.PrintTab(settings.Print(high, ppRaw, {}));
            canvas.PrintTab(settings.Print(maximum, ppRaw, {}));
            canvas.PrintTab(settings.Print(station->PassMark(), ppStatsPercent, {}));
            totals.Questions += counts.Questions;
            totals.Responses += counts.Responses;
            // The totals add the figures themselves, not their printed texts, so rounding in the
            // rows does not build up in the total.
            totalLow += low;
            totalHigh += high;
            totalMax += maximum;
        } else {
            // Six blank cells stand in for the two counts, three scores and pass mark, so that
            // this row also fills all ten columns.
            for (int cell = 0; cell < 6; ++cell) {
                canvas.PrintTab();
            }
        }
        canvas.NewLine();
        // Switches the shade for the next row; PrintHeading sets it back to RowShade.
        canvas.SetTabShade(canvas.TabShade() == 0 ? RowShade : 0);
    }
    canvas.NewLine();
    canvas.SetBold(true);
    canvas.PrintTab();
    canvas.PrintTab();
    canvas.PrintTab();
    canvas.PrintTab(QStringLiteral("Total"));
    canvas.PrintTab(QString::number(totals.Questions));
    canvas.PrintTab(QString::number(totals.Responses));
    canvas.PrintTab(settings.Print(totalLow, ppRaw, {}));
    canvas.PrintTab(settings.Print(totalHigh, ppRaw, {}));
    canvas.PrintTab(settings.Print(totalMax, ppRaw, {}));
    // Pass marks are percentages of separate stations and are not added up, so this cell stays
    // blank.
    canvas.PrintTab();
    canvas.NewLine();
}
