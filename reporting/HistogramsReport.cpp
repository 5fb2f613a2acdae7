/*
 * Prints bar charts of how many marks fall on each score, station by station, and for the exam as
 * a whole. fExaminerNo picks the mode: 0 counts the station totals, a positive number the marks of
 * that examiner, and a negative one makes Print go through the listed examiners in turn. DoExecute
 * asks for the station and title before starting the report. Print then has BuildBins fill the
 * bins, which must happen before PrintStationCharts reads them. fCharts, fPageTop and fRowHeight
 * carry the page layout from one chart to the next.
 */
#include "reporting/HistogramsReport.h"

#include <cmath>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/Rounding.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/Histogram.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/StationScores.h"

namespace
{
    // "Examiner 12 - Eve Rowe"; an examiner whose name is not used is named by number alone.
    QString ExaminerTitle(const TExamSettings& labels, const TCandidate& examiner)
    {
        const QString name = PrintedPersonText(examiner.fCandName);
        return labels.ExaminerLabel + QLatin1Char(' ') + examiner.fCandNo
               + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name);
    }

    constexpr int ChartsPerPage = 6;

    bool IsPercentAxis(TScoreAxis axis)
    {
        return axis == saPercent || axis == saCappedPercent;
    }

    // Cuts toward zero: 3.9 gives 3 and -2.5 gives -2.
    int Trunc(double value)
    {
        return static_cast<int>(std::trunc(value));
    }
} // namespace

THistogramsReport::~THistogramsReport() = default;

int THistogramsReport::ExaminerNo() const
{
    return fExaminerNo;
}

void THistogramsReport::SetExaminerNo(int value)
{
    fExaminerNo = value;
}

// Takes ownership. Print uses this examiner for the page title only; the marks are selected by
// fExaminerNo, so both must be set for the same person.
void THistogramsReport::SetExaminer(std::unique_ptr<TCandidate> value)
{
    fExaminer = std::move(value);
}

void THistogramsReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    // Set after the base call so that portrait holds whatever the base chose; Print turns to
    // landscape only for the whole-exam chart.
    canvas.SetOrientation(roPortrait);
}

void THistogramsReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoHistogram);
    options.Include(ssoShowScoreHeader);
    options.Include(ssoShowExaminerHeader);
}

bool THistogramsReport::PrepareHistograms(const QString& pickerTitle, const QString& purpose)
{
    // Reset first, so a run that stops early doesn't keep the station of the run before. Print
    // reads a negative value as all stations.
    fChosenStation = -1;
    if (!PrepareRun() || !LoadStationList()) {
        return false;
    }
    // Borrowed pointers: fLocalStationList keeps the stations and must not change while the
    // selection is open.
    std::vector<TOSCEStation*> stations;
    for (const auto& station : fLocalStationList) {
        stations.push_back(station.get());
    }
    int option = -1;
    QString reportTitle;
    if (!ReportInteraction().SelectStationAndTitle(pickerTitle, purpose, stations, option, reportTitle)) {
        return false;
    }
    fChosenStation = option;
    // An empty title leaves fSubTitle as it was.
    if (!reportTitle.isEmpty()) {
        fSubTitle = reportTitle;
    }
    return true;
}

void THistogramsReport::DoExecute()
{
    const QString words = fSession.ExamSettings().StationLabel + QStringLiteral(" Histograms");
    fTitle = words;
    // The guard runs on every way out, including a cancelled selection, so candidates and stations
    // loaded for this run are released each time.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    // One examiner and all examiners share the same purpose text; only 0 counts as by station.
    const QString purpose = QStringLiteral("THistogramsReport")
                            + (fExaminerNo != 0 ? QStringLiteral("_ByExaminer") : QStringLiteral("_ByStation"));
    if (!PrepareHistograms(QStringLiteral("Print ") + words, purpose)) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

bool THistogramsReport::Charted(const TStationScores& station) const
{
    if (!station.fStation) {
        return false;
    }
    const TOSCEStnStyle style = station.fStation->StationDetail().fStnStyle;
    return (style == ossWritten || style == ossInteractive || style == ossRolePlay) && StationShown(station);
}

const THistogramBins& THistogramsReport::StationBins(const TStationScores& station) const
{
    // A static empty map gives the returned reference something lasting to point to when the
    // station has no entry.
    static const THistogramBins none;
    const auto found = fStationBins.find(station.fStationNo);
    return found != fStationBins.end() ? found->second : none;
}

void THistogramsReport::BuildBins()
{
    fOSCEHistogramScores.clear();
    fStationBins.clear();
    const bool cardinal = fScoreSelection.fCardinal;
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    for (const auto& station : fStationList) {
        // Indexing creates an empty entry for each station, and clearing beforehand keeps the
        // counts of the previous examiner out.
        fStationBins[station->fStationNo];
    }
    // Whole-number mode prefills the full range, so scores nobody got still show as gaps in the
    // chart. A percent axis gives 101 bins, 0 to 100; a capped axis ends at the maximum mark, the
    // others at the highest score.
    if (cardinal) {
        if (IsPercentAxis(axis)) {
            fOSCELowScore = 0;
            fOSCEHighScore = 100;
        } else {
            fOSCELowScore = Trunc(fOSCE->fLowestScore);
            fOSCEHighScore = axis == saCapped ? Trunc(fTotalMax) : Trunc(fOSCE->fHighestScore);
        }
        PrefillHistogramBins(fOSCEHistogramScores, fOSCELowScore, fOSCEHighScore);
        for (const auto& station : fStationList) {
            if (IsPercentAxis(axis)) {
                station->fLowScore = 0;
                station->fHighScore = 100;
            } else {
                station->fLowScore = Trunc(station->fLowestScore);
                station->fHighScore = axis == saCapped ? Trunc(station->fMaxScore) : Trunc(station->fHighestScore);
            }
            PrefillHistogramBins(fStationBins[station->fStationNo], station->fLowScore, station->fHighScore);
        }
    }
    // Truncation sends a score to the prefilled bin it lies in: 62.7 counts under 62, the bar
    // drawn between the labels 62 and 63.
    const auto scoreOf = [cardinal](float score) { return cardinal ? std::trunc(score) : score; };
    const bool byStation = fExaminerNo <= 0;
    for (const TReportCand* candidate : fCandList->Items()) {
        for (std::size_t index = 0; index < fStationList.size(); ++index) {
            const TStationScores& station = *fStationList[index];
            // The candidate's scores are looked up by the station's position in fStationList, so
            // both must be in the same order.
            const TStationScores* copy = candidate->StationScores(static_cast<int>(index));
            if (copy == nullptr || !StationShown(station)) {
                continue;
            }
            THistogramBins& bins = fStationBins[station.fStationNo];
            for (int person = ptCandidate; person <= ptAll; ++person) {
                const auto& entries = copy->fExaminerScores[static_cast<std::size_t>(person)];
                for (std::size_t e = 0; e < entries.size(); ++e) {
                    const TExaminerScores& entry = *entries[e];
                    // By station only the first ptTotal entry counts, and only if attended, so a
                    // candidate adds at most one mark. By examiner each entry with that reference
                    // counts, so a candidate can add several.
                    const bool counted =
                        byStation ? person == ptTotal && e == 0 && entry.fAttended : entry.fExaminerRef == fExaminerNo;
                    if (counted) {
                        CountHistogramScore(bins, scoreOf(entry.fScore), entry.fDeviation);
                    }
                }
            }
        }
        // Whole-exam totals are gathered only by station, because Print draws that chart only in
        // that mode. Their deviation is unused here, hence 0.
        if (byStation && candidate->fAttended) {
            CountHistogramScore(fOSCEHistogramScores, scoreOf(candidate->fTotalScore), 0);
        }
    }
}

void THistogramsReport::PrintPageTitle(TReportCanvas& canvas)
{
    // Returns before anything is printed, so the line position stays put. Otherwise the font is
    // left at 16 points, with bold off.
    if (fReportTitle.isEmpty()) {
        return;
    }
    canvas.SetFont(DefaultReportFont, 16);
    canvas.SetBold(true);
    canvas.PrintCenter(fReportTitle, canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.SetBold(false);
}

void THistogramsReport::StartChartPage(TReportCanvas& canvas)
{
    // Has to run after the page title, since the rows start at the current line. The space down to
    // the bottom margin is split into three rows: height 11.7, top 1.2 and margin 0.5 give rows of
    // 3.33.
    fPageTop = canvas.LineTop();
    fRowHeight = (canvas.PageHeight() - (fPageTop + canvas.BottomMargin())) / 3;
}

void THistogramsReport::PrintStationCharts(TReportCanvas& canvas, const QString& chartTitle)
{
    for (const auto& station : fStationList) {
        const THistogramBins& bins = StationBins(*station);
        // Skipped stations don't raise fCharts, so they leave no hole in the grid.
        if (!Charted(*station) || bins.empty()) {
            continue;
        }
        // Breaks before the 7th, 13th and later charts rather than after a full page, so no blank
        // page follows the last one. The title is printed again before the rows are measured.
        if (fCharts > 0 && fCharts % ChartsPerPage == 0) {
            canvas.NewPage();
            PrintPageTitle(canvas);
            StartChartPage(canvas);
        }
        ++fCharts;
        // fCharts is already raised, so odd charts go left and even ones right. The integer
        // division gives the row: chart 4 has (3 % 6) / 2 = 1, the second row, on the right.
        const double left = fCharts % 2 == 0 ? canvas.PageWidth() / 2 : 0.0;
        const double top = ((fCharts - 1) % ChartsPerPage) / 2 * fRowHeight + fPageTop;
        QString title = chartTitle;
        if (title.isEmpty() && station->fStation) {
            title = station->fStation->StationDetail().fShortTitle + QStringLiteral(" - ")
                    + station->fStation->Header().fTitle;
        }
        DrawChart(canvas, bins, station->fStationStats, left, top, false, title);
    }
}

void THistogramsReport::DrawChart(TReportCanvas& canvas,
                                  const THistogramBins& bins,
                                  TStatistics& stats,
                                  double left,
                                  double top,
                                  bool exam,
                                  const QString& title)
{
    if (bins.empty()) {
        return;
    }
    const TExamSettings& labels = fSession.ExamSettings();
    const bool cardinal = fScoreSelection.fCardinal;
    THistogram chart;
    chart.SetHistType(htHistogram);
    chart.VaryXLabels = true;
    // Whole-number bins are ranges, so their labels sit on the boundaries between bars; exact
    // scores are labelled under the middle of the bar.
    chart.CentreXLabel = !cardinal;
    chart.SetSeries(1);
    chart.Top = top;
    chart.Left = left;
    chart.GapWidth = 0.01;
    const double printableHeight = canvas.PageHeight() - canvas.TopMargin() - canvas.BottomMargin();
    if (exam) {
        chart.Width = canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin() - 0.5;
        chart.Height = printableHeight - top - 1;
        chart.TopTitle = QStringLiteral("All ") + labels.StationLabel + QStringLiteral("s");
    } else {
        // Less than half the page wide and less than a third of the printable height, which leaves
        // room between the charts of the grid.
        chart.Width = canvas.PageWidth() / 2.5;
        chart.Height = printableHeight / 4.5;
        chart.TopTitle = title;
    }
    chart.LeftTitle = QStringLiteral("No. of ") + labels.CandLabel + QStringLiteral("s");
    // Must come before the mean and deviation are read for the bottom title.
    stats.Calculate();
    const bool percent = IsPercentAxis(fScoreSelection.fScoreAxis);
    const TNumberPrintPurpose purpose = percent ? ppStatsPercent : ppStatsRaw;
    chart.BottomTitle = QStringLiteral("Count: %1, Mean: %2, SD: %3")
                            .arg(stats.fNoOfCands)
                            .arg(labels.Print(percent ? stats.fPCMean : stats.fMean, purpose, {poNaN}),
                                 labels.Print(percent ? stats.fPCStdDev : stats.fStdDev, purpose, {poNaN}));
    const int decimals = cardinal ? 0 : fLabelDecimals;
    // Boundary labels need one point more than there are bars: bins 0 to 100 make 102 points.
    chart.SetPoints(static_cast<int>(bins.size()) + (cardinal ? 1 : 0));
    int p = 0;
    QString lastKey;
    for (const auto& [key, bin] : bins) {
        ++p;
        chart.SetData(1, p, bin.fCount, THistogram::PaletteColour(p), cbsSolid);
        // The label is worked out from the key, not from the bin's fScore, which holds just the
        // first score counted.
        chart.SetLabel(p, QString::number(RoundHalfEven(HistogramKeyScore(key), decimals), 'f', decimals));
        lastKey = key;
    }
    // Adds the closing boundary, one above the highest bin (101 after a last bin of 100). The map
    // is sorted, so lastKey is the highest; the chart labels this point but draws no bar for it.
    if (cardinal) {
        ++p;
        chart.SetData(1, p, 0, THistogram::PaletteColour(p), cbsSolid);
        chart.SetLabel(p, QString::number(RoundHalfEven(HistogramKeyScore(lastKey) + 1, 0), 'f', 0));
    }
    chart.Draw(canvas);
}

void THistogramsReport::Print(TReportCanvas& canvas)
{
    if (!fCandList || fOSCE == nullptr) {
        return;
    }
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetBold(false);
    // Used only for exact scores; DrawChart labels whole-number bins without decimals.
    fLabelDecimals = fScoreSelection.fScoreAxis == saCount ? 0 : 1;
    fCharts = 0;
    fReportTitle.clear();
    const bool allStations = fChosenStation < 0;
    StartChartPage(canvas);
    // The loop below puts each examiner's reference into fExaminerNo. The guard brings back the
    // negative value on return, so printing again covers all examiners once more.
    const int shellExaminer = fExaminerNo;
    const auto restore = qScopeGuard([this, shellExaminer] { fExaminerNo = shellExaminer; });

    if (fExaminerNo < 0) {
        LoadExaminerList();
        for (int row = 0; row < fExaminerList.Count(); ++row) {
            const TCandidate& examiner = *fExaminerList.Objects(row);
            // With all stations each examiner starts a page; with one chosen station the
            // examiners' charts follow each other in the same grid.
            if (row > 0 && allStations) {
                canvas.NewPage();
            }
            // BuildBins selects marks by fExaminerNo, so it has to be set before the call.
            fExaminerNo = examiner.fCandRef;
            BuildBins();
            const QString examinerTitle = ExaminerTitle(labels, examiner);
            QString chartTitle;
            fReportTitle = examinerTitle;
            // For one station the page is headed by the station and each chart by its examiner;
            // for all stations it is the other way round, with the empty chartTitle making
            // PrintStationCharts use station titles. If the station isn't found, the examiner
            // stays as the heading.
            if (!allStations) {
                chartTitle = examinerTitle;
                if (const TStationScores* station = FindStationScores(fChosenStation); station && station->fStation) {
                    fReportTitle = labels.StationLabel + QLatin1Char(' ')
                                   + station->fStation->StationDetail().fShortTitle + QStringLiteral(" - ")
                                   + station->fStation->Header().fTitle;
                }
            } else {
                // Starts the grid again at the top left of the examiner's new page.
                fCharts = 0;
            }
            if (fCharts == 0) {
                PrintPageTitle(canvas);
                canvas.SetFont(DefaultReportFont, 12);
                canvas.NewLine();
                // Measured again because the title and the blank line have moved the current line
                // down.
                StartChartPage(canvas);
            }
            PrintStationCharts(canvas, chartTitle);
        }
        return;
    }
    BuildBins();
    if (fExaminerNo > 0) {
        // Without an examiner object the title stays empty and the charts print without a heading.
        if (fExaminer) {
            fReportTitle = ExaminerTitle(labels, *fExaminer);
        }
        PrintPageTitle(canvas);
        StartChartPage(canvas);
        PrintStationCharts(canvas, QString());
        return;
    }
    PrintStationCharts(canvas, QString());
    if (allStations) {
        // The orientation is set before NewPage so that it applies to the new page, and the page
        // is then measured again because fPageTop places the chart.
        canvas.SetOrientation(roLandscape);
        canvas.NewPage();
        StartChartPage(canvas);
        DrawChart(canvas, fOSCEHistogramScores, fCandList->fCandidateStats, 0, fPageTop, true, QString());
    }
}
