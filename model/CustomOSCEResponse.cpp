#include "model/CustomOSCEResponse.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // The numeric entries of a score list in ascending order; entries that are not numbers are skipped.
    std::vector<float> SortedScores(const QStringList& scoreList)
    {
        std::vector<float> scores;
        scores.reserve(static_cast<std::size_t>(scoreList.size()));
        for (const QString& entry : scoreList) {
            bool ok = false;
            const float value = entry.toFloat(&ok);
            if (ok && std::isfinite(value)) {
                scores.push_back(value);
            }
        }
        std::sort(scores.begin(), scores.end());
        return scores;
    }
} // namespace

bool TCustomOSCEResponse::ScoringEnabled() const
{
    return fScoring != orsDisabled;
}

float TCustomOSCEResponse::HighestScore() const
{
    float sum = fInitialScore;
    const std::vector<float> scores = SortedScores(fScoreList);
    if (scores.empty()) {
        return sum;
    }
    sum += scores.back();
    if (fMultiMark && !fTakeLast) {
        for (auto it = scores.rbegin() + 1; it != scores.rend() && *it > 0; ++it) {
            sum += *it;
        }
    }
    return sum;
}

float TCustomOSCEResponse::LowestScore() const
{
    float sum = fInitialScore;
    const std::vector<float> scores = SortedScores(fScoreList);
    if (scores.empty()) {
        return sum;
    }
    sum += scores.front();
    if (fMultiMark && !fTakeLast) {
        for (auto it = scores.begin() + 1; it != scores.end() && *it < 0; ++it) {
            sum += *it;
        }
    }
    return sum;
}
