/*
 * Runs the station scores report from the choice of stations to the page loop. DoExecute loads the
 * stations, lets one be chosen, prepares the candidates and starts the printing; Print then reads
 * the settings, picks the stations to show, measures the columns and fixes the layout before it
 * prints a row. The order matters, because the layout needs the measured widths and the rows need
 * the layout. The column pages are printed in ascending order, as the candidates' counters build
 * up from one to the next.
 */
#include "reporting/StationScoresReport.h"

#include <cmath>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/DatabaseIniFile.h"
#include "model/ClientDef.h"
#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScores.h"

// Has to be set before the run: the score options, the title, the cells and the totals are all
// derived from it.
void TStationScoresReport::SetReportStyle(TReportStyle value)
{
    fReportStyle = value;
}

QString TStationScoresReport::StyleTitle(TReportStyle style, const TExamSettings& labels)
{
    switch (style) {
    case rsGrade:
        return labels.StationLabel + QStringLiteral(" Grades");
    case rsMedian:
        return labels.StationLabel + QStringLiteral(" Median Scores");
    case rsResult:
        return labels.StationLabel + QStringLiteral(" Results");
    case rsResultGrade:
        return labels.StationLabel + QStringLiteral(" Results and Grades");
    case rsExaminer:
        return labels.ExaminerLabel + QStringLiteral(" Scores");
    default:
        return labels.StationLabel + QStringLiteral(" Scores");
    }
}

// Landscape is set after the base call so that it stands whatever the base chose; DoExecute also
// rules out a change of orientation.
void TStationScoresReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

// Adjusts the base's choice by style: grades and pass or fail drop the score itself, and the grade
// style also drops the essentials and the count of questions passed.
void TStationScoresReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    if (fReportStyle == rsScore || fReportStyle == rsMedian || fReportStyle == rsResultGrade
        || fReportStyle == rsExaminer) {
        options.Include(ssoShowScoreHeader);
    }
    if (fReportStyle != rsResult) {
        options.Include(ssoShowExaminerHeader);
    }
    if (fReportStyle == rsGrade || fReportStyle == rsResult) {
        options.Exclude(ssoShowScore);
    }
    if (fReportStyle == rsGrade) {
        options.Exclude(ssoShowEssentials);
        options.Exclude(ssoShowScoreQuestionsPassed);
    }
}

void TStationScoresReport::DoExecute()
{
    const TExamSettings& labels = fSession.ExamSettings();
    fUseGrades = fReportStyle == rsGrade;
    fTitle = StyleTitle(fReportStyle, labels);
    fChosenStation = -1;
    // The overall grade column appears only when the examination has a grade text; fOSCE is tested
    // here because the station list has not been loaded yet.
    fUseTotalGrade = fReportStyle == rsGrade && fOSCE != nullptr && !fOSCE->fOSCEGradeText.isEmpty();
    if (!LoadStationList()) {
        return;
    }
    if (!ChooseReportStation(*fOSCE,
                             fLocalStationList,
                             QStringLiteral("Print ") + fTitle,
                             QStringLiteral("TStationScoresReport"),
                             fChosenStation,
                             false)) {
        return;
    }
    // From here on a candidate list may exist, so a failed preparation frees it, which the earlier
    // returns have no need to do.
    if (!PrepareRun()) {
        FreeCandList(fCandList);
        return;
    }
    // A negative number means all stations. For a chosen one the style's title gives way to the
    // station's own, such as "Station 3 - " and its title when the label is "Station".
    if (fChosenStation >= 0) {
        if (const TStationScores* station = FindStationScores(fChosenStation); station && station->fStation) {
            fTitle = labels.StationLabel + QLatin1Char(' ') + QString::number(fChosenStation) + QStringLiteral(" - ")
                     + station->fStation->Header().fTitle;
        }
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

void TStationScoresReport::ReadOptions()
{
    // Everything is reset first, so a repeated printing does not append the extra fields twice and
    // a session without settings prints with the defaults.
    fColumnOptions = TFieldOptions();
    fCandExtras.clear();
    fStationStats = false;
    fShadedInteractive = false;
    const TDatabaseIniFile* ini = fSession.ExamIni();
    if (ini == nullptr) {
        return;
    }
    const QString section = TSortOrderOptions::Section();
    fColumnOptions = ReadFieldOptions(*ini, section, false, false, fSession.ExamSettings());
    if (fOSCE->fClientDef) {
        for (const auto& field : fOSCE->fClientDef->ExtraFields()) {
            // The setting is stored under the field's description, while the candidate's value is
            // later looked up by the field's name. The list only borrows the pointers from the
            // client definition.
            if (ini->ReadBool(section, field->fDescription, false)) {
                fCandExtras.append(field.get());
            }
        }
    }
    fStationStats = ini->ReadBool(section, QStringLiteral("Station Stats"), false);
    fShadedInteractive = ini->ReadBool(section, QStringLiteral("Shaded Interactive"), false);
}

void TStationScoresReport::Print(TReportCanvas& canvas)
{
    if (!fCandList) {
        return;
    }
    ReadOptions();
    fShown.clear();
    // fShown keeps positions in fStationList, not station numbers. A chosen station is shown even
    // when it is a test question; otherwise test questions need fIncludeTest.
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        const TStationScores& station = *fStationList[index];
        if (fChosenStation >= 0 ? station.fStationNo == fChosenStation
                                : (!station.fTestQuestion || fScoreSelection.fIncludeTest)) {
            fShown.push_back(static_cast<int>(index));
        }
    }
    if (fReportStyle == rsMedian) {
        // The medians the cells compare with.
        for (const int index : fShown) {
            fStationList[static_cast<std::size_t>(index)]->fStationStats.Calculate();
        }
    }
    // When every shown station is interactive, shading would single out none of them, so IsMarked
    // then shades nothing. A station without its definition counts as not interactive.
    fAllInteractive = fShadedInteractive && !fShown.empty();
    for (const int index : fShown) {
        const TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
        if (!station.fStation || station.fStation->StationDetail().fStnStyle != ossInteractive) {
            fAllInteractive = false;
        }
    }
    // Must come before TotalWidths and the layout, which use the widths it measures.
    MeasureColumns(canvas);
    double totals = 0;
    for (const double width : TotalWidths()) {
        totals += width;
    }
    const double printable = canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin();
    const int stationCount = static_cast<int>(fShown.size());
    fLayout = LayOutStationScores(printable - fBlockWidth - totals, CellsPerStation(), stationCount);
    if (fLayout.NoRoom) {
        PromptWarning(QStringLiteral("The chosen %1 columns leave no room for the %2s: each page shows one %2.")
                          .arg(fSession.ExamSettings().CandLabel, fSession.ExamSettings().StationLabel));
    }
    // Without room the stations take one slot at the least width, so the row runs wider than the
    // printable width.
    const double stationsWidth =
        fLayout.NoRoom ? fLayout.CellWidth * CellsPerStation() : printable - fBlockWidth - totals;
    fLeft = std::max(canvas.LeftMargin(), (printable - (fBlockWidth + stationsWidth + totals)) / 2);
    const int decimals = fSession.ExamSettings().Decimals(ppUnknown);
    // A tenth of the last printed decimal: 2 decimals give 0.001, and none give 0.1. Float noise
    // below it does not move a score off the median.
    fTolerance = decimals > 0 ? static_cast<float>(0.1 / std::pow(10.0, decimals)) : 0.1F;
    const int pages = fLayout.PrintedPages(stationCount);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            canvas.NewPage();
        }
        bool headed = false;
        // The whole candidate list is repeated on each column page. Headings wait for the first
        // candidate, so an empty list prints none.
        for (TReportCand* candidate : fCandList->Items()) {
            if (!headed) {
                PrintHeadings(canvas, page, false);
                headed = true;
            } else if (canvas.LinesLeft() < 4) {
                canvas.NewPage();
                PrintHeadings(canvas, page, false);
            }
            if (candidate->fAttended) {
                PrintCandidate(canvas, *candidate, page);
            }
        }
        if (fReportStyle == rsScore && fStationStats) {
            PrintStatistics(canvas, page);
        }
    }
}
