/*
 * Writes the scores given by individual examiners as text, one line per attended candidate.
 * DoExecute prepares the run in a fixed order: station list, station choice, scoring, candidates,
 * examiners, calculation, sorting and naming options; a preparing step that fails or is declined
 * ends it without a file. WriteFile then walks candidates, stations, person types and examiners,
 * gathers the cells by column name in a table and hands the finished lines to SaveLines.
 * fChosenStation is a station number while WriteFile takes a position in fStationList; a negative
 * value means all stations in both.
 */
#include "reporting/ExaminerScoresExport.h"

#include <QScopeGuard>

#include "foundation/DatabaseIniFile.h"
#include "foundation/PathTags.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/ExportColumnTable.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/SaveStringsToFile.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresExport.h"

namespace
{
    // A column's long and short name.
    struct TExaminerColumnNames
    {
        QString Long;
        QString Short;
    };
} // namespace

QString TExaminerScoresExport::ExportFileName() const
{
    return fExportFileName;
}

void TExaminerScoresExport::SetExportFileName(const QString& value)
{
    fExportFileName = value;
}

bool TExaminerScoresExport::ExportStationScores() const
{
    return fExportStationScores;
}

void TExaminerScoresExport::SetExportStationScores(bool value)
{
    fExportStationScores = value;
}

bool TExaminerScoresExport::Written() const
{
    return fWritten;
}

void TExaminerScoresExport::DoExecute()
{
    // Reset first, so that a run that ends early does not report the file of an earlier one.
    fWritten = false;
    fTitle = fSession.ExamSettings().ExaminerLabel + QStringLiteral(" Scores");
    fChosenStation = -1;
    if (fOSCE == nullptr || !LoadStationList()) {
        return;
    }
    // Plain pointers for the selection only; fLocalStationList keeps owning the stations.
    std::vector<TOSCEStation*> stations;
    for (const auto& station : fLocalStationList) {
        stations.push_back(station.get());
    }
    int option = -1;
    if (!ReportInteraction().SelectStation(
            QStringLiteral("Export ") + fTitle, QStringLiteral("TExaminerScoresExport"), stations, option)) {
        return;
    }
    fChosenStation = option;
    // Set up before the candidates are loaded, so the list is released on every way out from here
    // on, including a failed load, an exception and the normal end.
    const auto freeList = qScopeGuard([this] { FreeCandList(fCandList); });
    if (!SetupScoring() || !LoadCandidateList(fCandList, false) || !LoadExaminerList()) {
        return;
    }
    // Without any responses the calculation is skipped, not treated as a failure, and the export
    // goes on.
    if (fRespsExist && !CalculateScores(fCandList.get(), false)) {
        return;
    }
    // Sorting comes after the calculation and decides the order of the lines, as WriteFile takes
    // the candidates as they stand in the list.
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    const TDatabaseIniFile* ini = fSession.ExamIni();
    const QString section = TStationScoresExport::Section();
    // The naming options share the section of the station scores export, so changing them there
    // changes this file too. Without an ini file both are off: no header line, and long names.
    fFieldNames = ini != nullptr && ini->ReadBool(section, QStringLiteral("Field Names"), false);
    fShortNames = ini != nullptr && ini->ReadBool(section, QStringLiteral("Short Names"), false);
    if (fChosenStation < 0) {
        fWritten = WriteFile(-1);
        return;
    }
    // The chosen number is looked up among the station-score entries, and each entry that carries
    // it is written by its position. One successful write is enough for the run to count as
    // written.
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        if (fStationList[index]->fStationNo == fChosenStation && WriteFile(static_cast<int>(index))) {
            fWritten = true;
        }
    }
}

bool TExaminerScoresExport::Included(int index, int station) const
{
    // A station asked for by position is written even if it is a test station; the test setting
    // matters only when all stations are exported.
    if (station >= 0) {
        return index == station;
    }
    return !fStationList[static_cast<std::size_t>(index)]->fTestQuestion || fScoreSelection.fIncludeTest;
}

QString TExaminerScoresExport::ExaminerNumber(int examinerRef) const
{
    // The list is searched by the reference's decimal text, and the number shown is the fCandNo of
    // the object found.
    const int index = fExaminerList.IndexOf(QString::number(examinerRef));
    return index >= 0 ? fExaminerList.Objects(index)->fCandNo : QStringLiteral("000");
}

QString TExaminerScoresExport::SaveLines(const QStringList& lines)
{
    // The decoded path is what gets written and returned, while the status shows the name as it
    // was set, before decoding.
    const QString target = FileDecode(fExportFileName, poCreateFolder);
    if (!SaveStringsToFile(lines, target)) {
        return {};
    }
    MainWindowPort().SetStatus(QStringLiteral("Export File ") + fExportFileName + QStringLiteral(" Created"));
    return target;
}

bool TExaminerScoresExport::WriteFile(int station)
{
    const TExamSettings& labels = fSession.ExamSettings();
    const auto name = [this](const TExaminerColumnNames& names) { return fShortNames ? names.Short : names.Long; };
    const TNumberPrintPurpose purpose = ScorePrintPurpose();
    const bool capped = fScoreSelection.fScoreAxis == saCapped || fScoreSelection.fScoreAxis == saCappedPercent;
    const TClientDef* client = fOSCE->fClientDef.get();
    const bool examinerSheets = client != nullptr && (client->fExaminerSheet || client->fRolePlayerSheet);
    // When the client uses examiner or role player sheets, the candidate's own entries are left
    // out; otherwise they come first, under the examiner label and "Ex".
    const QList<TPersonType> persons = examinerSheets ? QList<TPersonType> {ptExaminer, ptRolePlayer}
                                                      : QList<TPersonType> {ptCandidate, ptExaminer, ptRolePlayer};
    // Short column names are built from the first letters of the labels. With the labels Station,
    // Question and Item, the first item of question 2 at station 3 becomes S3Q2I1.
    const QString s = labels.StationLabel.left(1);
    const QString q = labels.QuestionLabel.left(1);
    const QString i = labels.ItemLabel.left(1);

    TExportColumnTable table;
    QStringList lines;
    for (const TReportCand* candidate : fCandList->Items()) {
        if (!candidate->fAttended) {
            continue;
        }
        table.ClearLine();
        table.Set(name({labels.CandLabel + QStringLiteral(" Number"), QStringLiteral("CandNo")}),
                  candidate->fCand->fCandNo);
        for (int index = 0; index < static_cast<int>(fStationList.size()); ++index) {
            const TStationScores* copy = candidate->StationScores(index);
            if (copy == nullptr || !Included(index, station)) {
                continue;
            }
            const QString n = QString::number(fStationList[static_cast<std::size_t>(index)]->fStationNo);
            const TExaminerColumnNames stationNames {labels.StationLabel + u' ' + n, s + n};
            for (const TPersonType person : persons) {
                const auto& entries = copy->fExaminerScores[static_cast<std::size_t>(person)];
                const bool rolePlayer = person == ptRolePlayer;
                const TExaminerColumnNames personNames {rolePlayer ? labels.RolePlayerLabel : labels.ExaminerLabel,
                                                        rolePlayer ? QStringLiteral("RP") : QStringLiteral("Ex")};
                // Entry 0 is the combined result, so the individual examiners start at 1, and c
                // serves directly as the number in the column name: the first is "Ex1" in short
                // form.
                for (std::size_t c = 1; c < entries.size(); ++c) {
                    const TExaminerScores& entry = *entries[c];
                    const QString examinerNo = ExaminerNumber(entry.fExaminerRef);
                    const TExaminerColumnNames examinerNames {personNames.Long + u' ' + QString::number(c),
                                                              personNames.Short + QString::number(c)};
                    const auto setPair = [&](TExaminerColumnNames a,
                                             TExaminerColumnNames b,
                                             const QString& aValue,
                                             const QString& bValue) {
                        // Pair gets both keys as changeable copies before either cell is set, so
                        // the values go under the names as Pair leaves them. This matters because
                        // the examiner's column name is the same for each of that examiner's
                        // scores.
                        QString aKey = name(a);
                        QString bKey = name(b);
                        TExportColumnTable::Pair(aKey, bKey);
                        table.Set(aKey, aValue);
                        table.Set(bKey, bValue);
                    };
                    if (fExportStationScores) {
                        // In this mode the station's column takes the examiner's score and the
                        // examiner's column takes the grade text; the single responses are then
                        // skipped.
                        setPair(stationNames,
                                examinerNames,
                                labels.Print(entry.fScore, purpose, {}),
                                entry.fStationGradeText);
                        continue;
                    }
                    // Specials belong to no question, so their names leave that part out: the
                    // second special at station 3 is S3I2 in short form with the labels above.
                    for (std::size_t r = 0; r < entry.SpecialCount(); ++r) {
                        const QString rn = QString::number(r + 1);
                        setPair(examinerNames,
                                {stationNames.Long + QStringLiteral(", ") + labels.ItemLabel + u' ' + rn
                                     + QStringLiteral(" Score"),
                                 stationNames.Short + i + rn},
                                examinerNo,
                                labels.Print(entry.Special(r).Score(), purpose, {}));
                    }
                    for (std::size_t k = 0; k < entry.QuestionCount(); ++k) {
                        const TQuestionScores question = entry.Question(k);
                        const QString kn = QString::number(k + 1);
                        // Questions and responses are numbered by their position in the
                        // definition, counted from 1, not by any number stored with them.
                        for (std::size_t r = 0; r < question.ResponseCount(); ++r) {
                            const QString rn = QString::number(r + 1);
                            setPair(examinerNames,
                                    {stationNames.Long + QStringLiteral(", ") + labels.QuestionLabel + u' ' + kn
                                         + QStringLiteral(", ") + labels.ItemLabel + u' ' + rn
                                         + QStringLiteral(" Score"),
                                     stationNames.Short + q + kn + i + rn},
                                    examinerNo,
                                    labels.Print(question.Response(r).Score(), purpose, {poTrailingZeroes}));
                        }
                    }
                }
            }
            if (fExportStationScores) {
                const auto& total = copy->fExaminerScores[ptTotal];
                // The final score is the first entry of the total list. A station without one
                // still sets the column, with an empty text, so that it exists.
                table.Set(name({stationNames.Long + QStringLiteral(", Final"),
                                stationNames.Short + QStringLiteral(",Final")}),
                          total.empty() ? QString() : labels.Print(total.front()->fScore, ppStatsRaw, {}));
                table.Set(QStringLiteral("P/F"), QString());
            }
        }
        if (fExportStationScores) {
            // Totals follow the score axis: either capped axis, score or percent, selects both
            // capped totals, and any other axis the uncapped ones.
            table.Set(name({QStringLiteral("Raw Total"), QStringLiteral("Raw")}),
                      labels.Print(capped ? candidate->fTotalCapped : candidate->fTotalRaw, ppStatsRaw, {}));
            table.Set(
                QStringLiteral("%"),
                labels.Print(capped ? candidate->fTotalCappedPercent : candidate->fTotalPercent, ppStatsPercent, {}));
        } else {
            table.Set(name({labels.ExamLabel + QStringLiteral(" Score"), QStringLiteral("Score")}),
                      labels.Print(candidate->fTotalScore, purpose, {poTrailingZeroes}));
        }
        lines << table.Line();
    }
    // The header can be built only after the loop, since columns are added as candidates bring
    // them; a column first met at the last candidate must appear in it too.
    if (fFieldNames) {
        lines.prepend(table.Header());
    }
    const QString target = SaveLines(lines);
    // An empty path means that nothing was saved, so the user is not asked to open the file and
    // the station does not count as written.
    if (target.isEmpty()) {
        return false;
    }
    ReportInteraction().AskToOpenExportedFile(target);
    return true;
}
