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
