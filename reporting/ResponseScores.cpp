#include "reporting/ResponseScores.h"

bool TResponseScores::ScoringEnabled() const
{
    return fScoring != orsDisabled;
}
