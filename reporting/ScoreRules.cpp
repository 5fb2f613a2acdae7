/*
 * Turns a score into its grade text: the list's entries are read into numbers, the threshold the
 * score reaches is located, and its position picks the text.
 */
#include "reporting/ScoreRules.h"

#include <QtNumeric>

float ScoreListValue(const QString& entry)
{
    bool ok = false;
    // QString's own conversion always reads the C locale: "." is the decimal point.
    const float value = entry.trimmed().toFloat(&ok);
    return ok ? value : qQNaN();
}

QString GradeTextForScore(const QStringList& scores, const QStringList& texts, float score)
{
    return GradeTextForValues(ScoreListValues(scores), texts, score);
}

QString GradeTextForValues(const std::vector<float>& scores, const QStringList& texts, float score)
{
    const int index = GradeIndexForValues(scores, score);
    // A text list shorter than the score list gives an empty text, as value() checks the index.
    return index >= 0 ? texts.value(index) : QString();
}

int GradeIndexForValues(const std::vector<float>& scores, float score)
{
    int index = -1;
    const int count = static_cast<int>(scores.size());
    if (count == 0) {
        return index;
    }
    const auto take = [&](int i) {
        if (scores[static_cast<std::size_t>(i)] <= score) {
            index = i;
        }
    };
    // Scanning from the lowest threshold up makes the last hit the largest one reached: with 0,
    // 50, 70 and a score of 60, indexes 0 and 1 hit and 1 stays. A NaN entry never hits.
    if (scores.back() > scores.front()) {
        for (int i = 0; i < count; ++i) {
            take(i);
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            take(i);
        }
    }
    return index;
}

std::vector<float> ScoreListValues(const QStringList& entries)
{
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString& entry : entries) {
        values.push_back(ScoreListValue(entry));
    }
    return values;
}
