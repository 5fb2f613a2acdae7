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

    TResponseTemplate& AddResponse();
    // True when the item has a response that is not a grade: an item without responses, or with grade
    // responses only, is not shown as a question.
    bool ShowQuestion() const;

    std::vector<TResponseTemplate> fResponses;
    std::unique_ptr<TStatistics> fQuestionStats;
    // Where the item's responses start among an examiner entry's responses (after the specials and the earlier
    // items' responses).
    std::size_t fFirstResponse = 0;

private:
    std::unique_ptr<const TScoreItemDef> FOwnDef;
    const TScoreItemDef* FDef = nullptr;
};
