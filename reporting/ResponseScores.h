#pragma once

#include <memory>

#include <QString>

#include "reporting/ScoreRecordDefs.h"
#include "reporting/Statistics.h"

// One response option in a report. The station definition's object holds the response's definition record and the
// statistics over all candidates; a candidate's copy refers to that record and holds only the candidate's figures.
class TResponseScores final
{
public:
    // A definition object with an empty definition.
    TResponseScores();
    // A definition object holding its definition.
    explicit TResponseScores(TScoreResponseDef definition);
    // A candidate's copy of a definition object, which must outlive it.
    static TResponseScores CopyOf(const TResponseScores& definition);
    TResponseScores(TResponseScores&&) noexcept = default;
    TResponseScores& operator=(TResponseScores&&) noexcept = default;

    // Inline: the score run asks for them for every response of every candidate.
    constexpr const TScoreResponseDef& Def() const
    {
        return *FDef;
    }

    // False only for a response whose scoring is disabled.
    constexpr bool ScoringEnabled() const
    {
        return FDef->Scoring != orsDisabled;
    }

    // In a candidate's copy: the marks read (response letters).
    QString fResponses;
    // The definition's grade flag; in a candidate's copy the mark row's where the settings allow no change.
    bool fIsGrade = false;
    float fRawScore = 0;
    float fFacility = 0;
    float fPercentScore = 0;
    float fCappedScore = 0;
    float fCappedPercentScore = 0;
    int fRespScoreCount = 0;
    float fScore = 0;
    QString fText;
    bool fPassed = false;
    int fResponseCount = 0;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    // Statistics over all candidates: in the station definition only, none in a candidate's copy.
    std::unique_ptr<TStatistics> fResponseStats;

private:
    explicit TResponseScores(const TScoreResponseDef* shared);

    // Set in a definition object only.
    std::unique_ptr<const TScoreResponseDef> FOwnDef;
    const TScoreResponseDef* FDef = nullptr;
};
