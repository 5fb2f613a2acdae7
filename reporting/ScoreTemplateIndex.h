#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/ModelDefs.h"
#include "reporting/ShortTextKey.h"

class TGrade;
class TResponseTemplate;
class TStationScores;
struct TScoreResponseDef;

// What the score calculation keeps beside its station definitions: per station the values that the score
// objects do not hold and where each mark row leads in its lists, and per response its grade line (for a grade
// response), which of its answer boxes score above 0, and whether the person grade lists of its station already
// hold its grade scale.
class TScoreTemplateIndex final
{
public:
    // The answer boxes that a response's marks mark, those that score above 0 and the others.
    struct TBoxCounts
    {
        int Correct = 0;
        int Incorrect = 0;
    };

    // What the marks at one position of a response's texts lead to: the boxes they mark, and once known the
    // response's read of those marks with no text (TResponseTemplate::Read), which most rows bring.
    struct TMarksInfo
    {
        TBoxCounts Boxes;
        std::optional<std::uint32_t> ReadWithoutText;
    };

    struct TResponseInfo
    {
        const TGrade* GradeLine = nullptr;
        std::vector<bool> PositiveOption;
        bool GradeListsAppended = false;
        // The boxes that each text of the response marks, by the text's position in the response's texts
        // (TResponseTemplate::Intern), counted when the text is first read as marks: rows of many candidates bring
        // the same few marks.
        std::vector<std::optional<TMarksInfo>> MarkedBoxes;
    };

    // Where a mark row leads in a station definition's lists of one person: the item's position (-1 for a
    // special), the response's position (-1 when the station has no such response), the response's record, its
    // definition and the position of its figures among an examiner entry's responses. Beside them, what every row
    // of the response needs of its definition, and the reads of the marks its rows brought without a text, so that
    // a row of marks read before is taken from this record alone.
    // Two cache lines, each target on its own: what a row of known marks reads beside the marks lies in the first,
    // the marks in the second, so that such a row touches no other line.
    struct alignas(64) TMarkTarget
    {
        static constexpr std::size_t KnownReadCount = 6;

        int Response = -1;
        bool EssPos = false;
        bool EssNeg = false;
        std::uint8_t KnownCount = 0;
        float InitialScore = 0;
        float Threshold = 0;
        std::size_t Figures = 0;
        TResponseTemplate* Template = nullptr;
        std::array<std::uint32_t, KnownReadCount> KnownReads {};
        // By the marks' ShortTextKey.
        std::array<std::uint64_t, KnownReadCount> KnownMarks {};
        int Item = -1;
        TResponseInfo* Info = nullptr;

        // The read of those marks without a text (TResponseTemplate::Read) when known; nullptr otherwise.
        const std::uint32_t* KnownRead(std::uint64_t marksKey) const
        {
            for (std::size_t i = 0; i < KnownCount; ++i) {
                if (KnownMarks[i] == marksKey) {
                    return &KnownReads[i];
                }
            }
            return nullptr;
        }

        // Keeps the read while there is room; marks beyond a short text's are not kept.
        void RememberRead(std::uint64_t marksKey, std::uint32_t read)
        {
            if (marksKey != LongTextKey && KnownCount < KnownReadCount) {
                KnownMarks[KnownCount] = marksKey;
                KnownReads[KnownCount] = read;
                ++KnownCount;
            }
        }
    };

    // The targets of one person's marks by item and response number, so that a mark finds its response without
    // a search.
    struct TPersonTargets
    {
        // Items[item number][response number].
        std::vector<std::vector<TMarkTarget>> Items;
        // By response number.
        std::vector<TMarkTarget> Specials;
    };

    struct TStationInfo
    {
        // The station's own pass and predicted marks, as its candidates' copies show them.
        float PassMark = 0;
        float PredictedMark = 0;
        float QnPassMark = 0;
        float QnMaxScore = 0;
        float QnWeightedScore = 0;
        std::array<bool, PersonTypeCount> StyleAccepted {};
        std::array<TPersonTargets, PersonTypeCount> Targets;
    };

    // Station info in the order of the station definitions.
    std::vector<TStationInfo> Stations;

    // Records a defined response: its boxes' scores are read from its score list (a box that is not a number
    // scores 0).
    TResponseInfo& AddResponse(const TResponseTemplate& response, const TGrade* gradeLine);
    // The record of a response added before; raises an internal error for any other.
    TResponseInfo& Response(const TResponseTemplate& response);
    // Prepares the targets of the marks of the station definition at that position, once its items and responses
    // are added.
    void AddTargets(std::size_t index, const TStationScores& station);

    // The first item of the person with that number and its first response with that number, or for an item
    // number below 0 the person's first special with that response number. A target beyond the tables is found
    // by a search and held until the next search.
    // Inline: the score run asks for every mark row.
    TMarkTarget& Find(std::size_t index, const TStationScores& station, TPersonType person, int itemNo, int responseNo)
    {
        TPersonTargets& targets = Stations[index].Targets[static_cast<std::size_t>(person)];
        if (itemNo < 0) {
            if (InTable(responseNo, targets.Specials.size())) {
                return targets.Specials[static_cast<std::size_t>(responseNo)];
            }
        } else if (InTable(itemNo, targets.Items.size())) {
            std::vector<TMarkTarget>& responses = targets.Items[static_cast<std::size_t>(itemNo)];
            if (InTable(responseNo, responses.size())) {
                return responses[static_cast<std::size_t>(responseNo)];
            }
        }
        FSearched = Search(station, person, itemNo, responseNo);
        return FSearched;
    }

    void Clear();

private:
    static bool InTable(int number, std::size_t size)
    {
        return number >= 0 && static_cast<std::size_t>(number) < size;
    }

    // The target of that response of the item at that position (-1: a special) with those figures.
    TMarkTarget Target(int item, std::size_t response, TResponseTemplate& templ, std::size_t figures);
    // The same found by walking the station's lists, for numbers beyond the targets' tables.
    TMarkTarget Search(const TStationScores& station, TPersonType person, int itemNo, int responseNo);

    // By the definition record that a response shares with its copies; the records keep their place.
    std::unordered_map<const TScoreResponseDef*, TResponseInfo> FResponses;
    TMarkTarget FSearched;
};
