/*
 * Charts how far examiners' marks lie from a station's predicted mark, one station to a landscape
 * page. DoExecute prepares the histogram data and starts the print run; Print then works in two
 * passes. The first puts one examiner after another into fExaminerNo, rebuilds the bins and
 * condenses them into boxes kept by station number. The second walks the stations and hands their
 * boxes to DrawBoxes, since a page needs all its examiners together.
 */
#include "reporting/BoxPlotReport.h"

#include <cmath>
#include <map>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/Histogram.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr int BoxPlotSeries = 5;
} // namespace

void TBoxPlotReport::BeforePrint(TReportCanvas& canvas)
{
    THistogramsReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

// The base options come first so that the changes made here win. The cardinal choice is withdrawn
// because Print switches fCardinal off whatever was selected.
void TBoxPlotReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    THistogramsReport::GetScoreOptions(options);
    options.Exclude(ssoShowCardinal);
    options.Exclude(ssoShowCountQuestionsPassed);
    options.Include(ssoShowScoreHeader);
    options.Include(ssoShowExaminerHeader);
}

void TBoxPlotReport::DoExecute()
{
    const TExamSettings& labels = fSession.ExamSettings();
    const QString words = labels.StationLabel + QLatin1Char(' ') + labels.ExaminerLabel + QStringLiteral(" Analysis");
    fTitle = words;
    // Runs on the early return as well as after printing, and not sooner: Print draws nothing
    // without fCandList.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    if (!PrepareHistograms(QStringLiteral("Print ") + words, QStringLiteral("TBoxPlotReport"))) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

void TBoxPlotReport::Print(TReportCanvas& canvas)
{
    if (!fCandList || fOSCE == nullptr) {
        return;
    }
    const bool cardinal = fScoreSelection.fCardinal;
    const int shellExaminer = fExaminerNo;
    // Print overwrites both fields for its own passes; without this, a second Print would start
    // from the last examiner and with the cardinal setting lost.
    const auto restore = qScopeGuard([this, cardinal, shellExaminer] {
        fScoreSelection.fCardinal = cardinal;
        fExaminerNo = shellExaminer;
    });
    fScoreSelection.fCardinal = false;

    // The boxes of each station by its number, each list sorted by the examiners' numbers.
    std::map<int, TStringList<TExaminerBoxPlotScores>> boxes;
    LoadExaminerList();
    for (int row = 0; row < fExaminerList.Count(); ++row) {
        const TCandidate& examiner = *fExaminerList.Objects(row);
        fExaminerNo = examiner.fCandRef;
        BuildBins();
        for (const auto& station : fStationList) {
            const THistogramBins& bins = StationBins(*station);
            if (!Charted(*station) || bins.empty()) {
                continue;
            }
            int count = 0;
            // The figures are taken out now because the next examiner's BuildBins comes before any
            // drawing. A count of zero means no box, so that examiner takes no place on the axis.
            auto box = std::make_unique<TExaminerBoxPlotScores>(BoxPlotScores(bins, count));
            if (count <= 0) {
                continue;
            }
            box->ExaminerRef = examiner.fCandRef;
            box->ExaminerNo = examiner.fCandNo;
            TStringList<TExaminerBoxPlotScores>& list = boxes[station->fStationNo];
            list.SetSorted(true);
            list.SetDuplicates(dupAccept);
            // Copied before the call: the evaluation order of arguments is unspecified, so reading
            // ExaminerNo beside std::move(box) could meet an emptied pointer.
            const QString key = box->ExaminerNo;
            list.AddObject(key, std::move(box));
        }
    }

    bool firstChart = true;
    for (const auto& station : fStationList) {
        const auto found = boxes.find(station->fStationNo);
        if (!Charted(*station) || found == boxes.end() || found->second.Count() == 0) {
            continue;
        }
        // Breaks go between charts, so a skipped station leaves no blank page: with boxes for
        // stations 1 and 3 but not 2, NewPage is called once.
        if (!firstChart) {
            canvas.NewPage();
        }
        firstChart = false;
        DrawBoxes(canvas, *station, found->second);
    }
}

void TBoxPlotReport::DrawBoxes(TReportCanvas& canvas,
                               const TStationScores& station,
                               const TStringList<TExaminerBoxPlotScores>& boxes)
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetFont(DefaultReportFont, 16);
    canvas.SetBold(true);
    const TOSCEStation* definition = station.fStation.get();
    canvas.PrintCenter(labels.StationLabel + QLatin1Char(' ')
                           + (definition ? definition->StationDetail().fShortTitle : QString()) + QStringLiteral(" - ")
                           + (definition ? definition->Header().fTitle : QString()),
                       canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.SetBold(false);
    canvas.SetFont(DefaultReportFont, 12);
    canvas.NewLine();
    const double top = canvas.LineTop();

    THistogram chart;
    chart.SetHistType(htBoxWhisker);
    chart.VaryXLabels = true;
    chart.CentreXLabel = true;
    chart.SetSeries(BoxPlotSeries);
    chart.Top = top;
    chart.Left = 0;
    chart.GapWidth = 0.01;
    chart.Width = canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin() - 0.5;
    // Both the top margin and top come off: a height of 8.5 with margins of 0.5 and top at 1.5
    // leaves 8.5 - 0.5 - 0.5 - 1.5 - 1 = 5.
    chart.Height = canvas.PageHeight() - canvas.TopMargin() - canvas.BottomMargin() - top - 1;
    chart.TopTitle = fTitle;
    chart.LeftTitle = QStringLiteral("Deviation from ") + labels.PredictedLabel;
    // NaN becomes 0 and so fails the test below: an unknown or zero mark leaves the axis title
    // without brackets.
    const float predicted = std::isnan(station.fPredictedMark) ? 0.0F : station.fPredictedMark;
    if (std::abs(predicted) > 0.0001F) {
        chart.LeftTitle +=
            QStringLiteral(" ( ") + labels.Print(station.fPredictedMark, ppStatsRaw, {}) + QStringLiteral(" )");
    }
    chart.BottomTitle = labels.ExaminerLabel + QStringLiteral(" Number");
    chart.SetPoints(boxes.Count());
    for (int p = 1; p <= boxes.Count(); ++p) {
        // Points and series count from 1, the list and the array from 0: series 5 is values[4],
        // the lowest score.
        const TExaminerBoxPlotScores& box = *boxes.Objects(p - 1);
        const QRgb colour = THistogram::PaletteColour(p);
        const float values[BoxPlotSeries] = {
            box.HighestScore, box.ThirdQuartile, box.MeanScore, box.FirstQuartile, box.LowestScore};
        for (int series = 1; series <= BoxPlotSeries; ++series) {
            chart.SetData(series, p, values[series - 1], colour, cbsSolid);
        }
        chart.SetLabel(p, box.ExaminerNo);
    }
    chart.Draw(canvas);
}
