/*
 * Writes the candidates' scores to one text file, or to one file per station. DoExecute reads the
 * options, lets the user choose a station, loads and scores the candidates, and picks the stations
 * to export. Source gathers everything the columns need, and WriteFile turns it into lines, saves
 * them and tells the user. The outcome is kept in fWritten, which Written returns.
 */
#include "reporting/StationScoresExport.h"

#include <algorithm>

#include <QScopeGuard>
#include <QStringList>

#include "foundation/DatabaseIniFile.h"
#include "foundation/PathTags.h"
#include "model/ClientDef.h"
#include "model/ExamSettings.h"
#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/SaveStringsToFile.h"
#include "reporting/ScoreExportColumns.h"
#include "reporting/StationScores.h"

namespace
{
    // Older spreadsheets open no more columns than this.
    constexpr int SpreadsheetColumns = 256;

    // Without examination settings, or without the key, an option reads as false.
    bool ReadOption(const TGlobals& session, const QString& key)
    {
        const TDatabaseIniFile* ini = session.ExamIni();
        return ini != nullptr && ini->ReadBool(TStationScoresExport::Section(), key, false);
    }

    // Each extra field is switched on by an option whose key is the field's own description, so a
    // changed description no longer finds its stored choice. The pointers refer to the
    // definition's fields and are valid as long as those are.
    QList<const TExtraField*> ChosenExtras(const TGlobals& session, const TSheetDef* definition)
    {
        QList<const TExtraField*> chosen;
        if (definition == nullptr) {
            return chosen;
        }
        const TExtraFields& fields = definition->ExtraFields();
        for (int index = 0; index < fields.Count(); ++index) {
            if (ReadOption(session, fields.Items(index)->fDescription)) {
                chosen.append(fields.Items(index));
            }
        }
        return chosen;
    }
} // namespace

QString TStationScoresExport::ExportFileName() const
{
    return fExportFileName;
}

void TStationScoresExport::SetExportFileName(const QString& value)
{
    fExportFileName = value;
}

bool TStationScoresExport::Written() const
{
    return fWritten;
}

QString TStationScoresExport::Section()
{
    return QStringLiteral("Export Options");
}

// Puts label and position before the first dot of the file name; dots in folder names are ignored.
// With label "Station" and position 3, "out.d/scores.v1.csv" becomes
// "out.d/scoresStation3.v1.csv". A name without a dot gets them in front: "out/scores" becomes
// "out/Station3scores".
QString TStationScoresExport::StationFileName(const QString& fileName, const QString& stationLabel, int position)
{
    // When there is no separator both searches give -1, so the name starts at 0.
    const qsizetype nameStart = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = fileName.indexOf(u'.', nameStart);
    const qsizetype at = dot < 0 ? nameStart : dot;
    return fileName.left(at) + stationLabel + QString::number(position) + fileName.mid(at);
}

void TStationScoresExport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    // Showing scores is dropped when none of the four score fields is exported; one of them is
    // enough to keep it.
    if (!fFields.Contains(eoResponseScores) && !fFields.Contains(eoQuestionScores) && !fFields.Contains(eoStationScores)
        && !fFields.Contains(eoTotalScore)) {
        options.Exclude(ssoShowScore);
    }
}

bool TStationScoresExport::ChooseStation()
{
    return ChooseReportStation(*fOSCE,
                               fLocalStationList,
                               QStringLiteral("Print ") + fSession.ExamSettings().StationLabel
                                   + QStringLiteral(" Scores"),
                               QStringLiteral("TStationScoresExport"),
                               fChosenStation);
}

// Needs fOSCE, the loaded lists and fFieldNames to be set already. The result points into this
// report's settings and station list, so it must not be used after those change.
TScoreExportSource TStationScoresExport::Source() const
{
    TScoreExportSource source;
    source.Labels = &fSession.ExamSettings();
    source.Fields = fFields;
    source.CandExtras = ChosenExtras(fSession, fOSCE->fClientDef.get());
    source.SheetExtras = ChosenExtras(fSession, fOSCE->fSheetDef.get());
    source.Stations = &fStationList;
    source.IncludeTest = fScoreSelection.fIncludeTest;
    for (const TPersonType person : {ptCandidate, ptExaminer, ptRolePlayer}) {
        // Without a client definition the candidate is the sole person exported.
        if (fOSCE->fClientDef ? fOSCE->fClientDef->SupportsScoring(person) : person == ptCandidate) {
            source.Persons.append(person);
        }
    }
    // Maps each examiner's reference to the examiner's number.
    for (int index = 0; index < fExaminerList.Count(); ++index) {
        const TCandidate* examiner = fExaminerList.Objects(index);
        source.ExaminerNumbers.insert(examiner->fCandRef, examiner->fCandNo);
    }
    // Short names affect the header line alone, so they are ignored when no header is written.
    source.ShortNames = fFieldNames && ReadOption(fSession, QStringLiteral("Short Names"));
    return source;
}

void TStationScoresExport::DoExecute()
{
    // Cleared first, so that every early return below leaves the export marked as not written.
    fWritten = false;
    const QString stationLabel = fSession.ExamSettings().StationLabel;
    fTitle = stationLabel + QStringLiteral(" Scores");
    const bool restStations = ReadOption(fSession, QStringLiteral("Rest Stations"));
    LoadFieldOptions(Section(), false);
    // A value below 0 means all stations; ChooseStation may replace it.
    fChosenStation = -1;
    if (fOSCE == nullptr || !LoadStationList() || !ChooseStation()) {
        return;
    }
    // Frees the candidates on every way out from here, so nothing may keep pointers to them after
    // this method.
    const auto freeList = qScopeGuard([this] { FreeCandList(fCandList); });
    if (!LoadCandidateList(fCandList, false) || !LoadExaminerList()) {
        return;
    }
    // Scores are set up and calculated just when there are responses; without them the export goes
    // on with the details alone.
    if (fRespsExist && (!SetupScoring() || !CalculateScores(fCandList.get(), restStations))) {
        return;
    }
    // With cstNone the candidates stay in the order in which they were loaded.
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    // Must be read before Source is called, which uses it for the short names.
    fFieldNames = ReadOption(fSession, QStringLiteral("Field Names"));
    // Without responses nobody can be told absent: every candidate gets a line of details.
    fAbsentees = !fRespsExist || ReadOption(fSession, QStringLiteral("Absentees"));
    const bool separate = ReadOption(fSession, QStringLiteral("Separate Files"));
    const TScoreExportSource source = Source();

    // Holds indexes into fStationList, not station numbers. A chosen station is matched by its
    // number, and the first match is taken even if it is a test question; otherwise test questions
    // are left out unless the score selection includes them.
    std::vector<int> stations;
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        const TStationScores& station = *fStationList[index];
        if (fChosenStation >= 0 ? station.fStationNo == fChosenStation && stations.empty()
                                : !station.fTestQuestion || fScoreSelection.fIncludeTest) {
            stations.push_back(static_cast<int>(index));
        }
    }
    // Lines without a value would still be written and the export called complete.
    if (TScoreExportColumns(source, stations).ColumnCount() == 0) {
        TPromptMessage warning;
        warning.Kind = pkWarning;
        warning.Text = QStringLiteral("No columns have been chosen for the export: no file was written.");
        ModelPrompt().Show(warning);
        return;
    }

    bool written = true;
    if (fChosenStation >= 0) {
        written = WriteFile(source, stations, fExportFileName, false);
    } else {
        const std::vector<int>& all = stations;
        if (separate) {
            for (const int index : all) {
                // The number in the name is the place in fStationList, counted from 1. If the
                // second of three stations is left out, the files are numbered 1 and 3.
                const QString name = StationFileName(fExportFileName, stationLabel, index + 1);
                // WriteFile stands before the && so that it still runs after an earlier failure:
                // the remaining stations are written, but the result stays false.
                written = WriteFile(source, {index}, name, false) && written;
            }
        } else {
            written = WriteFile(source, all, fExportFileName, true);
        }
    }
    fWritten = written;
}

// Returns false when saving fails, before any message or question. With separate files it runs
// once per station, so the user is asked to open each file in turn.
bool TStationScoresExport::WriteFile(const TScoreExportSource& source,
                                     const std::vector<int>& stations,
                                     const QString& fileName,
                                     bool allStations)
{
    const TScoreExportColumns columns(source, stations);
    QStringList lines;
    // One line more than the candidates, for the header.
    lines.reserve(fCandList->Count() + 1);
    if (fFieldNames) {
        lines << columns.Header();
    }
    for (const TReportCand* candidate : fCandList->Items()) {
        if (candidate->fAttended || fAbsentees) {
            lines << columns.Line(*candidate);
        }
    }
    // Saving and opening use the decoded path, while the messages show the name as it was entered
    // or built.
    const QString target = FileDecode(fileName, poCreateFolder);
    if (!SaveStringsToFile(lines, target)) {
        return false;
    }
    MainWindowPort().SetStatus(QStringLiteral("Export File '") + fileName + QStringLiteral("' created"));
    // Applies to the file of all stations: 256 columns pass without a warning, 257 bring it up.
    // The file has been saved by then, and the warning does not change the result.
    if (allStations && columns.ColumnCount() > SpreadsheetColumns) {
        TPromptMessage warning;
        warning.Kind = pkWarning;
        warning.Text = QStringLiteral("Export File '") + fileName
                       + QStringLiteral("' created.\r\n\r\nWARNING\r\nThere are more than 256 columns in the export "
                                        "file.\r\nThe file may not open correctly in older versions of Microsoft "
                                        "Excel.");
        warning.Buttons = {pbOK, pbHelp};
        ModelPrompt().Show(warning);
    }
    ReportInteraction().AskToOpenExportedFile(target);
    return true;
}
