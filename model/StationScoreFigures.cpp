/*
 * Computes a station's score limits and grade sums from its items and special responses. The
 * per-person functions total the lists of one sheet, and the station-wide ones hand them to
 * SumOverSheets, which picks the sheets by the client definition. High and low grades share one
 * loop that takes the wanted figure as a member pointer. The figures are worked out anew on each
 * call and only read the station; ShareImportanceScores is the one function that changes
 * responses.
 */
#include "model/StationScoreFigures.h"

#include <cmath>
#include <functional>

#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/ResponseGroup.h"

namespace
{
    // Grade responses fail this test and so stay out of the score limits; SumGradeResponses adds
    // them up separately.
    bool CountsInStation(const TCustomOSCEResponse& special)
    {
        return special.fKind == rtNormal || special.fKind == rtSpecial;
    }

    // The two filters have different wildcards, because -1 is a real item number here, that of the
    // special responses. An itemNo of -2 with responseNo -1 takes every scoring grade, while -1
    // with 0 takes only response 0 among the special responses.
    bool Selected(const TCustomOSCEResponse& response, int itemNo, int responseNo)
    {
        return response.fKind == rtGrade && response.ScoringEnabled() && (itemNo < -1 || response.fItemNo == itemNo)
               && (responseNo < 0 || response.fResponseNo == responseNo);
    }

    // An importance of 0 or less means that the response belongs to no group.
    bool IsGrouped(const TCustomOSCEResponse& response)
    {
        return response.fKind == rtNormal && response.fImportance > 0;
    }

    float SumOverSheets(const TOSCEStation& station, const std::function<float(TPersonType)>& personFigure)
    {
        const TOSCE* osce = station.OSCE();
        const TClientDef* client = osce != nullptr ? osce->fClientDef.get() : nullptr;
        const bool examinerSheet = client != nullptr && client->fExaminerSheet;
        const bool rolePlayerSheet = client != nullptr && client->fRolePlayerSheet;
        // Exactly one of these two sheets counts. With both flags set the result is examiner plus
        // role player, and the candidate's figure is left out; without an examination or a client
        // definition only the candidate's counts.
        float sum = personFigure(examinerSheet ? ptExaminer : ptCandidate);
        if (rolePlayerSheet) {
            sum += personFigure(ptRolePlayer);
        }
        return sum;
    }

    float SumGradeResponses(const TOSCEStation& station,
                            TPersonType person,
                            int itemNo,
                            int responseNo,
                            float (TCustomOSCEResponse::*figure)() const)
    {
        float sum = 0;
        // The person values serve as indexes into fSpecials and fItems, so they must stay
        // consecutive and in the order of those arrays. ptAll is only a filter that lets every
        // pass through, never an index.
        for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
            if (person != p && person != ptAll) {
                continue;
            }
            for (const auto& special : station.fSpecials[static_cast<std::size_t>(p)]) {
                if (Selected(*special, itemNo, responseNo)) {
                    sum += ((*special).*figure)();
                }
            }
            for (const auto& item : station.fItems[static_cast<std::size_t>(p)]) {
                for (const auto& response : item->Responses()) {
                    if (Selected(*response, itemNo, responseNo)) {
                        sum += ((*response).*figure)();
                    }
                }
            }
        }
        return sum;
    }
} // namespace

float PersonMaxScore(const TOSCEStation& station, TPersonType person)
{
    const TOSCE* osce = station.OSCE();
    float sum = 0;
    for (const auto& item : station.fItems[static_cast<std::size_t>(person)]) {
        float itemMax = item->MaxScore();
        // NaN means that no maximum is set, so each level is asked only while the one before gave
        // none: item NaN, station NaN and examination 2 count as 2. A plain comparison would not
        // do, as NaN is unequal even to itself.
        if (std::isnan(itemMax)) {
            itemMax = station.ScoreDetail().fQnMaxScore;
        }
        if (std::isnan(itemMax) && osce != nullptr) {
            itemMax = osce->ScoreDetail().fQnMaxScore;
        }
        // When no level has a maximum, NaN is added and the whole sum becomes NaN.
        sum += itemMax;
    }
    return sum;
}

float PersonHighScore(const TOSCEStation& station, TPersonType person)
{
    float sum = 0;
    for (const auto& item : station.fItems[static_cast<std::size_t>(person)]) {
        sum += item->HighestScore();
    }
    for (const auto& special : station.fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->HighestScore();
        }
    }
    return sum;
}

// Must take in the same responses as PersonHighScore, or the two would not be the ends of one
// range.
float PersonLowScore(const TOSCEStation& station, TPersonType person)
{
    float sum = 0;
    for (const auto& item : station.fItems[static_cast<std::size_t>(person)]) {
        sum += item->LowestScore();
    }
    for (const auto& special : station.fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->LowestScore();
        }
    }
    return sum;
}

float StationHighestScore(const TOSCEStation& station)
{
    return SumOverSheets(station, [&station](TPersonType p) { return PersonHighScore(station, p); });
}

float StationLowestScore(const TOSCEStation& station)
{
    return SumOverSheets(station, [&station](TPersonType p) { return PersonLowScore(station, p); });
}

float DefaultStationMaxScore(const TOSCEStation& station)
{
    const TOSCE* osce = station.OSCE();
    // A fixed examination maximum wins over the items; 0 or less means that none is set, and the
    // sheets are summed instead.
    if (osce != nullptr && osce->fStnMaxScore > 0) {
        return osce->fStnMaxScore;
    }
    return SumOverSheets(station, [&station](TPersonType p) { return PersonMaxScore(station, p); });
}

bool HasGrade(const TOSCEStation& station, TPersonType person)
{
    for (const auto& item : station.fItems[static_cast<std::size_t>(person)]) {
        if (item->HasGrade()) {
            return true;
        }
    }
    return false;
}

float PersonHighGrade(const TOSCEStation& station, TPersonType person, int itemNo, int responseNo)
{
    return SumGradeResponses(station, person, itemNo, responseNo, &TCustomOSCEResponse::HighestScore);
}

float PersonLowGrade(const TOSCEStation& station, TPersonType person, int itemNo, int responseNo)
{
    return SumGradeResponses(station, person, itemNo, responseNo, &TCustomOSCEResponse::LowestScore);
}

float HighestGrade(const TOSCEStation& station, int itemNo, int responseNo)
{
    // Each call names a single person, so only the sheets that count are included. Passing ptAll
    // to PersonHighGrade instead would add the candidate's and the examiner's grades together.
    return SumOverSheets(station, [&](TPersonType p) { return PersonHighGrade(station, p, itemNo, responseNo); });
}

float LowestGrade(const TOSCEStation& station, int itemNo, int responseNo)
{
    return SumOverSheets(station, [&](TPersonType p) { return PersonLowGrade(station, p, itemNo, responseNo); });
}

// Unlike a load's per-person rescaling, the whole station's maximum is shared out, and every normal response in a
// group counts whether it scores or not.
void ShareImportanceScores(TOSCEStation& station)
{
    if (!station.StationDetail().UseGroups()) {
        return;
    }
    const TOSCEScoreDetail& scores = station.ScoreDetail();
    TResponseGroups groups(scores.fImportanceText, scores.fImportanceScore);
    // The groups get their part of the station maximum before any response is counted. When this
    // fails, no response has been touched yet.
    if (!groups.Share(station.MaxScore())) {
        return;
    }
    for (const auto& items : station.fItems) {
        // Counting starts afresh for each person, so group members on one sheet do not add to the
        // count of another.
        groups.ResetCounts();
        for (const auto& item : items) {
            for (const auto& response : item->Responses()) {
                if (IsGrouped(*response)) {
                    groups.Count(*response);
                }
            }
        }
        // A second pass is needed because a group's count is complete only after all of the
        // person's items have been seen. Both passes use the same test, so no response is rescaled
        // without having been counted.
        for (const auto& item : items) {
            for (const auto& response : item->Responses()) {
                if (IsGrouped(*response)) {
                    groups.Rescale(*response);
                }
            }
        }
    }
}
