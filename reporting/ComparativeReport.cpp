/*
 * Compares groups of candidates, formed by their value of one extra field, station by station. A
 * run checks that the field exists, loads the stations, lets the user choose, and prepares the
 * scores before printing. Printing first sums the attended scores into per-group statistics kept
 * in the station entries, then gives each reported station with groups a page holding a table of
 * figures and a bar chart. The table has to come first, because it calculates the means that the
 * bars use.
 */
#include "reporting/ComparativeReport.h"

#include <algorithm>
#include <cmath>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr double ComparativeBarLeft = 4.4;
    // At 0.035 inches per percent, 100 percent takes 3.5 inches, the width of the ten 0.35 columns
    // of the chart in PrintStation; the two have to change together.
    constexpr double ComparativeInchesPerPercent = 0.035;
    constexpr double ChartLineHeight = 0.25;
    const QRgb ComparativeBarColour = qRgb(128, 128, 128);

    // A figure that could not be computed arrives as NaN and prints as "--". Others are padded to
    // six characters, so 7.5 becomes "  7.50".
    QString Figure(double value)
    {
        return std::isnan(value) ? QStringLiteral("--") : QString::asprintf("%6.2f", value);
    }
} // namespace

QString TComparativeReport::ReportField() const
{
    return fReportField;
}

void TComparativeReport::SetReportField(const QString& value)
{
    fReportField = value;
}

int TComparativeReport::ReportStyle() const
{
    return fReportStyle;
}

void TComparativeReport::SetReportStyle(int value)
{
    fReportStyle = value;
}

bool TComparativeReport::GetShowScoreSetup() const
{
    return false;
}

void TComparativeReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    // Set after the base call so that portrait wins over the orientation chosen there.
    canvas.SetOrientation(roPortrait);
}

void TComparativeReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowScoreHeader);
    options.Include(ssoShowExaminerHeader);
}

// The search does not stop at a match: with fields "Centre", "Course", "Course" the result for
// "Course" is 2. The same index is used on a candidate's own extra fields, so these have to be in
// the order of the client definition.
int TComparativeReport::FieldIndex() const
{
    const TClientDef* client = fOSCE != nullptr ? fOSCE->fClientDef.get() : nullptr;
    int found = -1;
    if (client != nullptr) {
        const TExtraFields& fields = client->ExtraFields();
        for (int index = 0; index < fields.Count(); ++index) {
            if (fields.Items(index)->fDescription == fReportField) {
                found = index;
            }
        }
    }
    return found;
}

void TComparativeReport::DoExecute()
{
    fTitle = QStringLiteral("Statistical Analysis");
    // Fixed before PrepareRun, as there is no score dialog in which the user could pick the axis.
    fScoreSelection.fScoreAxis = saPercent;
    fChosenStation = -1;
    // Releases both lists on every return, so a refused dialog leaves nothing behind; they remain
    // valid throughout PrintReport.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    if (fOSCE == nullptr) {
        return;
    }
    // Without the field nothing could be grouped: the user is told instead of getting empty pages.
    if (FieldIndex() < 0) {
        PromptInformation(QStringLiteral("There is no ") + fSession.ExamSettings().CandLabel
                          + QStringLiteral(" field to compare by. Mark an extra field of the sheet definition for "
                                           "analysis first."));
        return;
    }
    // The order matters, and the first failure ends the run: the choice needs the loaded stations,
    // and the scores are prepared only once the user has confirmed.
    if (!LoadStationList()
        || !ChooseReportStation(*fOSCE,
                                fLocalStationList,
                                QStringLiteral("Print ") + fTitle,
                                QStringLiteral("TComparativeReport"),
                                fChosenStation)
        || !PrepareRun()) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

bool TComparativeReport::Reported(const TStationScores& station) const
{
    return fChosenStation == -1 || station.fStationNo == fChosenStation;
}

// Adds up one set of statistics per station and field value. Candidates who did not attend, and
// stations a candidate missed, are left out of the counts.
void TComparativeReport::GroupCandidates(int fieldIndex)
{
    for (const auto& station : fStationList) {
        // The groups live in the station entries and outlast a pass; without clearing them, a
        // second pass would count the candidates twice.
        station->fExtraList.clear();
    }
    for (const TReportCand* candidate : fCandList->Items()) {
        if (!candidate->fAttended) {
            continue;
        }
        const TExtraFields& values = candidate->fCand->fExtraFields;
        // A candidate with too few extra fields gets the empty key and shares a group with those
        // whose value is blank.
        const QString key = fieldIndex < values.Count() ? values.Items(fieldIndex)->fValue : QString();
        for (std::size_t s = 0; s < fStationList.size(); ++s) {
            TStationScores& station = *fStationList[s];
            // Looked up by position, so a candidate's scores have to follow the order of
            // fStationList.
            const TStationScores* scores = candidate->StationScores(static_cast<int>(s));
            if (!Reported(station) || scores == nullptr || !scores->fAttended) {
                continue;
            }
            auto& groups = station.fExtraList;
            // Keys are compared exactly: "North" and "north" form two groups.
            auto group =
                std::find_if(groups.begin(), groups.end(), [&key](const auto& entry) { return entry.first == key; });
            if (group == groups.end()) {
                groups.emplace_back(key, std::make_unique<TStatistics>());
                // Adding an element may move the vector's storage and invalidate the iterator, so
                // it is taken afresh from the end.
                group = std::prev(groups.end());
            }
            group->second->SumScores(scores->fPassed,
                                     scores->fStationRawScore,
                                     scores->fStationPercentScore,
                                     scores->fStationFacility,
                                     candidate->fTotalRaw);
        }
    }
}

void TComparativeReport::Print(TReportCanvas& canvas)
{
    const int fieldIndex = FieldIndex();
    // The field is looked up again here, as the index is not kept from DoExecute.
    if (!fCandList || fieldIndex < 0) {
        return;
    }
    GroupCandidates(fieldIndex);
    fFirstStation = true;
    for (const auto& station : fStationList) {
        // A station that no counted candidate attended has no groups and gets no page.
        if (Reported(*station) && !station->fExtraList.empty()) {
            PrintStation(canvas, *station);
        }
    }
}

void TComparativeReport::PrintStation(TReportCanvas& canvas, TStationScores& station)
{
    auto& groups = station.fExtraList;
    // Groups were added in the order in which candidates turned up. The sort compares text, so
    // "10" comes before "9", and a blank value comes first.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!fFirstStation) {
        canvas.NewPage();
    }
    fFirstStation = false;
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetLineHeightFromFont();
    canvas.SetBold(true);
    // A station entry may have no station attached; the titles then stay empty.
    const QString shortTitle = station.fStation ? station.fStation->StationDetail().fShortTitle : QString();
    const QString title = station.fStation ? station.fStation->Header().fTitle : QString();
    canvas.PrintLeft(labels.StationLabel + QLatin1Char(' ') + shortTitle + QStringLiteral(": ") + title,
                     ReportTableLeft);
    canvas.NewLine();
    canvas.NewLine();

    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, 2.8);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 1.0);
    // Together with the two tabs above this makes six columns, one for each entry of the two
    // heading rows and of PrintFigures.
    for (int column = 0; column < 4; ++column) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.8);
    }
    for (const QString& heading : {QString(),
                                   QStringLiteral("Number of"),
                                   QStringLiteral("Number"),
                                   QStringLiteral("Pass rate"),
                                   QStringLiteral("Mean"),
                                   QStringLiteral("Standard")}) {
        canvas.PrintTab(heading);
    }
    canvas.NewLine();
    for (const QString& heading : {fReportField,
                                   labels.CandLabel + QLatin1Char('s'),
                                   QStringLiteral("Passed"),
                                   QStringLiteral("%"),
                                   QStringLiteral("Score"),
                                   QStringLiteral("Deviation")}) {
        canvas.PrintTab(heading);
    }
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetBold(false);
    for (const auto& [key, stats] : groups) {
        PrintFigures(canvas, key, *stats);
    }
    canvas.NewLine();
    // Taken from the station's own statistics, not added up from the groups above.
    PrintFigures(canvas, QStringLiteral("Overall"), station.fStationStats);

    canvas.SetLineHeight(ChartLineHeight);
    canvas.SetBold(true);
    canvas.NewLine();
    canvas.PrintLeft(QStringLiteral("Mean Percentage Score"), ReportTableLeft);
    canvas.NewLine();
    canvas.NewLine();
    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, 3.2);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.75);
    // The ten columns take 10 to 100, and the 0.75 column before them takes the 0. It is 0.05
    // wider than the matching column of the rows below, so a right-aligned number ends just past
    // the grid line it labels.
    for (int column = 0; column < 10; ++column) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.35);
    }
    canvas.PrintTab(fReportField);
    for (int percent = 0; percent <= 100; percent += 10) {
        canvas.PrintTab(QString::number(percent));
    }
    canvas.SetBold(false);
    canvas.NewLine();

    // The rows use boxed tabs, whose borders form the grid behind the bars.
    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, 3.2, 0, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.7, 0, bxAll);
    for (int column = 0; column < 10; ++column) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.35, 0, bxAll);
    }
    // PrintBar reads the mean without calculating it, so PrintFigures must already have handled
    // these groups.
    for (const auto& [key, stats] : groups) {
        PrintBar(canvas, key, *stats);
    }
    canvas.ClearTabs();
    canvas.NewLine();
}

void TComparativeReport::PrintFigures(TReportCanvas& canvas, const QString& key, TStatistics& stats) const
{
    // Turns the collected sums into the figures printed below, which is why the statistics are not
    // const here.
    stats.Calculate();
    canvas.PrintTab(key);
    canvas.PrintTab(QString::number(stats.fNoOfCands));
    canvas.PrintTab(QString::number(stats.fNoPassed));
    canvas.PrintTab(QString::asprintf("%6.2f", static_cast<double>(stats.fPercentPassed)));
    canvas.PrintTab(Figure(stats.fMean));
    canvas.PrintTab(Figure(stats.fStdDev));
    canvas.NewLine();
}

void TComparativeReport::PrintBar(TReportCanvas& canvas, const QString& key, const TStatistics& stats) const
{
    const double mean = stats.fPCMean;
    canvas.PrintTab(key);
    canvas.PrintTab(std::isnan(mean) ? QStringLiteral("--") : Figure(mean) + QLatin1Char('%'));
    // Empty cells, printed only for their borders.
    for (int column = 0; column < 10; ++column) {
        canvas.PrintTab();
    }
    if (!std::isnan(mean)) {
        const double y = canvas.YPos();
        canvas.SetBrush(TCanvasBrush {ComparativeBarColour, cbsSolid});
        // Drawn after the cells and so over their grid lines. A mean of 50 runs from 4.4 to 4.4 +
        // 1.75 = 6.15, the middle of the scale; the height of 0.18 stays within the 0.25 line.
        // Without a mean there is no bar.
        canvas.FillRect(ComparativeBarLeft, y - 0.18, ComparativeBarLeft + ComparativeInchesPerPercent * mean, y);
    }
    canvas.NewLine();
}
