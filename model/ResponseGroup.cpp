/*
 * Splits a maximum score over weighted groups and then over the responses in each. The calls go in
 * order: construct, Share, ResetCounts, Count for each response, then Rescale for each. Score
 * holds the weight until Share overwrites it with the share, while FTotal keeps the sum of the
 * weights, so Share belongs once to each object.
 */
#include "model/ResponseGroup.h"

#include "foundation/ListErrors.h"
#include "foundation/NumberFormat.h"
#include "model/CustomOSCEResponse.h"

namespace
{
    float GroupWeight(const QString& entry)
    {
        bool ok = false;
        const float weight = FixedNumberFormat().toFloat(entry.trimmed(), &ok);
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(entry));
        }
        return weight;
    }

    [[noreturn]] void RaiseIndexError(int index)
    {
        throw EListError(QString::fromLatin1(ListErrorText::IndexOutOfBounds).arg(index));
    }
} // namespace

TResponseGroups::TResponseGroups(const QStringList& texts, const QStringList& scores)
{
    FGroups.reserve(static_cast<std::size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Checked before scores[i] is read; surplus scores are ignored.
        if (i >= scores.size()) {
            RaiseIndexError(static_cast<int>(i));
        }
        const float weight = GroupWeight(scores[i]);
        FGroups.push_back({texts[i], weight, 0});
        FTotal += weight;
    }
}

bool TResponseGroups::Share(float maxScore)
{
    if (FTotal == 0) {
        return false;
    }
    for (TResponseGroup& group : FGroups) {
        // With weights 1 and 3 and a maxScore of 20 the groups get 5 and 15.
        group.Score = static_cast<float>(double(maxScore) * group.Score / FTotal);
    }
    return true;
}

void TResponseGroups::ResetCounts()
{
    for (TResponseGroup& group : FGroups) {
        group.Count = 0;
    }
}

void TResponseGroups::Count(const TCustomOSCEResponse& response)
{
    ++FGroups[GroupIndex(response)].Count;
}

void TResponseGroups::Rescale(TCustomOSCEResponse& response) const
{
    const TResponseGroup& group = FGroups[GroupIndex(response)];
    // The response must have been counted first, so that the divisor is at least 1: a share of 15
    // over 3 responses gives 5.
    response.SetScores(group.Score / static_cast<float>(group.Count));
}

const std::vector<TResponseGroup>& TResponseGroups::Groups() const
{
    return FGroups;
}

std::size_t TResponseGroups::GroupIndex(const TCustomOSCEResponse& response) const
{
    // Importance counts from 1, so 0 gives -1 and raises the error.
    const int index = response.fImportance - 1;
    if (index < 0 || index >= static_cast<int>(FGroups.size())) {
        RaiseIndexError(index);
    }
    return static_cast<std::size_t>(index);
}
