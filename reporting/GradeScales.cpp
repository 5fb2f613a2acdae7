#include "reporting/GradeScales.h"

#include "reporting/ScoreRules.h"

QString TGradeScales::TextForScore(const QStringList& scores, const QStringList& texts, float score)
{
    if (scores.isEmpty()) {
        return QString();
    }
    TScale& scale = FScales[&scores];
    if (!scale.Source.isSharedWith(scores)) {
        scale.Source = scores;
        scale.Values = ScoreListValues(scores);
    }
    return GradeTextForValues(scale.Values, texts, score);
}
