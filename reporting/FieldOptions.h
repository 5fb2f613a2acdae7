#pragma once

#include "model/EnumSet.h"

// The columns a results list or a score export may show (bit n is member n; stored with the options).
enum TFieldOption : int
{
    eoCandNo,
    eoCandName,
    eoCentre,
    eoDate,
    eoSession,
    eoCircuit,
    eoStartStn,
    eoResponseScores,
    eoResponseText,
    eoQuestionScores,
    eoQuestionGrades,
    eoStationScores,
    eoOverallStationGrades,
    eoIndividualStationGrades,
    eoTotalScore,
    eoTotalRaw,
    eoTotalPercent,
    eoTotalGrade,
    eoCorrectCount,
    eoExaminerNo,
    eoPassFailCount,
    eoCappedTotalRaw,
    eoCappedTotalPercent,
    eoQuestionTopics
};

using TFieldOptions = TEnumSet<TFieldOption>;

class QString;
class TExamSettings;
class TMemIniFile;

// The columns chosen in a section of the examination's settings: each a Boolean key named with the examination's
// labels (default false). The people columns are the examiners' with examiners, else the candidates'; the score
// columns are read only when the examination has responses.
TFieldOptions ReadFieldOptions(const TMemIniFile& ini,
                               const QString& section,
                               bool examiners,
                               bool respsExist,
                               const TExamSettings& labels);
