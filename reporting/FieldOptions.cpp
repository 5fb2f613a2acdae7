/*
 * Turns one section of the settings into a set of columns. A table pairs key names, built from the
 * examination's labels, with options and with the condition under which a key counts; the reader
 * walks it, skips rows whose condition fails and includes the option of each key stored as true.
 * Because labels are part of the keys, a changed label makes the reader look for another key, and
 * a choice stored under the former name then reads as false.
 */
#include "reporting/FieldOptions.h"

#include <vector>

#include <QString>

#include "foundation/MemIniFile.h"
#include "foundation/Plurals.h"
#include "model/ExamSettings.h"

namespace
{
    // Which rows of the key table a run reads.
    enum TFieldKeyCondition
    {
        fkExaminers,
        fkCandidates,
        fkAlways,
        fkResponses
    };

    struct TFieldKey
    {
        QString Key;
        TFieldOption Option;
        TFieldKeyCondition Condition;
    };

    // Several rows may lead to one option: the station "Grades" and "Overall ... Grades" keys both
    // give eoOverallStationGrades, so either one switches it on. The people rows reuse options
    // across the two kinds of run: "Examiner Number" gives eoCandNo in an examiner run but
    // eoExaminerNo in a candidate run. With the station label "Station", eoStartStn is read from
    // "Station" for examiners and from "Start Station" for candidates.
    std::vector<TFieldKey> FieldKeys(const TExamSettings& l)
    {
        const QString station = l.StationLabel;
        const QString exam = l.ExamLabel;
        return {
            {QStringLiteral("Examiner Number"), eoCandNo, fkExaminers},
            {QStringLiteral("Examiner Name"), eoCandName, fkExaminers},
            {station, eoStartStn, fkExaminers},
            {l.CandLabel + QStringLiteral(" Number"), eoCandNo, fkCandidates},
            {l.CandLabel + QStringLiteral(" Name"), eoCandName, fkCandidates},
            {QStringLiteral("Start ") + station, eoStartStn, fkCandidates},
            {QStringLiteral("Examiner Number"), eoExaminerNo, fkCandidates},
            {QStringLiteral("Centre"), eoCentre, fkAlways},
            {QStringLiteral("Date"), eoDate, fkAlways},
            {l.SessionLabel, eoSession, fkAlways},
            {l.CircuitLabel, eoCircuit, fkAlways},
            {l.ItemLabel + QStringLiteral(" Scores"), eoResponseScores, fkResponses},
            {l.ItemLabel + QStringLiteral(" Text"), eoResponseText, fkResponses},
            {l.QuestionLabel + QStringLiteral(" Scores"), eoQuestionScores, fkResponses},
            {l.QuestionLabel + QStringLiteral(" Grades"), eoQuestionGrades, fkResponses},
            {l.QuestionLabel + QLatin1Char(' ') + Pluralise(l.TopicsLabel), eoQuestionTopics, fkResponses},
            {station + QStringLiteral(" Scores"), eoStationScores, fkResponses},
            {station + QStringLiteral(" Grades"), eoOverallStationGrades, fkResponses},
            {QStringLiteral("Overall ") + station + QStringLiteral(" Grades"), eoOverallStationGrades, fkResponses},
            {QStringLiteral("Individual ") + station + QStringLiteral(" Grades"),
             eoIndividualStationGrades,
             fkResponses},
            {exam + QStringLiteral(" Score"), eoTotalScore, fkResponses},
            {exam + QStringLiteral(" Raw Score"), eoTotalRaw, fkResponses},
            {exam + QStringLiteral(" Percentage Score"), eoTotalPercent, fkResponses},
            {QStringLiteral("Capped ") + exam + QStringLiteral(" Raw Score"), eoCappedTotalRaw, fkResponses},
            {QStringLiteral("Capped ") + exam + QStringLiteral(" Percentage Score"), eoCappedTotalPercent, fkResponses},
            {exam + QStringLiteral(" Grade"), eoTotalGrade, fkResponses},
            {QStringLiteral("Count of correct and incorrect ") + l.ItemLabel + QLatin1Char('s'),
             eoCorrectCount,
             fkResponses},
            {QStringLiteral("Count of passed and failed ") + station + QLatin1Char('s'), eoPassFailCount, fkResponses},
        };
    }

    // The examiner and candidate rows exclude each other, which keeps the two "Examiner Number"
    // rows from both being read in one run.
    bool Applies(TFieldKeyCondition condition, bool examiners, bool respsExist)
    {
        switch (condition) {
        case fkExaminers:
            return examiners;
        case fkCandidates:
            return !examiners;
        case fkAlways:
            return true;
        case fkResponses:
            return respsExist;
        }
        // Reached only by a value outside the enumeration; such a row is not read.
        return false;
    }
} // namespace

TFieldOptions ReadFieldOptions(const TMemIniFile& ini,
                               const QString& section,
                               bool examiners,
                               bool respsExist,
                               const TExamSettings& labels)
{
    TFieldOptions fields;
    for (const TFieldKey& key : FieldKeys(labels)) {
        // The condition is tested first, so a key left in the section by another kind of run has
        // no effect.
        if (Applies(key.Condition, examiners, respsExist) && ini.ReadBool(section, key.Key, false)) {
            fields.Include(key.Option);
        }
    }
    return fields;
}
