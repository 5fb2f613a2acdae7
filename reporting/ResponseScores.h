#pragma once

#include <QString>

#include "reporting/ResponseTemplate.h"
#include "reporting/ScoreDefs.h"
#include "reporting/ScoreFigures.h"
#include "reporting/ScoreRecordDefs.h"

// One response of a candidate's examiner entry, as the reports read it: a view of the response's figures in the
// entry with its definition. The figures that the entry does not hold follow from those it holds, as the score run
// made them: the facility from the raw score between the response's lowest and highest score (on the scale of the
// examiners added), the score from the scoring style's axis. A special response has a score only. Inline: the score
// run and the statistics ask for them for every response of every candidate.
class TResponseScores final
{
public:
    constexpr TResponseScores(const TResponseTemplate& templ,
                              const TResponseFigures& figures,
                              const TEntryScoring& scoring,
                              bool special)
        : FTemplate(&templ)
        , FFigures(&figures)
        , FScoring(&scoring)
        , FSpecial(special)
    {}

    constexpr const TScoreResponseDef& Def() const
    {
        return FTemplate->Def();
    }

    constexpr const TResponseTemplate& Template() const
    {
        return *FTemplate;
    }

    // False only for a response whose scoring is disabled.
    constexpr bool ScoringEnabled() const
    {
        return FTemplate->ScoringEnabled();
    }

    // The definition's grade flag, or the mark row's where the settings allow no change.
    constexpr bool IsGrade() const
    {
        return FFigures->IsGrade;
    }

    constexpr float RawScore() const
    {
        return FFigures->RawScore;
    }

    constexpr bool Passed() const
    {
        return FFigures->Passed;
    }

    int CorrectCount() const
    {
        return Read().CorrectCount;
    }

    int IncorrectCount() const
    {
        return Read().IncorrectCount;
    }

    // In a combined entry, the number of examiners combined.
    constexpr int RespScoreCount() const
    {
        return FSpecial ? 0 : FScoring->Combined;
    }

    // The marks read (response letters).
    const QString& Responses() const
    {
        return FTemplate->Text(Read().Marks);
    }

    const QString& Text() const
    {
        return FTemplate->Text(Read().Text);
    }

    const TResponseRead& Read() const
    {
        return FTemplate->ReadAt(FFigures->Read);
    }

    constexpr float Facility() const
    {
        if (FSpecial || !FScoring->Scored) {
            return 0;
        }
        float high = Def().MaxScore;
        float low = Def().MinScore;
        if (!FTemplate->fIsGrade) {
            high *= FScoring->Scale;
            low *= FScoring->Scale;
        }
        return ScoreMagnitude(high - low) < 0.001f ? 0 : (RawScore() - low) / (high - low);
    }

    constexpr float PercentScore() const
    {
        return Facility() * 100;
    }

    constexpr float CappedScore() const
    {
        return FSpecial || !FScoring->Scored ? 0 : RawScore();
    }

    constexpr float CappedPercentScore() const
    {
        return PercentScore();
    }

    constexpr float Score() const
    {
        if (!FScoring->Scored) {
            return 0;
        }
        if (FSpecial) {
            return RawScore();
        }
        switch (FScoring->Axis) {
        case saRaw:
        case saCapped:
            return RawScore();
        case saPercent:
        case saCappedPercent:
            return PercentScore();
        case saCount:
            return Passed() ? 1 : 0;
        case saNone:
            break;
        }
        return 0;
    }

private:
    const TResponseTemplate* FTemplate;
    const TResponseFigures* FFigures;
    const TEntryScoring* FScoring;
    bool FSpecial;
};
