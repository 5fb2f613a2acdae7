/*
 * Calculates the statistics of an examination and saves them as comma-separated text under the
 * name given through SetExportFileName. DoExecute loads, scores, builds the lines and saves, in
 * that order, and returns at the first step that fails; Written() then tells the outcome. Lines
 * decides which rows exist and Line fills one row, and both must pick their columns by the same
 * flags in the same order, or the field names no longer stand above their values.
 */
#include "reporting/StationStatsExport.h"

#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/PathTags.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/SaveStringsToFile.h"
#include "reporting/StationScores.h"
#include "reporting/StatisticsReport.h"

namespace
{
    const QString Total = QStringLiteral("Total");

    // The quotes keep a comma inside a label from being read as a column separator.
    QString QuotedStatsText(const QString& text)
    {
        return u'"' + text + u'"';
    }
} // namespace

QString TStationStatsExport::ExportFileName() const
{
    return fExportFileName;
}

void TStationStatsExport::SetExportFileName(const QString& value)
{
    fExportFileName = value;
}

bool TStationStatsExport::Written() const
{
    return fWritten;
}

void TStationStatsExport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Exclude(ssoShowCountQuestionsPassed);
    options.Exclude(ssoShowScoreQuestionsPassed);
}

// Asks for a station only when the examination is a written one; otherwise fChosenStation keeps
// the -1 set by DoExecute, which stands for all stations. False ends the run without a file.
bool TStationStatsExport::ChooseStation()
{
    if (fOSCE->fStyle != osWritten) {
        return true;
    }
    std::vector<TOSCEStation*> stations;
    // These are borrowed pointers; fLocalStationList keeps the stations alive while the choice is
    // made.
    for (const auto& station : fLocalStationList) {
        stations.push_back(station.get());
    }
    int option = static_cast<int>(stations.size());
    if (!ReportInteraction().SelectStation(
            QStringLiteral("Print ") + fTitle, QStringLiteral("TStationStatsExport"), stations, option)) {
        return false;
    }
    fChosenStation = option;
    return true;
}

void TStationStatsExport::DoExecute()
{
    // Reset before the first return, so that a run that fails does not report the success of an
    // earlier one.
    fWritten = false;
    fTitle = QStringLiteral("Export Statistics");
    fChosenStation = -1;
    // The null test comes first because ChooseStation dereferences fOSCE.
    if (fOSCE == nullptr || !LoadStationList() || !ChooseStation()) {
        return;
    }
    // Set up before the candidates are loaded, so the list is released on every return from here
    // on, yet lives until Lines has read the examination's statistics from it.
    const auto freeList = qScopeGuard([this] { FreeCandList(fCandList); });
    if (!SetupScoring() || !LoadCandidateList(fCandList, false) || !CalculateScores(fCandList.get(), false)
        || !CalculateStatistics()) {
        return;
    }
    TStatsExportOptions options;
    // Without an ini file the options keep the values they were constructed with.
    if (const TDatabaseIniFile* ini = fSession.ExamIni()) {
        options.Read(*ini, fSession.ExamSettings());
    }
    // Every line is built before the file is touched: a failure part-way leaves no file behind.
    const QStringList lines = Lines(options);
    // The decoded path is kept, so that the file offered for opening is the one that was saved.
    const QString target = FileDecode(fExportFileName, poCreateFolder);
    if (!SaveStringsToFile(lines, target)) {
        return;
    }
    fWritten = true;
    ReportInteraction().AskToOpenExportedFile(target);
}

QStringList TStationStatsExport::Lines(const TStatsExportOptions& options)
{
    const auto& objects = options.Objects;
    const auto& figures = options.Figures;
    const TExamSettings& labels = fSession.ExamSettings();
    // Item and response rows need the station's number to be identified, so any of the three
    // brings the column. An export of the examination's line alone has no identifying columns and
    // starts with the figures.
    fStationColumn = objects[soStation] || objects[soQuestion] || objects[soResponse];
    const TClientDef* client = fOSCE->fClientDef.get();
    fSheetTypeColumn = fStationColumn && client != nullptr && (client->fExaminerSheet || client->fRolePlayerSheet);
    QStringList lines;
    if (options.FieldNames) {
        QStringList names;
        if (fStationColumn) {
            names << labels.StationLabel + QStringLiteral(" Number");
        }
        if (fSheetTypeColumn) {
            names << QStringLiteral("Sheet Type");
        }
        // A response number means something only within its item, so response rows bring the item
        // column with them.
        if (objects[soQuestion] || objects[soResponse]) {
            names << labels.QuestionLabel + QStringLiteral(" Number");
        }
        if (objects[soResponse]) {
            names << labels.ItemLabel + QStringLiteral(" Number");
        }
        // Captions follow the index of the figure, while Line writes the figures in a fixed
        // sequence of its own; adding or moving a figure means changing both.
        const QStringList captions = TStatsExportOptions::FigureCaptions(labels);
        for (int index = 0; index < TStatsExportOptions::FigureCount; ++index) {
            if (figures[static_cast<std::size_t>(index)]) {
                names << captions[index];
            }
        }
        QStringList quoted;
        for (const QString& name : names) {
            quoted << QuotedStatsText(name);
        }
        lines << quoted.join(u',');
    }
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        TStationScores& station = *fStationList[index];
        // A chosen station is matched by its number alone, even if it is a test station. Without a
        // choice, test stations are left out unless the score selection includes them.
        if (fChosenStation >= 0 ? station.fStationNo != fChosenStation
                                : station.fTestQuestion && !fScoreSelection.fIncludeTest) {
            continue;
        }
        // Skipped stations still count: if the second is left out, the third is still written as
        // 3. Items and responses are numbered the same way.
        const int position = static_cast<int>(index) + 1;
        // Line takes the statistics as const and reads the results as they stand, so Calculate has
        // to run before each call.
        station.fStationStats.Calculate();
        if (objects[soStation]) {
            lines << Line(options, position, Total, 0, 0, station.fStationStats);
        }
        for (const TPersonType person : {ptCandidate, ptExaminer, ptRolePlayer, ptTotal, ptAll}) {
            const auto& questions = station.fQuestionList[static_cast<std::size_t>(person)];
            for (std::size_t q = 0; q < questions.size(); ++q) {
                TQuestionTemplate& question = *questions[q];
                if (!question.ShowQuestion() || !question.fQuestionStats) {
                    continue;
                }
                const int questionNo = static_cast<int>(q) + 1;
                question.fQuestionStats->Calculate();
                if (objects[soQuestion]) {
                    lines << Line(options,
                                  position,
                                  TStatisticsReport::SheetName(person),
                                  questionNo,
                                  0,
                                  *question.fQuestionStats);
                }
                // Responses are visited whether or not item rows are wanted, since soResponse can
                // be chosen without soQuestion.
                for (std::size_t r = 0; r < question.fResponses.size(); ++r) {
                    TResponseTemplate& response = question.fResponses[r];
                    if (!response.fResponseStats) {
                        continue;
                    }
                    response.fResponseStats->Calculate();
                    if (objects[soResponse]) {
                        lines << Line(options,
                                      position,
                                      TStatisticsReport::SheetName(person),
                                      questionNo,
                                      static_cast<int>(r) + 1,
                                      *response.fResponseStats);
                    }
                }
            }
        }
    }
    // The examination's line covers all stations, so it is left out when one station was chosen.
    if (fChosenStation < 0 && objects[soExam]) {
        fCandList->fCandidateStats.Calculate();
        lines << Line(options, 0, Total, 0, 0, fCandList->fCandidateStats);
    }
    return lines;
}

// Zero marks a level that does not apply. With all identifying columns present, response 2 of item
// 3 at station 4 starts with 4,"Candidate",3,2 and the station's own row with 4,"Total",0,0.
QString TStationStatsExport::Line(const TStatsExportOptions& options,
                                  int station,
                                  const QString& sheetType,
                                  int question,
                                  int response,
                                  const TStatistics& statistics) const
{
    const auto& objects = options.Objects;
    const auto& figures = options.Figures;
    const TExamSettings& labels = fSession.ExamSettings();
    // Any axis other than raw or capped takes the percentage mean and deviation; facility and
    // correlation are the same on every axis.
    const bool raw = fScoreSelection.fScoreAxis == saRaw || fScoreSelection.fScoreAxis == saCapped;
    const auto figure = [&labels](float value) { return labels.Print(value, ppAnalysis, {}); };
    QStringList values;
    if (fStationColumn) {
        values << QString::number(station);
    }
    if (fSheetTypeColumn) {
        values << QuotedStatsText(sheetType);
    }
    if (objects[soQuestion] || objects[soResponse]) {
        values << QString::number(question);
    }
    if (objects[soResponse]) {
        values << QString::number(response);
    }
    if (figures[sfCandidates]) {
        values << QString::number(statistics.fNoOfCands);
    }
    if (figures[sfPassed]) {
        values << QString::number(statistics.fNoPassed);
    }
    if (figures[sfMean]) {
        values << figure(raw ? statistics.fMean : statistics.fPCMean);
    }
    if (figures[sfFacility]) {
        values << figure(statistics.fFacility);
    }
    if (figures[sfStdDev]) {
        values << figure(raw ? statistics.fStdDev : statistics.fPCStdDev);
    }
    if (figures[sfCorrelation]) {
        values << figure(statistics.fCorrCoeff);
    }
    return values.join(u',');
}
