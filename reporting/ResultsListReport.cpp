/*
 * Prints a table of candidates or examiners, one line each, with columns picked from the stored
 * list options. DoExecute loads the options first, then sets up scoring, loads the list and, for
 * results, calculates the scores before it starts the printing. Print sorts the list, has
 * MeasureColumns turn the chosen fields into fColumns, and then walks the list, with PrintHeading
 * setting one tab for each column. Headings and cells both run through fColumns in the same order,
 * so they stay aligned. The candidate list lives until DoExecute returns.
 */
#include "reporting/ResultsListReport.h"

#include <algorithm>
#include <cmath>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/DatabaseIniFile.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"

namespace
{
    constexpr double ResultsCellMargin = 0.05;
    constexpr int ResultsRowShade = 15;
    // A candidate line is not begun with fewer lines left on the page.
    constexpr int ResultsMinLinesLeft = 5;

    // A score of 4.5 prints as "4.50"; an absentee gets an empty cell instead of a zero that would
    // look like a result.
    QString ResultScore(const TReportCand& candidate, float value)
    {
        return candidate.fAttended ? QString::asprintf("%3.2f", static_cast<double>(value)) : QString();
    }

    QString ResultExtraValue(const TReportCand& candidate, const QString& field)
    {
        // The lookup goes by the field's name in this candidate's own fields; a candidate without
        // the field gets an empty cell.
        const TExtraField* extra = candidate.fCand->fExtraFields.FieldByName(field);
        return extra != nullptr ? PrintedPersonText(extra->fValue) : QString();
    }

    // The examination figure with its percentage: "Exam Mean:   4.50  (45.00%)".
    QString StatisticLine(const QString& caption, float value, float percent)
    {
        // The value keeps its padding to six characters, while the percentage is trimmed so that
        // it sits close to its brackets.
        return caption + QString::asprintf("%6.2f", static_cast<double>(value)) + QStringLiteral("  (")
               + QString::asprintf("%6.2f", static_cast<double>(percent)).trimmed() + QStringLiteral("%)");
    }
} // namespace

void TResultsListReport::SetResults(bool value)
{
    fResults = value;
}

void TResultsListReport::SetExaminers(bool value)
{
    fExaminers = value;
}

QString TResultsListReport::Section(bool results, bool examiners)
{
    // The examiners' choice wins over the results choice, so Section(true, true) gives the
    // examiners' section.
    if (examiners) {
        return QStringLiteral("Examiner Report Options");
    }
    return results ? QStringLiteral("Candidate Results Options") : QStringLiteral("Candidate Report Options");
}

bool TResultsListReport::GetShowScoreSetup() const
{
    return fResults;
}

void TResultsListReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

void TResultsListReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowExaminerHeader);
    // Reads fShowStats and fFields, so the answer is right only after LoadFieldOptions has filled
    // them for this run.
    if (fShowStats || fFields.Contains(eoTotalScore)) {
        options.Include(ssoShowScoreHeader);
    } else {
        options.Exclude(ssoShowScore);
    }
}

void TResultsListReport::LoadFieldOptions(const QString& section, bool examiners)
{
    TOSCEReport::LoadFieldOptions(section, examiners);
    fExtraFields.clear();
    // Without responses the absentees are listed whatever the settings say; the stored option
    // further down can add them but not take them away. These defaults also stand when there are
    // no settings to read.
    fAbsentees = !fRespsExist;
    fShowStats = false;
    const TDatabaseIniFile* ini = fSession.ExamIni();
    if (ini == nullptr) {
        return;
    }
    if (fOSCE != nullptr && fOSCE->fClientDef) {
        for (const auto& field : fOSCE->fClientDef->ExtraFields()) {
            if (ini->ReadBool(section, field->fDescription, false)) {
                // The pointers are borrowed from the examination's client definition, which must
                // outlive their use in fExtraFields. The stored options are keyed by the field's
                // description, not by its name.
                fExtraFields.append(field.get());
            }
        }
    }
    fAbsentees = fAbsentees || ini->ReadBool(section, QStringLiteral("Absentees"), false);
    // Statistics belong to the results list, so a stored setting has no effect on the plain list.
    fShowStats = fResults && ini->ReadBool(section, QStringLiteral("Exam Stats"), false);
}

void TResultsListReport::DoExecute()
{
    const TExamSettings& labels = fSession.ExamSettings();
    if (fExaminers) {
        fTitle = labels.ExaminerLabel + QStringLiteral(" List");
    } else {
        fTitle = fResults ? QStringLiteral("Results List") : labels.CandLabel + QStringLiteral(" List");
    }
    // The options come before SetupScoring because GetScoreOptions depends on them, and before the
    // list is loaded.
    LoadFieldOptions(Section(fResults, fExaminers), fExaminers);
    // Set up before the list is loaded, so that each return below frees it, including those after
    // a failed or cancelled step.
    const auto freeList = qScopeGuard([this] { FreeCandList(fCandList); });
    // The order of the tests matters: the null check comes first, and no list is loaded unless the
    // scoring was set up.
    if (fOSCE == nullptr || !SetupScoring() || !LoadCandidateList(fCandList, fExaminers)) {
        return;
    }
    // Scores are needed for a results list of candidates with responses; the other lists go
    // straight on to printing.
    if (fResults && !fExaminers && fRespsExist && !CalculateScores(fCandList.get(), false)) {
        return;
    }
    if (fShowStats) {
        CalculateStatistics();
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

// Turns the chosen fields into fColumns, left to right in the order of the blocks below. Text is
// measured in the canvas's current font, so Print sets the bold 12 point heading font first. The
// Value functions are plain function pointers and can't capture anything; what a cell needs beyond
// the candidate comes in through the column's Field, which is empty except for extra fields.
void TResultsListReport::MeasureColumns(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    fColumns.clear();
    if (fFields.Contains(eoCandNo)) {
        double widest = 0;
        for (const TReportCand* candidate : fCandList->Items()) {
            widest = std::max(widest, canvas.TextWidth(candidate->fCand->fCandNo));
        }
        const QString heading = QStringLiteral("Number");
        // The wider of numbers and heading decides: a widest number of 0.9 and a heading of 0.7
        // give max(1.1, 0.8) = 1.1. With an empty list the heading alone sets the width.
        fColumns.append({heading,
                         std::max(widest + 0.2, canvas.TextWidth(heading) + 0.1),
                         [](const TReportCand& c, const QString&) { return c.fCand->fCandNo; },
                         {}});
    }
    if (fFields.Contains(eoCandName)) {
        fColumns.append({QStringLiteral("Name"),
                         3.0,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCandName); },
                         {}});
    }
    if (fFields.Contains(eoCentre)) {
        fColumns.append({QStringLiteral("Centre"),
                         1.5,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCentre); },
                         {}});
    }
    if (fFields.Contains(eoDate)) {
        fColumns.append({QStringLiteral("Date"),
                         1.0,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fDate); },
                         {}});
    }
    if (fFields.Contains(eoSession)) {
        fColumns.append({labels.SessionLabel,
                         canvas.TextWidth(labels.SessionLabel) + 0.1,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fSession); },
                         {}});
    }
    if (fFields.Contains(eoCircuit)) {
        fColumns.append({labels.CircuitLabel,
                         canvas.TextWidth(labels.CircuitLabel) + 0.1,
                         [](const TReportCand& c, const QString&) { return PrintedPersonText(c.fCand->fCircuit); },
                         {}});
    }
    if (fFields.Contains(eoStartStn)) {
        const QString heading = fExaminers ? labels.StationLabel : QStringLiteral("Start ") + labels.StationLabel;
        // The added letter is measured but not printed; it widens the column by one more
        // character.
        fColumns.append({heading,
                         canvas.TextWidth(heading + QLatin1Char('X')) + 0.1,
                         [](const TReportCand& c, const QString&) { return PrintedStartStation(c.fCand->fStartStn); },
                         {}});
    }
    for (const TExtraField* field : fExtraFields) {
        // The description serves as heading, while the name goes along as Field for
        // ResultExtraValue to look up.
        fColumns.append(
            {field->fDescription, canvas.TextWidth(field->fDescription) + 0.1, ResultExtraValue, field->fName});
    }

    // The totals differ just in option, heading and value, so a table drives them; its order is
    // the order of the columns on the page.
    const struct
    {
        TFieldOption Option;
        QString Heading;
        QString (*Value)(const TReportCand&, const QString&);
    } totals[] = {
        {eoTotalScore,
         QStringLiteral("Score"),
         [](const TReportCand& c, const QString&) { return ResultScore(c, c.fTotalScore); }},
        {eoTotalRaw,
         QStringLiteral("Score"),
         [](const TReportCand& c, const QString&) { return ResultScore(c, c.fTotalRaw); }},
        {eoTotalPercent,
         QStringLiteral("% Score"),
         [](const TReportCand& c, const QString&) { return ResultScore(c, c.fTotalPercent); }},
        {eoCappedTotalRaw,
         QStringLiteral("C. Score"),
         [](const TReportCand& c, const QString&) { return ResultScore(c, c.fTotalCapped); }},
        {eoCappedTotalPercent,
         QStringLiteral("C. % Score"),
         [](const TReportCand& c, const QString&) { return ResultScore(c, c.fTotalCappedPercent); }},
    };

    for (const auto& total : totals) {
        if (fFields.Contains(total.Option)) {
            fColumns.append({total.Heading, 0.8, total.Value, {}});
        }
    }
    if (fFields.Contains(eoTotalGrade)) {
        fColumns.append({QStringLiteral("Grade"),
                         1.2,
                         [](const TReportCand& c, const QString&) {
                             // Absentees have empty score cells, so this column is where their
                             // line says why.
                             return c.fAttended ? c.fTotalGrade : QStringLiteral("Absent");
                         },
                         {}});
    }
}

void TResultsListReport::PrintHeading(TReportCanvas& canvas)
{
    canvas.NewLine();
    // Takes off the row shading that the last candidate line may have left, so that the heading
    // prints plain.
    canvas.SetTabShade(0);
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    if (fShowStats && canvas.CurrentPage() == 1) {
        TStatistics& statistics = fCandList->fCandidateStats;
        // The figures are read right after this, so they must be worked out first.
        statistics.Calculate();
        const QString exam = fSession.ExamSettings().ExamLabel;
        // A figure that could not be worked out is not a number, and its line is then left out,
        // without a gap.
        if (!std::isnan(statistics.fMean)) {
            canvas.PrintLeft(StatisticLine(exam + QStringLiteral(" Mean: "), statistics.fMean, statistics.fPCMean),
                             ReportTableLeft);
            canvas.NewLine();
        }
        if (!std::isnan(statistics.fStdDev)) {
            canvas.PrintLeft(
                StatisticLine(exam + QStringLiteral(" Standard Deviation: "), statistics.fStdDev, statistics.fPCStdDev),
                ReportTableLeft);
            canvas.NewLine();
        }
        canvas.NewLine();
    }
    // The page header of a new page sets tabs of its own.
    canvas.ClearTabs();
    double x = ReportTableLeft;
    for (const TColumn& column : fColumns) {
        // Tabs of widths 1.1 and 3.0 start at the left edge, at left + 1.1, and the next at left +
        // 4.1. PrintTab uses them in turn, so there must be as many tabs as cells.
        canvas.SetTab(x, pjLeft, column.Width, ResultsCellMargin);
        x += column.Width;
    }
    for (const TColumn& column : fColumns) {
        canvas.PrintTab(column.Heading);
    }
    canvas.NewLine();
    canvas.SetBold(false);
    // The first line under each heading is shaded, on every page alike.
    canvas.SetTabShade(ResultsRowShade);
}

void TResultsListReport::Print(TReportCanvas& canvas)
{
    // There is nothing to print unless DoExecute has loaded a list.
    if (!fCandList) {
        return;
    }
    // With cstNone the list keeps the order it was loaded in.
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    MeasureColumns(canvas);
    PrintHeading(canvas);
    for (const TReportCand* candidate : fCandList->Items()) {
        // Passed over before the shade changes, so the stripes keep alternating across the
        // absentees left out.
        if (!candidate->fAttended && !fAbsentees) {
            continue;
        }
        if (canvas.LinesLeft() < ResultsMinLinesLeft) {
            canvas.NewPage();
            // The heading also sets the tabs, the normal weight and the shade again, which the
            // lines after the page break depend on.
            PrintHeading(canvas);
        }
        for (const TColumn& column : fColumns) {
            canvas.PrintTab(column.Value(*candidate, column.Field));
        }
        canvas.NewLine();
        canvas.SetTabShade(canvas.TabShade() == 0 ? ResultsRowShade : 0);
    }
}
