#include "model/OSCEStation.h"

#include "model/OSCE.h"

namespace
{
    bool CountsInStation(const TCustomOSCEResponse& special)
    {
        return special.fKind == rtNormal || special.fKind == rtSpecial;
    }

    bool Selected(const TCustomOSCEResponse& response, int itemNo, int responseNo)
    {
        return response.fKind == rtGrade && response.ScoringEnabled() && (itemNo < -1 || response.fItemNo == itemNo)
               && (responseNo < 0 || response.fResponseNo == responseNo);
    }
} // namespace

TOSCEStation::TOSCEStation(const TOSCE* osce)
    : fExamNo(osce != nullptr ? osce->fExamNo : 0)
    , FOSCE(osce)
{}

TCustomOSCEItem& TOSCEStation::AddItem(TPersonType person)
{
    auto& items = fItems[static_cast<std::size_t>(person)];
    auto item = std::make_unique<TCustomOSCEItem>();
    item->fNumber = fNumber;
    item->fVersion = fVersion;
    item->fLanguage = person;
    item->fItemNo = static_cast<int>(items.size());
    item->fExamNo = fExamNo;
    items.push_back(std::move(item));
    return *items.back();
}

TCustomOSCEResponse& TOSCEStation::AddSpecial(TPersonType person)
{
    auto& specials = fSpecials[static_cast<std::size_t>(person)];
    auto special = std::make_unique<TCustomOSCEResponse>();
    special->fNumber = fNumber;
    special->fVersion = fVersion;
    special->fLanguage = person;
    special->fItemNo = -1;
    special->fExamNo = fExamNo;
    special->fResponseNo = static_cast<int>(specials.size());
    specials.push_back(std::move(special));
    return *specials.back();
}

float TOSCEStation::GetPersonHighScore(TPersonType person) const
{
    float sum = 0;
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        sum += item->HighestScore();
    }
    for (const auto& special : fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->HighestScore();
        }
    }
    return sum;
}

float TOSCEStation::GetPersonLowScore(TPersonType person) const
{
    float sum = 0;
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        sum += item->LowestScore();
    }
    for (const auto& special : fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->LowestScore();
        }
    }
    return sum;
}

float TOSCEStation::SumOverSheets(const std::function<float(TPersonType)>& personFigure) const
{
    const TClientDef* client = FOSCE != nullptr ? FOSCE->fClientDef.get() : nullptr;
    const bool examinerSheet = client != nullptr && client->fExaminerSheet;
    const bool rolePlayerSheet = client != nullptr && client->fRolePlayerSheet;
    float sum = personFigure(examinerSheet ? ptExaminer : ptCandidate);
    if (rolePlayerSheet) {
        sum += personFigure(ptRolePlayer);
    }
    return sum;
}

float TOSCEStation::HighestScore() const
{
    return SumOverSheets([this](TPersonType p) { return GetPersonHighScore(p); });
}

float TOSCEStation::LowestScore() const
{
    return SumOverSheets([this](TPersonType p) { return GetPersonLowScore(p); });
}

bool TOSCEStation::HasGrade(TPersonType person) const
{
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        if (item->HasGrade()) {
            return true;
        }
    }
    return false;
}

float TOSCEStation::SumGradeResponses(TPersonType person,
                                      int itemNo,
                                      int responseNo,
                                      float (TCustomOSCEResponse::*figure)() const) const
{
    float sum = 0;
    for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
        if (person != p && person != ptAll) {
            continue;
        }
        for (const auto& special : fSpecials[static_cast<std::size_t>(p)]) {
            if (Selected(*special, itemNo, responseNo)) {
                sum += ((*special).*figure)();
            }
        }
        for (const auto& item : fItems[static_cast<std::size_t>(p)]) {
            for (const auto& response : item->Responses()) {
                if (Selected(*response, itemNo, responseNo)) {
                    sum += ((*response).*figure)();
                }
            }
        }
    }
    return sum;
}

float TOSCEStation::GetPersonHighGrade(TPersonType person, int itemNo, int responseNo) const
{
    return SumGradeResponses(person, itemNo, responseNo, &TCustomOSCEResponse::HighestScore);
}

float TOSCEStation::GetPersonLowGrade(TPersonType person, int itemNo, int responseNo) const
{
    return SumGradeResponses(person, itemNo, responseNo, &TCustomOSCEResponse::LowestScore);
}

float TOSCEStation::GetHighestGrade(int itemNo, int responseNo) const
{
    return SumOverSheets([&](TPersonType p) { return GetPersonHighGrade(p, itemNo, responseNo); });
}

float TOSCEStation::GetLowestGrade(int itemNo, int responseNo) const
{
    return SumOverSheets([&](TPersonType p) { return GetPersonLowGrade(p, itemNo, responseNo); });
}
