/*
 * Scores the examination anew under a forced raw-score style and writes the resulting figures as
 * one binary file. DoExecute swaps the style in, runs the scoring steps of the base report, lets
 * BuildFile gather the records in memory and passes them to WriteFile. BuildFile reads fCandList
 * and fStationList, so it may run only after those steps have succeeded. Records follow one
 * another from the examination down to station, person, question and response, and a statistics
 * object is calculated just before its figures are read. Two guards in DoExecute put the user's
 * style back and free the candidates on the way out.
 */
#include "reporting/StatsExportBN.h"

#include <QLocale>
#include <QSaveFile>
#include <QScopeGuard>

#include "platform/base/TwError.h"
#include "foundation/OnLeave.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/BankStatsFile.h"
#include "reporting/ReportCandList.h"
#include "reporting/SaveStringsToFile.h"
#include "reporting/StationScores.h"

namespace
{
    // "dd/mm/yyyy" with the locale's date separator.
    QString ExamDate(const QDateTime& date)
    {
        // Index 2 is the separator because the format is taken to start with a two-character
        // field: "dd.MM.yyyy" gives a dot.
        const QChar separator = TGlobals::DateFormatOf(QLocale()).at(2);
        return date.date().toString(QStringLiteral("dd%1MM%1yyyy").arg(separator));
    }

    // The person is used directly as an index into fQuestionList, so it must be within that array.
    // Hidden questions are not counted, so the result can be lower than the highest question
    // position BuildFile writes.
    int ShownQuestions(const TStationScores& station, int person)
    {
        int shown = 0;
        for (const auto& question : station.fQuestionList[std::size_t(person)]) {
            shown += question->ShowQuestion() ? 1 : 0;
        }
        return shown;
    }

    // A question or response without statistics gets default figures, so its record is still
    // written and the records after it keep their place.
    TBankStatsFigures Figures(TStatistics* stats)
    {
        if (stats == nullptr) {
            return {};
        }
        stats->Calculate();
        return BankStatsFiguresOf(*stats);
    }
} // namespace

QString TStatsExportBN::ExportFileName() const
{
    return fExportFileName;
}

void TStatsExportBN::SetExportFileName(const QString& value)
{
    fExportFileName = value;
}

bool TStatsExportBN::Written() const
{
    return fWritten;
}

// Both sheets give 2 on a role-play station but 1 on an interactive one, where the role-player
// sheet does not count. BuildFile also uses the result as the last person index it visits.
int TStatsExportBN::ExtraPersons(const TClientDef* client, TOSCEStnStyle style)
{
    if (client == nullptr) {
        return 0;
    }
    int persons = 0;
    if (client->fExaminerSheet && (style == ossWritten || style == ossInteractive || style == ossRolePlay)) {
        ++persons;
    }
    if (client->fRolePlayerSheet && style == ossRolePlay) {
        ++persons;
    }
    return persons;
}

// Only these five settings are overwritten. The others stay as the user chose them, among them
// fIncludeTest, which BuildFile writes into the examination's record.
void TStatsExportBN::ForceScoring(TScoreSelection& selection)
{
    selection.fScoreAxis = saRaw;
    selection.fOnlyPassed = false;
    selection.fCardinal = false;
    selection.fEssNegative = esIgnore;
    selection.fEssPositive = esIgnore;
}

void TStatsExportBN::GetScoreOptions(TScoreSelectionOptions& options) const
{
    // The exclusions come after the base class has set its options, so that it cannot put them
    // back.
    TOSCEReport::GetScoreOptions(options);
    LimitScoreOptions(options);
}

void TStatsExportBN::LimitScoreOptions(TScoreSelectionOptions& options)
{
    options.Exclude(ssoShowScore);
    options.Exclude(ssoShowCountQuestionsPassed);
    options.Exclude(ssoShowScoreQuestionsPassed);
}

void TStatsExportBN::DoExecute()
{
    // Cleared first, so that a run that returns early does not leave the success of an earlier one
    // in Written().
    fWritten = false;
    fTitle = QStringLiteral("Export Statistics to Brenholt");
    if (fOSCE == nullptr) {
        return;
    }
    // The user's own style, as Execute read it from the settings.
    const TScoreSelection own = fScoreSelection;
    // The copy above has to be taken before this call, which overwrites the member in place.
    ForceScoring(fScoreSelection);
    // Set up before the scoring starts, so that the early returns below free the list as well,
    // while BuildFile still finds it filled.
    const auto release = qScopeGuard([this] { FreeCandList(fCandList); });
    const bool setUp = SetupScoring();
    // The scoring dialog stores the style it was given; the user's own is the next report's default again. Storing it
    // writes the user's settings, which a lost connection refuses.
    const auto restore = OnLeave([this, own, setUp] {
        if (setUp) {
            // Saving comes first because the load reads back what is stored, which turns the
            // member from the forced style into the user's own again.
            own.SaveToUser(fSession);
            fScoreSelection.LoadFromUser(fSession);
        }
    });
    // The steps build on one another, and the first that fails ends the run with fWritten still
    // false.
    if (!setUp || !LoadCandidateList(fCandList, false) || !CalculateScores(fCandList.get(), false)
        || !CalculateStatistics()) {
        return;
    }
    // WriteFile fails in two ways: it returns false after showing its own message when the file
    // cannot be opened, and throws when writing breaks off. The exception is reported here, so
    // either failure is shown once.
    try {
        fWritten = WriteFile(BuildFile());
    } catch (const std::exception& e) {
        PromptErrorDetails(QStringLiteral("The statistics file '%1' was not written.").arg(fExportFileName), &e);
        return;
    }
    if (fWritten) {
        PromptInformation(QStringLiteral("Export File '%1' created").arg(fExportFileName));
    }
}

TBankStatsFile TStatsExportBN::BuildFile()
{
    TBankStatsFile file;
    file.AddHeader();
    TStatistics& totals = fCandList->fCandidateStats;
    totals.Calculate();
    // Counted in a pass of its own because the examination's record carries the number and
    // precedes the stations. The test is the same as in the loop below, so the number matches the
    // station records that follow.
    int stations = 0;
    for (const auto& station : fStationList) {
        stations += StationShown(*station) ? 1 : 0;
    }
    // A bank number of 0 or less means none is set: with fBNExamNo 0 and fExamNo 12 the record
    // carries 12.
    file.AddExam({.Number = fOSCE->fBNExamNo > 0 ? fOSCE->fBNExamNo : fOSCE->fExamNo,
                  .Date = ExamDate(fOSCE->fExamDate),
                  .Name = fOSCE->fName,
                  .Cands = totals.fNoOfCands,
                  .Stations = stations,
                  .IncludeTest = fScoreSelection.fIncludeTest});
    const TClientDef* client = fOSCE->fClientDef.get();
    for (const auto& scores : fStationList) {
        if (!StationShown(*scores)) {
            continue;
        }
        TStationScores& station = *scores;
        const int number = station.fStationNo;
        const TOSCEStation* definition = station.fStation.get();
        const int persons = definition != nullptr ? ExtraPersons(client, definition->StationDetail().fStnStyle) : 0;
        TStatistics& stationStats = station.fStationStats;
        stationStats.Calculate();
        // The fourth value has two meanings: the number of extra persons if there are some, else
        // the number of shown candidate questions. With 2 extra persons it is 2; with none, and 4
        // of 5 questions shown, it is 4.
        file.AddStation(number,
                        definition != nullptr ? definition->Values().fBNBankName : QString(),
                        definition != nullptr ? definition->Values().fBNBankNumber : 0,
                        persons > 0 ? persons : ShownQuestions(station, ptCandidate),
                        stationStats.fMean,
                        stationStats.fStdDev);
        file.AddStationStats(number, persons, BankStatsFiguresOf(stationStats));
        // The upper bound is included: 2 extra persons give three passes, 0 to 2. Without extra
        // persons there is one pass and no person record, and the questions follow the station
        // directly.
        for (int person = 0; person <= persons; ++person) {
            if (persons > 0) {
                file.AddPerson(number, person, ShownQuestions(station, person));
            }
            const auto& questions = station.fQuestionList[std::size_t(person)];
            for (std::size_t q = 0; q < questions.size(); ++q) {
                TQuestionTemplate& question = *questions[q];
                if (!question.ShowQuestion()) {
                    continue;
                }
                // The position comes from the full list, so hidden questions leave gaps: with the
                // second of three hidden, 1 and 3 are written.
                const int position = int(q) + 1;
                // Neither this call nor the one for responses names the person, and positions
                // start at 1 again for the next one. The calls must therefore stay behind the
                // AddPerson they belong to.
                file.AddQuestion(
                    number, position, int(question.fResponses.size()), Figures(question.fQuestionStats.get()));
                for (std::size_t r = 0; r < question.fResponses.size(); ++r) {
                    file.AddResponse(
                        number, position, int(r) + 1, Figures(question.fResponses[r].fResponseStats.get()));
                }
            }
        }
    }
    return file;
}

bool TStatsExportBN::WriteFile(const TBankStatsFile& file)
{
    // Written under a temporary name and moved into place only when complete.
    QSaveFile out(fExportFileName);
    if (!out.open(QIODevice::WriteOnly)) {
        const ETwError details(out.errorString());
        PromptErrorDetails(FileCreateErrorText(fExportFileName), &details);
        return false;
    }
    // The commit is tried only when the whole content was taken. Leaving without it makes
    // QSaveFile drop the temporary file, and an existing export keeps its content.
    if (out.write(file.Bytes()) != file.Bytes().size() || !out.commit()) {
        throw ETwError(QStringLiteral("Error writing '%1': %2").arg(fExportFileName, out.errorString()));
    }
    return true;
}
