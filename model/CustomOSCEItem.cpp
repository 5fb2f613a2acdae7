#include "model/CustomOSCEItem.h"

#include <cmath>

namespace
{
    bool ScoresInItem(const TCustomOSCEResponse& response)
    {
        return (response.fKind == rtNormal || response.fKind == rtSpecial) && response.ScoringEnabled();
    }

    bool ScoresAsGrade(const TCustomOSCEResponse& response)
    {
        return response.fKind == rtGrade && response.ScoringEnabled();
    }
} // namespace

template <typename Select> float TCustomOSCEItem::SumResponses(Select select) const
{
    float sum = 0;
    for (const auto& response : fResponses) {
        sum += select(*response);
    }
    return sum;
}

TCustomOSCEResponse& TCustomOSCEItem::AddResponse()
{
    auto response = std::make_unique<TCustomOSCEResponse>();
    response->fNumber = fNumber;
    response->fVersion = fVersion;
    response->fLanguage = fLanguage;
    response->fItemNo = fItemNo;
    response->fExamNo = fExamNo;
    response->fBankName = fBankName;
    response->fResponseNo = static_cast<int>(fResponses.size());
    fResponses.push_back(std::move(response));
    return *fResponses.back();
}

float TCustomOSCEItem::HighestScore() const
{
    const float bonus = std::isnan(fBonusMarks) ? 0.0f : fBonusMarks;
    return bonus + SumResponses([](const TCustomOSCEResponse& r) { return ScoresInItem(r) ? r.HighestScore() : 0.0f; });
}

float TCustomOSCEItem::LowestScore() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresInItem(r) ? r.LowestScore() : 0.0f; });
}

float TCustomOSCEItem::HighestGrade() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresAsGrade(r) ? r.HighestScore() : 0.0f; });
}

float TCustomOSCEItem::LowestGrade() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresAsGrade(r) ? r.LowestScore() : 0.0f; });
}

bool TCustomOSCEItem::HasGrade() const
{
    for (const auto& response : fResponses) {
        if (response->fKind == rtGrade) {
            return true;
        }
    }
    return false;
}

int TCustomOSCEItem::ResponseCount() const
{
    int count = 0;
    for (const auto& response : fResponses) {
        if (response->fKind == rtNormal) {
            ++count;
        }
    }
    return count;
}
