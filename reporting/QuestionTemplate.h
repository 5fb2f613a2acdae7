#pragma once

#include <memory>
#include <vector>

#include "reporting/ResponseTemplate.h"
#include "reporting/ScoreRecordDefs.h"
#include "reporting/Statistics.h"

// One item of a station definition in a report, with its responses: the item's definition record (with the pass
// mark, maximum and percentage scale it takes) and the statistics over all candidates.
class TQuestionTemplate final
{
public:
    // An empty definition.
    TQuestionTemplate();
    explicit TQuestionTemplate(TScoreItemDef definition);
    TQuestionTemplate(TQuestionTemplate&&) noexcept;
    TQuestionTemplate& operator=(TQuestionTemplate&&) noexcept;
    ~TQuestionTemplate();

    // Inline: the score run asks for it for every item of every candidate.
    constexpr const TScoreItemDef& Def() const
    {
        return *FDef;
    }

    // What the score run reads of the definition for every item of every candidate, held in the template's first
    // cache line beside its responses.
    struct TRule
    {
        int ItemNo = 0;
        int Topic = 0;
        float PassMark = 0;
        float MaxScore = 0;
        float WeightedScore = 0;
        float HighestScore = 0;
        float LowestScore = 0;
        // The item has a list of grade scores.
        bool Graded = false;
    };

    constexpr const TRule& Rule() const
    {
        return FRule;
    }

    TResponseTemplate& AddResponse();
    // True when the item has a response that is not a grade: an item without responses, or with grade
    // responses only, is not shown as a question.
    bool ShowQuestion() const;

    std::vector<TResponseTemplate> fResponses;
    // Where the item's responses start among an examiner entry's responses (after the specials and the earlier
    // items' responses).
    std::size_t fFirstResponse = 0;

private:
    TRule FRule;

public:
    std::unique_ptr<TStatistics> fQuestionStats;

private:
    std::unique_ptr<const TScoreItemDef> FOwnDef;
    const TScoreItemDef* FDef = nullptr;
};
