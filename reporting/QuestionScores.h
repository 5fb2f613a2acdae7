#pragma once

#include <cstddef>

#include <QString>

#include "reporting/QuestionTemplate.h"
#include "reporting/ResponseScores.h"
#include "reporting/ScoreDefs.h"
#include "reporting/ScoreFigures.h"
#include "reporting/ScoreRecordDefs.h"

// One item of a candidate's examiner entry with its responses, as the reports read it: a view of the item's figures
// in the entry with its definition. The figures that the entry does not hold follow from the raw score as the score
// run made them: the facility between the item's lowest and highest score, the capped score held at its maximum
// (each on the scale of the examiners added), the percentages on the item's percentage scale, the score from the
// scoring style's axis. Inline: the score run and the statistics ask for them for every item of every candidate.
class TQuestionScores final
{
public:
    constexpr TQuestionScores(const TQuestionTemplate& templ,
                              const TItemFigures& figures,
                              const TResponseFigures* responses,
                              const TEntryScoring& scoring)
        : FTemplate(&templ)
        , FFigures(&figures)
        , FResponses(responses)
        , FScoring(&scoring)
    {}

    constexpr const TScoreItemDef& Def() const
    {
        return FTemplate->Def();
    }

    constexpr const TQuestionTemplate& Template() const
    {
        return *FTemplate;
    }

    constexpr std::size_t ResponseCount() const
    {
        return FTemplate->fResponses.size();
    }

    constexpr TResponseScores Response(std::size_t index) const
    {
        return TResponseScores(FTemplate->fResponses[index], FResponses[index], *FScoring, false);
    }

    constexpr float RawScore() const
    {
        return FFigures->RawScore;
    }

    constexpr bool Passed() const
    {
        return FFigures->Passed;
    }

    // An essential positive response was missed; an essential negative response was achieved.
    constexpr bool Positive() const
    {
        return FFigures->Positive;
    }

    constexpr bool Negative() const
    {
        return FFigures->Negative;
    }

    // The boxes marked in the item's responses, once the entry is scored.
    int CorrectCount() const
    {
        int count = 0;
        for (std::size_t d = 0; FScoring->Scored && d < ResponseCount(); ++d) {
            count += Response(d).CorrectCount();
        }
        return count;
    }

    int IncorrectCount() const
    {
        int count = 0;
        for (std::size_t d = 0; FScoring->Scored && d < ResponseCount(); ++d) {
            count += Response(d).IncorrectCount();
        }
        return count;
    }

    // The item's grade text of its score; empty when it has none.
    QString QuestionGrade() const
    {
        return FFigures->Grade >= 0 ? Def().GradeText.value(FFigures->Grade) : QString();
    }

    constexpr float Facility() const
    {
        const float high = High();
        const float low = Low();
        return FScoring->Scored && ScoreMagnitude(high - low) > 0.01f ? (RawScore() - low) / (high - low) : 0;
    }

    constexpr float PercentScore() const
    {
        const float high = High();
        const float low = Low();
        const float weight = FTemplate->Rule().WeightedScore;
        return FScoring->Scored && ScoreMagnitude(high - low) > 0.01f ? PercentScale(weight) * Facility() : 0;
    }

    constexpr float CappedScore() const
    {
        if (!FScoring->Scored) {
            return 0;
        }
        const float max = Max();
        return max > 0 && max < RawScore() ? max : RawScore();
    }

    constexpr float CappedFacility() const
    {
        const float max = Max();
        const float low = Low();
        return FScoring->Scored && ScoreMagnitude(max - low) > 0.01f ? (CappedScore() - low) / (max - low) : 0;
    }

    constexpr float CappedPercentScore() const
    {
        const float max = Max();
        const float low = Low();
        return FScoring->Scored && ScoreMagnitude(max - low) > 0.01f
                   ? CappedFacility() * PercentScale(FTemplate->Rule().WeightedScore)
                   : 0;
    }

    constexpr float Score() const
    {
        if (!FScoring->Scored) {
            return 0;
        }
        switch (FScoring->Axis) {
        case saRaw:
            return RawScore();
        case saPercent:
            return PercentScore();
        case saCapped:
            return CappedScore();
        case saCappedPercent:
            return CappedPercentScore();
        case saCount:
            return Passed() ? 1 : 0;
        case saNone:
            break;
        }
        return 0;
    }

    // The highest, lowest and maximum score of the item on the entry's scale.
    constexpr float High() const
    {
        return FTemplate->Rule().HighestScore * FScoring->Scale;
    }

    constexpr float Low() const
    {
        return FTemplate->Rule().LowestScore * FScoring->Scale;
    }

    constexpr float Max() const
    {
        const TQuestionTemplate::TRule& rule = FTemplate->Rule();
        return (rule.MaxScore > 0 ? rule.MaxScore : rule.HighestScore) * FScoring->Scale;
    }

private:
    const TQuestionTemplate* FTemplate;
    const TItemFigures* FFigures;
    const TResponseFigures* FResponses;
    const TEntryScoring* FScoring;
};
