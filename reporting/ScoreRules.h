#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "reporting/ScoreDefs.h"

// The small rules that every step of the score calculation shares.

// A number of a score or grade list, read with a decimal point whatever the user's locale; NaN when the entry
// is not a number.
float ScoreListValue(const QString& entry);

// The pass test of a value against a mark: a mark that is NaN or counts as zero passes any value above 0,
// any other mark every value from the mark up. Inline, as the rules below: the score run asks them for every
// response and item of every candidate.
constexpr bool PassesMark(float value, float mark)
{
    // mark != mark: NaN.
    if (mark != mark || IsScoreZero(mark)) {
        return value > 0;
    }
    return value >= mark;
}

// The text of the largest threshold of the score list that is not above the score; empty when the score lies
// below every threshold or the lists are empty. Thresholds may be listed ascending or descending.
QString GradeTextForScore(const QStringList& scores, const QStringList& texts, float score);
// The same with the score list's entries already read (ScoreListValues).
QString GradeTextForValues(const std::vector<float>& scores, const QStringList& texts, float score);
// The position of that threshold in the score list; -1 when the score lies below every threshold or the list is
// empty.
int GradeIndexForValues(const std::vector<float>& scores, float score);
// Every entry of a score list read by ScoreListValue.
std::vector<float> ScoreListValues(const QStringList& entries);

// Whether a response counts as achieved, and (essentialHit) whether it trips its essential rule: an essential
// negative response that is achieved, or an essential positive one that is not. Achieving an essential
// response is judged against 0 instead of the threshold when essentialZero is set. Only the rules the
// scoring style considers can trip; a considered essential negative response counts as passed when it is
// not hit.
constexpr bool ResponsePassed(bool essPos,
                              bool essNeg,
                              bool& essentialHit,
                              float threshold,
                              float raw,
                              bool essentialZero,
                              bool considerEssNegative,
                              bool considerEssPositive)
{
    const bool passed = PassesMark(raw, threshold);
    const bool achieved = PassesMark(raw, essentialZero ? 0.0f : threshold);
    essentialHit = false;
    if (essNeg) {
        essentialHit = considerEssNegative && achieved;
        if (considerEssNegative) {
            return !essentialHit;
        }
    } else if (essPos) {
        essentialHit = considerEssPositive && !achieved;
    }
    return passed;
}
