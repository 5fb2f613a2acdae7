#pragma once

#include <QString>

#include "reporting/ScoreDefs.h"
#include "reporting/ScoreSelection.h"

class TExamSettings;

// The scoring line of a report's page header: the score axis with ssoShowScoreHeader and, with
// ssoShowExaminerHeader when several examiners may mark a person, how their scores are combined. Empty when
// neither applies.
QString ScoringHeaderLine(TScoreSelectionOptions options, TScoreAxis axis, const TExamSettings& settings);

// The header line of a run that counts test stations ("Marker Stations Included").
QString TestStationsHeaderLine(const TExamSettings& settings);
