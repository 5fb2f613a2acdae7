/*
 * Builds tables that lead from a mark row's item and response number straight to the response it
 * marks. AddResponse has to run for the responses of a station before AddTargets, because each
 * target takes a pointer to its response's record. Find reads the tables and turns to Search for
 * numbers outside them, so both must settle on the same response: the first match in list order.
 * Targets point into the station's responses and into the record map, so they hold only while both
 * stand.
 */
#include "reporting/ScoreTemplateIndex.h"

#include <cmath>

#include "foundation/Exceptions.h"
#include "reporting/ResponseTemplate.h"
#include "reporting/ScoreRules.h"
#include "reporting/StationScores.h"

namespace
{
    // Item and response numbers are positions on a sheet; a larger or a negative number (damaged data) is
    // searched for instead of growing a table for it.
    constexpr int TargetTableLimit = 1024;

    // The table's entry of that number, grown to hold it; nullptr for a number that the tables leave out.
    template <typename Entry> Entry* TableEntry(std::vector<Entry>& table, int number)
    {
        if (number < 0 || number >= TargetTableLimit) {
            return nullptr;
        }
        const auto at = static_cast<std::size_t>(number);
        // Growing fills the gap with default entries, whose Response of -1 means no such response:
        // number 5 in an empty table gives six entries. The pointer returned holds until the same
        // table grows again.
        if (table.size() <= at) {
            table.resize(at + 1);
        }
        return &table[at];
    }
} // namespace

// Copies the definition's values into the target, so a definition changed afterwards shows only
// once its targets are built again. Raises the error of Response when the response was not added.
TScoreTemplateIndex::TMarkTarget TScoreTemplateIndex::Target(int item, std::size_t response, TResponseTemplate& templ,
                                                             std::size_t figures)
{
    TMarkTarget target;
    target.Item = item;
    target.Response = static_cast<int>(response);
    target.Info = &Response(templ);
    target.Template = &templ;
    target.Figures = figures;
    target.InitialScore = templ.Def().InitialScore;
    target.Threshold = templ.Threshold();
    target.EssPos = templ.EssPos();
    target.EssNeg = templ.EssNeg();
    return target;
}

TScoreTemplateIndex::TResponseInfo& TScoreTemplateIndex::AddResponse(const TResponseTemplate& response,
                                                                     const TGrade* gradeLine)
{
    // A response added again reuses its record: grade line and boxes are replaced, while
    // GradeListsAppended and MarkedBoxes stay as they were.
    TResponseInfo& info = FResponses[&response.Def()];
    info.GradeLine = gradeLine;
    info.PositiveOption.clear();
    info.PositiveOption.reserve(static_cast<std::size_t>(response.Def().ScoreList.size()));
    for (const QString& entry : response.Def().ScoreList) {
        const float value = ScoreListValue(entry);
        // Box values of 0, 1 and NaN give false, true and false.
        info.PositiveOption.push_back(!std::isnan(value) && value > 0);
    }
    return info;
}

TScoreTemplateIndex::TResponseInfo& TScoreTemplateIndex::Response(const TResponseTemplate& response)
{
    // A lookup with find, since operator[] would quietly add an empty record for an unknown
    // response.
    const auto found = FResponses.find(&response.Def());
    if (found == FResponses.end()) {
        throw ETwError(QStringLiteral("The score calculation met a response that is not part of its definitions."));
    }
    return found->second;
}

void TScoreTemplateIndex::AddTargets(std::size_t index, const TStationScores& station)
{
    for (std::size_t p = 0; p < station.fQuestionList.size(); ++p) {
        // Stations must already reach this index; nothing here grows it. The position p in the
        // station's lists is the person type's value, by which Find reads the same array.
        TPersonTargets& targets = Stations[index].Targets[p];
        targets = {};
        // An item number that an earlier item has taken keeps that item's responses.
        std::vector<bool> taken;
        const auto& items = station.fQuestionList[p];
        for (std::size_t a = 0; a < items.size(); ++a) {
            const int itemNo = items[a]->Def().ItemNo;
            // This pointer lasts through the loop over the item's responses, which grows only the
            // inner table. The next item may grow and move the outer one, so it is fetched anew
            // each time.
            std::vector<TMarkTarget>* responseTargets = TableEntry(targets.Items, itemNo);
            if (responseTargets == nullptr) {
                continue;
            }
            // Follows the item table's growth; flags already set are kept and new ones start
            // false.
            taken.resize(targets.Items.size());
            // The flag is needed beside the test of each response: if two items carry number 3 and
            // only the second has a response 4, that response must stay unreachable, as it is in
            // Search.
            if (taken[static_cast<std::size_t>(itemNo)]) {
                continue;
            }
            taken[static_cast<std::size_t>(itemNo)] = true;
            auto& responses = items[a]->fResponses;
            for (std::size_t d = 0; d < responses.size(); ++d) {
                TMarkTarget* target = TableEntry(*responseTargets, responses[d].Def().ResponseNo);
                // A Response still below 0 marks a free entry, so of two responses with one number
                // the first wins. Its figures lie at the item's first response plus its position:
                // 4 and 2 give 6.
                if (target != nullptr && target->Response < 0) {
                    *target = Target(static_cast<int>(a), d, responses[d], items[a]->fFirstResponse + d);
                }
            }
        }
        const auto& specials = station.fSpecialList[p];
        for (std::size_t d = 0; d < specials.size(); ++d) {
            // Specials belong to no item: the target's item is -1 and its figures lie at the
            // special's own position.
            TMarkTarget* target = TableEntry(targets.Specials, specials[d]->Def().ResponseNo);
            if (target != nullptr && target->Response < 0) {
                *target = Target(-1, d, *specials[d], d);
            }
        }
    }
}

TScoreTemplateIndex::TMarkTarget
TScoreTemplateIndex::Search(const TStationScores& station, TPersonType person, int itemNo, int responseNo)
{
    const auto p = static_cast<std::size_t>(person);
    TMarkTarget target;
    if (itemNo < 0) {
        const auto& specials = station.fSpecialList[p];
        for (std::size_t d = 0; d < specials.size(); ++d) {
            if (specials[d]->Def().ResponseNo == responseNo) {
                return Target(-1, d, *specials[d], d);
            }
        }
        return target;
    }
    const auto& items = station.fQuestionList[p];
    for (std::size_t a = 0; a < items.size(); ++a) {
        if (items[a]->Def().ItemNo != itemNo) {
            continue;
        }
        // Set before the responses are searched, so that a result with an item but a Response of
        // -1 tells of a known item without that response.
        target.Item = static_cast<int>(a);
        auto& responses = items[a]->fResponses;
        for (std::size_t d = 0; d < responses.size(); ++d) {
            if (responses[d].Def().ResponseNo == responseNo) {
                return Target(static_cast<int>(a), d, responses[d], items[a]->fFirstResponse + d);
            }
        }
        // Later items with the same number are not tried, in step with the tables.
        break;
    }
    return target;
}

void TScoreTemplateIndex::Clear()
{
    // The targets and FSearched hold pointers to records in FResponses, so all three are emptied
    // together.
    Stations.clear();
    FResponses.clear();
    FSearched = {};
}
