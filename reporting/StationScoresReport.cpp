#include "reporting/StationScoresReport.h"

#include <cmath>

#include <QtNumeric>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/DatabaseIniFile.h"
#include "model/ClientDef.h"
#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/SortOrderOptions.h"
#include "reporting/StationScores.h"

namespace
{
    const QString Font = QStringLiteral("Arial");
    constexpr double MeasureMargin = 0.05;
    constexpr double CellMargin = 0.01;
    constexpr int Shade = 15;
    constexpr TBoxLines OpenBottom = bxLeft | bxRight | bxTop;
    constexpr TBoxLines OpenTop = bxLeft | bxRight | bxBottom;

    const TExaminerScores* TotalEntry(const TStationScores* copy)
    {
        if (copy == nullptr || copy->fExaminerScores[ptTotal].empty()) {
            return nullptr;
        }
        return copy->fExaminerScores[ptTotal].front().get();
    }

    float Score(const TExaminerScores* entry)
    {
        return entry != nullptr ? entry->fScore : qQNaN();
    }

    float Grade(const TExaminerScores* entry)
    {
        return entry != nullptr ? entry->fStationGrade : qQNaN();
    }

    // The person's combined score when at least one of that person's sheets was read.
    float ReadScore(const TStationScores& copy, TPersonType person)
    {
        const auto& entries = copy.fExaminerScores[person];
        return entries.size() > 1 ? entries.front()->fScore : qQNaN();
    }

    QString ExtraValue(const TReportCand& candidate, const QString& field)
    {
        const TExtraField* extra = candidate.fCand->fExtraFields.FieldByName(field);
        return extra != nullptr ? extra->fValue : QString();
    }
} // namespace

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

void TStationScoresReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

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
    fUseTotalGrade = fReportStyle == rsGrade && fOSCE != nullptr && !fOSCE->fOSCEGradeText.isEmpty();
    if (!LoadStationList()) {
        return;
    }
    if (fOSCE->fStyle == osWritten) {
        std::vector<TOSCEStation*> stations;
        for (const auto& station : fLocalStationList) {
            stations.push_back(station.get());
        }
        int option = fChosenStation;
        if (!ReportInteraction().SelectStation(
                QStringLiteral("Print ") + fTitle, QStringLiteral("TStationScoresReport"), stations, option)) {
            return;
        }
        fChosenStation = option;
    }
    if (!PrepareRun()) {
        FreeCandList(fCandList);
        return;
    }
    if (fChosenStation >= 0) {
        if (const TStationScores* station = FindStationScores(fChosenStation); station && station->fStation) {
            fTitle = labels.StationLabel + QLatin1Char(' ') + QString::number(fChosenStation) + QStringLiteral(" - ")
                     + station->fStation->Header().fTitle;
        }
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

int TStationScoresReport::CellsPerStation() const
{
    return fReportStyle == rsResultGrade || fReportStyle == rsExaminer ? 4 : 1;
}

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

void TStationScoresReport::ReadOptions()
{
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
            if (ini->ReadBool(section, field->fDescription, false)) {
                fCandExtras.append(field.get());
            }
        }
    }
    fStationStats = ini->ReadBool(section, QStringLiteral("Station Stats"), false);
    fShadedInteractive = ini->ReadBool(section, QStringLiteral("Shaded Interactive"), false);
}

void TStationScoresReport::MeasureColumns(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetFont(Font, 12);
    canvas.SetBold(true);
    const auto width = [&canvas](const QString& value, const QString& heading) {
        return std::max(canvas.TextWidth(value), canvas.TextWidth(heading)) + MeasureMargin;
    };
    const TReportCand* first = fCandList->Count() > 0 ? (*fCandList)[0] : nullptr;
    const auto firstValue = [first](QString TCandidate::*member) {
        return first != nullptr ? (*first->fCand).*member : QString();
    };
    fColumns.clear();
    if (fColumnOptions.Contains(eoCandNo)) {
        fColumns.append({labels.CandLabel,
                         QStringLiteral("No."),
                         width(firstValue(&TCandidate::fCandNo), labels.CandLabel),
                         [](const TReportCand& c, const QString&) { return c.fCand->fCandNo; },
                         {}});
    }
    if (fColumnOptions.Contains(eoCandName)) {
        double widest = 0;
        for (const TReportCand* candidate : fCandList->Items()) {
            if (candidate->fAttended) {
                widest = std::max(widest, canvas.TextWidth(candidate->fCand->fCandName));
            }
        }
        const QString heading = labels.CandLabel + QStringLiteral(" Name");
        fColumns.append({QString(),
                         heading,
                         std::max(widest, canvas.TextWidth(heading)) + MeasureMargin,
                         [](const TReportCand& c, const QString&) { return c.fCand->fCandName; },
                         {}});
    }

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
         [](const TReportCand& c, const QString&) { return c.fCand->fCentre; }},
        {eoDate,
         QStringLiteral("Date"),
         &TCandidate::fDate,
         [](const TReportCand& c, const QString&) { return c.fCand->fDate; }},
        {eoCircuit,
         labels.CircuitLabel,
         &TCandidate::fCircuit,
         [](const TReportCand& c, const QString&) { return c.fCand->fCircuit; }},
        {eoSession,
         labels.SessionLabel,
         &TCandidate::fSession,
         [](const TReportCand& c, const QString&) { return c.fCand->fSession; }},
    };

    for (const auto& column : fixed) {
        if (fColumnOptions.Contains(column.Option)) {
            fColumns.append(
                {QString(), column.Heading, width(firstValue(column.Member), column.Heading), column.Value, {}});
        }
    }
    for (const TExtraField* field : fCandExtras) {
        fColumns.append(
            {QString(), field->fDescription, canvas.TextWidth(field->fDescription) + 0.5, ExtraValue, field->fName});
    }
    fBlockWidth = 0;
    for (const TCandColumn& column : fColumns) {
        fBlockWidth += column.Width;
    }
    fTotalWidth = canvas.TextWidth(labels.StationLabel) + MeasureMargin;
    fMedianWidth = canvas.TextWidth(QStringLiteral("Median")) + MeasureMargin;
}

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

bool TStationScoresReport::StationCellsShown() const
{
    return !(fReportStyle == rsScore && fShown.size() <= 1);
}

std::vector<int> TStationScoresReport::StationsOn(int page) const
{
    std::vector<int> stations;
    const int count = static_cast<int>(fShown.size());
    for (int k = fLayout.FirstStation(page); k <= fLayout.LastStation(page, count); ++k) {
        stations.push_back(fShown[static_cast<std::size_t>(k - 1)]);
    }
    return stations;
}

bool TStationScoresReport::IsLastPage(int page) const
{
    return page == fLayout.PrintedPages(static_cast<int>(fShown.size()));
}

void TStationScoresReport::Print(TReportCanvas& canvas)
{
    if (!fCandList) {
        return;
    }
    ReadOptions();
    fShown.clear();
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        const TStationScores& station = *fStationList[index];
        if (fChosenStation >= 0 ? station.fStationNo == fChosenStation
                                : (!station.fTestQuestion || fScoreSelection.fIncludeTest)) {
            fShown.push_back(static_cast<int>(index));
        }
    }
    fAllInteractive = fShadedInteractive && !fShown.empty();
    for (const int index : fShown) {
        const TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
        if (!station.fStation || station.fStation->StationDetail().fStnStyle != ossInteractive) {
            fAllInteractive = false;
        }
    }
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
    const double stationsWidth =
        fLayout.NoRoom ? fLayout.CellWidth * CellsPerStation() : printable - fBlockWidth - totals;
    fLeft = std::max(canvas.LeftMargin(), (printable - (fBlockWidth + stationsWidth + totals)) / 2);
    const int decimals = fSession.ExamSettings().Decimals(ppUnknown);
    fTolerance = decimals > 0 ? static_cast<float>(0.1 / std::pow(10.0, decimals)) : 0.1F;
    const int pages = fLayout.PrintedPages(stationCount);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            canvas.NewPage();
        }
        bool headed = false;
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

    const auto candidateTabs = [&](TBoxLines boxes, bool leftName) {
        canvas.ClearTabs();
        double x = fLeft;
        for (const TCandColumn& column : fColumns) {
            const bool name = leftName && column.Heading2 == labels.CandLabel + QStringLiteral(" Name");
            canvas.SetTab(x, name ? pjLeft : pjCenter, column.Width, CellMargin, empty ? bxNone : boxes);
            x += column.Width;
        }
        return x;
    };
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
        for (std::size_t column = 0; column < static_cast<std::size_t>(fColumns.size()); ++column) {
            canvas.PrintTab();
        }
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

bool TStationScoresReport::Passed(const TStationScores& station, TStationScores& copy) const
{
    const float passMark = station.fPassMark;
    bool passed = false;
    if (!std::isnan(passMark)) {
        if (station.fPassMarkUsesGrade) {
            passed = copy.fStationGradeScore >= passMark;
        } else if (const TExaminerScores* total = TotalEntry(&copy)) {
            passed = total->fRawScore >= passMark;
        }
    }
    copy.fPassed = passed;
    return passed;
}

void TStationScoresReport::PrintCandidate(TReportCanvas& canvas, TReportCand& candidate, int page)
{
    const TExamSettings& settings = fSession.ExamSettings();
    canvas.SetFont(Font, 12);
    canvas.SetBold(false);
    canvas.SetTabShade(canvas.TabShade() == 0 ? Shade : 0);
    canvas.ResetTabs();
    for (const TCandColumn& column : fColumns) {
        canvas.PrintTab(column.Value(candidate, column.Field));
    }
    if (page == 1) {
        candidate.fAboveCount = 0;
        candidate.fMedianCount = 0;
        candidate.fBelowCount = 0;
        candidate.fPassCount = 0;
        candidate.fFailCount = 0;
    }
    if (StationCellsShown()) {
        for (const int index : StationsOn(page)) {
            PrintStationCells(canvas, candidate, index);
        }
    }
    if (IsLastPage(page)) {
        const auto raw = [&settings](float value) { return settings.Print(value, ppRaw, {poDelta}); };
        switch (fReportStyle) {
        case rsScore:
            canvas.PrintTab(raw(candidate.fTotalScore));
            break;
        case rsGrade:
            if (fUseTotalGrade) {
                canvas.PrintTab(candidate.fTotalGrade);
            }
            break;
        case rsMedian:
            canvas.PrintTab(QString::number(candidate.fAboveCount));
            canvas.PrintTab(QString::number(candidate.fMedianCount));
            canvas.PrintTab(QString::number(candidate.fBelowCount));
            canvas.PrintTab(raw(candidate.fTotalScore));
            canvas.PrintTab(candidate.fExamResult);
            break;
        case rsResult:
            canvas.PrintTab(QString::number(candidate.fPassCount));
            canvas.PrintTab(QString::number(candidate.fFailCount));
            canvas.PrintTab(candidate.fExamResult);
            break;
        default:
            break;
        }
    }
    canvas.NewLine();
}

void TStationScoresReport::PrintStationCells(TReportCanvas& canvas, TReportCand& candidate, int index)
{
    const TExamSettings& settings = fSession.ExamSettings();
    TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
    TStationScores* copy = candidate.StationScores(index);
    const TExaminerScores* total = TotalEntry(copy);
    const auto print = [&settings](float value, TNumberPrintPurpose purpose) {
        return settings.Print(value, purpose, {poDelta});
    };
    switch (fReportStyle) {
    case rsScore:
        canvas.PrintTab(print(Score(total), ppRaw));
        break;
    case rsGrade:
        canvas.PrintTab(station.fGrades.Count() == 0 ? QString() : print(Grade(total), ppGrade));
        break;
    case rsMedian: {
        const TScoreAxis axis = fScoreSelection.fScoreAxis;
        const float median = axis == saPercent || axis == saCappedPercent ? station.fStationStats.fPCMedian
                                                                          : station.fStationStats.fMedian;
        const float score = Score(total);
        if (std::isnan(score) || std::isnan(median)) {
            canvas.PrintTab(QStringLiteral("-"));
        } else if (median - score > fTolerance) {
            canvas.PrintTab(QStringLiteral("B"));
            ++candidate.fBelowCount;
        } else if (std::abs(score - median) >= fTolerance) {
            canvas.PrintTab(QStringLiteral("A"));
            ++candidate.fAboveCount;
        } else {
            canvas.PrintTab(QStringLiteral("M"));
            ++candidate.fMedianCount;
        }
        break;
    }
    case rsResult:
        if (copy != nullptr && Passed(station, *copy)) {
            canvas.PrintTab(QStringLiteral("P"));
            ++candidate.fPassCount;
        } else {
            canvas.PrintTab(QStringLiteral("F"));
            ++candidate.fFailCount;
        }
        break;
    case rsResultGrade:
        canvas.PrintTab(print(Score(total), ppRaw));
        canvas.PrintTab(copy != nullptr && Passed(station, *copy) ? QStringLiteral("P") : QStringLiteral("F"));
        canvas.PrintTab(print(station.fPassMark, ppRaw));
        canvas.PrintTab(print(Grade(total), ppGrade));
        break;
    case rsExaminer: {
        float examiner = qQNaN();
        float rolePlayer = qQNaN();
        if (copy != nullptr) {
            examiner = ReadScore(*copy, ptExaminer);
            if (std::isnan(examiner)) {
                examiner = ReadScore(*copy, ptCandidate);
            }
            rolePlayer = ReadScore(*copy, ptRolePlayer);
        }
        const float overall = std::isnan(examiner) && std::isnan(rolePlayer) ? qQNaN() : Score(total);
        canvas.PrintTab(print(examiner, ppRaw));
        canvas.PrintTab(print(rolePlayer, ppRaw));
        canvas.PrintTab(print(overall, ppRaw));
        canvas.PrintTab(print(Grade(total), ppGrade));
        break;
    }
    }
}

void TStationScoresReport::PrintStatistics(TReportCanvas& canvas, int page)
{
    const TExamSettings& settings = fSession.ExamSettings();
    canvas.NewLine();
    if (canvas.LinesLeft() < 6) {
        canvas.NewPage();
        PrintHeadings(canvas, page, true);
    }
    const std::vector<int> stations = StationsOn(page);
    const bool last = IsLastPage(page);
    canvas.ClearTabs();
    canvas.SetTab(fLeft, pjRight, fBlockWidth, 0.1, bxNone);
    double x = fLeft + fBlockWidth;
    if (StationCellsShown()) {
        for (std::size_t station = 0; station < stations.size(); ++station) {
            canvas.SetTab(x, pjCenter, fLayout.CellWidth * CellsPerStation(), 0, bxAll);
            x += fLayout.CellWidth * CellsPerStation();
        }
    }
    if (last) {
        canvas.SetTab(x, pjCenter, fTotalWidth, 0, bxAll);
    }
    std::vector<TStatistics*> columns;
    if (StationCellsShown()) {
        for (const int index : stations) {
            columns.push_back(&fStationList[static_cast<std::size_t>(index)]->fStationStats);
        }
    }
    for (TStatistics* statistics : columns) {
        statistics->Calculate();
    }
    TStatistics* candidates = last ? &fCandList->fCandidateStats : nullptr;
    if (candidates != nullptr) {
        candidates->Calculate();
    }
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    const bool raw = axis == saRaw || axis == saCapped;
    const bool percent = axis == saPercent || axis == saCappedPercent;

    struct TLine
    {
        QString Label;
        QString Short;
        float TStatistics::*Raw;
        TNumberPrintPurpose RawPurpose;
        float TStatistics::*Percent;
        TNumberPrintPurpose PercentPurpose;
        int Shade;
    };

    const TLine lines[] = {
        {QStringLiteral("Mean"),
         QStringLiteral("Mean"),
         &TStatistics::fMean,
         ppStatsRaw,
         &TStatistics::fPCMean,
         ppStatsPercent,
         0},
        {QStringLiteral("Standard Deviation"),
         QStringLiteral("Std. Dev."),
         &TStatistics::fStdDev,
         ppStatsRaw,
         &TStatistics::fPCStdDev,
         ppStatsPercent,
         Shade},
        {QStringLiteral("Median"),
         QStringLiteral("Median"),
         &TStatistics::fMedian,
         ppStatsRaw,
         &TStatistics::fPCMedian,
         ppStatsPercent,
         0},
        {QStringLiteral("Lowest Score"),
         QStringLiteral("Low"),
         &TStatistics::fLowRange,
         ppRaw,
         &TStatistics::fPCLowRange,
         ppPercent,
         Shade},
        {QStringLiteral("Highest Score"),
         QStringLiteral("High"),
         &TStatistics::fHighRange,
         ppRaw,
         &TStatistics::fPCHighRange,
         ppPercent,
         0},
    };
    const auto value = [&](const TStatistics& statistics, const TLine& line, bool overallMedian) {
        if (!raw && !percent) {
            return QString();
        }
        const float number = raw ? statistics.*line.Raw : statistics.*line.Percent;
        const TNumberPrintPurpose purpose = raw ? line.RawPurpose : line.PercentPurpose;
        return settings.Print(number, purpose, overallMedian ? TNumberPrintOptions() : TNumberPrintOptions {poDelta});
    };
    canvas.SetFont(Font, 12);
    canvas.SetBold(false);
    for (const TLine& line : lines) {
        canvas.SetTabShade(line.Shade);
        canvas.PrintTab(canvas.TextWidth(line.Label) >= fBlockWidth ? line.Short : line.Label);
        for (const TStatistics* statistics : columns) {
            canvas.PrintTab(value(*statistics, line, false));
        }
        if (candidates != nullptr) {
            canvas.PrintTab(value(*candidates, line, line.Raw == &TStatistics::fMedian));
        }
        canvas.NewLine();
    }
    canvas.SetTabShade(0);
    const QString note = QStringLiteral("(Scored ") + settings.StationLabel + QStringLiteral("s Only)");
    if (canvas.TextWidth(note) < fBlockWidth) {
        canvas.ClearTabs();
        canvas.SetTab(fLeft, pjRight, fBlockWidth, 0.1, bxNone);
        canvas.PrintTab(note);
    } else {
        canvas.PrintLeft(note, fLeft);
    }
    canvas.NewLine();
}
