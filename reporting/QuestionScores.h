#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "reporting/ResponseScores.h"
#include "reporting/ScoreRecordDefs.h"
#include "reporting/Statistics.h"

// One item in a report, with its responses. The station definition's object holds the item's definition record
// (with the pass mark, maximum and percentage scale it takes) and the statistics over all candidates; a candidate's
// copy refers to that record and holds only the candidate's figures.
class TQuestionScores final
{
public:
    // A definition object with an empty definition.
    TQuestionScores();
    // A definition object holding its definition.
    explicit TQuestionScores(TScoreItemDef definition);
    // A candidate's copy of a definition object with copies of its responses; the definition object must outlive it.
    static TQuestionScores CopyOf(const TQuestionScores& definition);
    TQuestionScores(TQuestionScores&&) noexcept = default;
    TQuestionScores& operator=(TQuestionScores&&) noexcept = default;

    // Inline: the score run asks for it for every item of every candidate.
    constexpr const TScoreItemDef& Def() const
    {
        return *FDef;
    }

    TResponseScores& AddResponse();
    // True when the item has a response that is not a grade: an item without responses, or with grade
    // responses only, is not shown as a question.
    bool ShowQuestion() const;

    float fRawScore = 0;
    float fPercentScore = 0;
    float fFacility = 0;
    float fCappedScore = 0;
    float fCappedFacility = 0;
    float fCappedPercentScore = 0;
    float fScore = 0;
    QString fQuestionGrade;
    int fQuestScoreCount = 0;
    bool fPassed = false;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    std::vector<TResponseScores> fResponseScores;
    // Statistics over all candidates: in the station definition only, none in a candidate's copy (a report keeps
    // a copy of every item per candidate and examiner).
    std::unique_ptr<TStatistics> fQuestionStats;
    // An essential positive response was missed; an essential negative response was achieved.
    bool fPositive = false;
    bool fNegative = false;

private:
    explicit TQuestionScores(const TScoreItemDef* shared);

    // Set in a definition object only.
    std::unique_ptr<const TScoreItemDef> FOwnDef;
    const TScoreItemDef* FDef = nullptr;
};
