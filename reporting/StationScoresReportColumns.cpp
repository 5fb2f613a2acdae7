/*
 * Decides which columns the report has and how wide they are. MeasureColumns builds the candidate
 * columns and the widths of the totals on the canvas, and the page layout is computed from their
 * sums. TotalWidths, TotalHeadings and the row printing describe the same total columns and have
 * to change together. StationsOn and IsLastPage turn a column page into stations through the
 * layout, so they are valid only once it has been set.
 */
#include "platform/reportcanvas/ReportCanvas.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresPage.h"
#include "reporting/StationScoresReport.h"

// The columns of the station scores report: the candidate columns measured on the canvas, the totals of each style,
// and which stations each column page holds.

using namespace StationScoresPage;

namespace
{
    // Looks the field up by name in the candidate's own list; a candidate without the field gets
    // an empty cell.
    QString ExtraValue(const TReportCand& candidate, const QString& field)
    {
        const TExtraField* extra = candidate.fCand->fExtraFields.FieldByName(field);
        return extra != nullptr ? PrintedPersonText(extra->fValue) : QString();
    }
} // namespace

// The heading captions and PrintStationCells rely on this count: a style that gains a cell must
// change in all three places, or the row slips against its headings.
int TStationScoresReport::CellsPerStation() const
{
    return fReportStyle == rsResultGrade || fReportStyle == rsExaminer ? 4 : 1;
}

// The widths are zero until MeasureColumns has run. Their sum is taken off the space for the
// stations, on every column page, though the totals are printed on the last one only.
QList<double> TStationScoresReport::TotalWidths() const
{
    switch (fReportStyle) {
    case rsScore:
        return {fTotalWidth};
    case rsGrade:
        return fUseTotalGrade ? QList<double> {fTotalWidth} : QList<double> {};
    case rsMedian:
        return {fMedianWidth, fMedianWidth, fMedianWidth, fTotalWidth, fTotalWidth};
    case rsResult:
        return {fTotalWidth, fTotalWidth, fTotalWidth};
    default:
        return {};
    }
}

// One text per entry of TotalWidths in the same order, for heading row 1 or 2. The single blank
// under "Result" fills its tab.
QStringList TStationScoresReport::TotalHeadings(int row) const
{
    switch (fReportStyle) {
    case rsScore:
        return {row == 1 ? QStringLiteral("Total") : QStringLiteral("Score")};
    case rsGrade:
        return fUseTotalGrade ? QStringList {row == 1 ? QStringLiteral("Overall") : QStringLiteral("Grade")}
                              : QStringList {};
    case rsMedian:
        return row == 1 ? QStringList {QStringLiteral("Above"),
                                       QStringLiteral("Median"),
                                       QStringLiteral("Below"),
                                       QStringLiteral("Total"),
                                       QStringLiteral("Result")}
                        : QStringList {QStringLiteral("Median"),
                                       QStringLiteral("Score"),
                                       QStringLiteral("Median"),
                                       QStringLiteral("Score"),
                                       QStringLiteral(" ")};
    case rsResult:
        return row == 1 ? QStringList {QStringLiteral("Pass"), QStringLiteral("Fail"), QStringLiteral("Result")}
                        : QStringList {QStringLiteral("Count"), QStringLiteral("Count"), QStringLiteral(" ")};
    default:
        return {};
    }
}

void TStationScoresReport::MeasureColumns(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    // Measured in the bold 12 point type of the headings, although the candidate rows are printed
    // without bold.
    canvas.SetFont(Font, 12);
    canvas.SetBold(true);
    const auto width = [&canvas](const QString& value, const QString& heading) {
        return std::max(canvas.TextWidth(value), canvas.TextWidth(heading)) + MeasureMargin;
    };
    // The value widths are taken from the first candidate alone; with an empty list the headings
    // decide.
    const TReportCand* first = fCandList->Count() > 0 ? (*fCandList)[0] : nullptr;
    const auto firstValue = [first](QString TCandidate::*member) {
        return first != nullptr ? PrintedPersonText((*first->fCand).*member) : QString();
    };
    fColumns.clear();
    // The one column with text in both heading rows: the candidate label above "No.", of which
    // only the label is measured.
    if (fColumnOptions.Contains(eoCandNo)) {
        fColumns.append({labels.CandLabel,
                         QStringLiteral("No."),
                         width(firstValue(&TCandidate::fCandNo), labels.CandLabel),
                         [](const TReportCand& c, const QString&) { return c.fCand->fCandNo; },
                         {}});
    }
    if (fColumnOptions.Contains(eoCandName)) {
        double widest = 0;
        // Names differ too much in length for a sample, so every attended candidate's name is
        // measured; absent ones get no row and do not widen the column.
        for (const TReportCand* candidate : fCandList->Items()) {
            if (candidate->fAttended) {
                widest = std::max(widest, canvas.TextWidth(PrintedPersonText(candidate->fCand->fCandName)));
            }
        }
        const QString heading = labels.CandLabel + QStringLiteral(" Name");
        fColumns.append({QString(),
                         heading,
                         std::max(widest, canvas.TextWidth(heading)) + MeasureMargin,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCandName); },
                         {}});
    }

    // Member serves the measuring of the first candidate and Value the printing. The functions
    // capture nothing, as TCandColumn stores plain function pointers; what an extra column needs
    // is passed in as the field name instead.
    const struct
    {
        TFieldOption Option;
        QString Heading;
        QString TCandidate::*Member;
        QString (*Value)(const TReportCand&, const QString&);
    } fixed[] = {
        {eoCentre,
         QStringLiteral("Centre"),
         &TCandidate::fCentre,
         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCentre); }},
        {eoDate,
         QStringLiteral("Date"),
         &TCandidate::fDate,
         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fDate); }},
        {eoCircuit,
         labels.CircuitLabel,
         &TCandidate::fCircuit,
         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCircuit); }},
        {eoSession,
         labels.SessionLabel,
         &TCandidate::fSession,
         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fSession); }},
    };

    for (const auto& column : fixed) {
        if (fColumnOptions.Contains(column.Option)) {
            fColumns.append(
                {QString(), column.Heading, width(firstValue(column.Member), column.Heading), column.Value, {}});
        }
    }
    for (const TExtraField* field : fCandExtras) {
        // The values are not measured: the column is the width of its description plus half an
        // inch. ExtraValue receives the field's name through the last member.
        fColumns.append(
            {QString(), field->fDescription, canvas.TextWidth(field->fDescription) + 0.5, ExtraValue, field->fName});
    }
    fBlockWidth = 0;
    for (const TCandColumn& column : fColumns) {
        fBlockWidth += column.Width;
    }
    // The total columns are as wide as the station label, so a longer label leaves less room for
    // the stations.
    fTotalWidth = canvas.TextWidth(labels.StationLabel) + MeasureMargin;
    fMedianWidth = canvas.TextWidth(QStringLiteral("Median")) + MeasureMargin;
}

// In the pass or fail style the shade marks double stations; in the others it marks interactive
// ones, if the setting asks for it. The test for all stations being interactive comes first and
// switches off both.
bool TStationScoresReport::IsMarked(const TStationScores& station) const
{
    if (fAllInteractive) {
        return false;
    }
    if (fReportStyle == rsResult) {
        return station.fDoubleStn;
    }
    return fShadedInteractive && station.fStation && station.fStation->StationDetail().fStnStyle == ossInteractive;
}

// In the score style a single station's cell is left out, and the total column stands alone.
// Headings and rows both ask here, so that their tabs agree.
bool TStationScoresReport::StationCellsShown() const
{
    return !(fReportStyle == rsScore && fShown.size() <= 1);
}

std::vector<int> TStationScoresReport::StationsOn(int page) const
{
    std::vector<int> stations;
    const int count = static_cast<int>(fShown.size());
    // Slots count from 1 and fShown from 0. With 30 stations at 16 a page, page 2 covers slots 17
    // to 30, which are fShown[16] to fShown[29]. A page without stations gives an empty list.
    for (int k = fLayout.FirstStation(page); k <= fLayout.LastStation(page, count); ++k) {
        stations.push_back(fShown[static_cast<std::size_t>(k - 1)]);
    }
    return stations;
}

bool TStationScoresReport::IsLastPage(int page) const
{
    // Compared with the printed pages, not ColumnPages: the split may end in a page without
    // stations that is never printed, and the totals would be lost with it.
    return page == fLayout.PrintedPages(static_cast<int>(fShown.size()));
}
