/*
 * Caches the parsed thresholds of each grade list under the list's address.
 */
#include "reporting/GradeScales.h"

#include "reporting/ScoreRules.h"

QString TGradeScales::TextForScore(const QStringList& scores, const QStringList& texts, float score)
{
    if (scores.isEmpty()) {
        return QString();
    }
    return GradeTextForValues(Values(scores), texts, score);
}

int TGradeScales::IndexForScore(const QStringList& scores, float score)
{
    if (scores.isEmpty()) {
        return -1;
    }
    return GradeIndexForValues(Values(scores), score);
}

const std::vector<float>& TGradeScales::Values(const QStringList& scores)
{
    TScale& scale = FScales[&scores];
    // Holding a share in Source makes a later edit of the list detach its data, which shows here
    // as a change. A new entry's empty Source never matches, since callers turn empty lists away.
    if (!scale.Source.isSharedWith(scores)) {
        scale.Source = scores;
        scale.Values = ScoreListValues(scores);
    }
    return scale.Values;
}
