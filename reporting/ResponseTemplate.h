#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QHash>
#include <QString>

#include "reporting/ScoreRecordDefs.h"
#include "reporting/Statistics.h"

// One response option of a station definition in a report: its definition record, the statistics over all
// candidates, and the texts read with its marks, each kept once for every candidate's figures to refer to.
class TResponseTemplate final
{
public:
    // An empty definition.
    TResponseTemplate();
    explicit TResponseTemplate(TScoreResponseDef definition);
    TResponseTemplate(TResponseTemplate&&) noexcept;
    TResponseTemplate& operator=(TResponseTemplate&&) noexcept;
    ~TResponseTemplate();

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

    // The position of a text read with this response (its letters or its text) in the response's texts, added when
    // new; 0 for the empty text. Rows of many candidates bring the same few texts, which are then held once.
    std::uint16_t Intern(const QString& text);

    // The text at a position that Intern gave.
    const QString& Text(std::uint16_t position) const
    {
        return FTexts[position];
    }

    // The definition's grade flag.
    bool fIsGrade = false;
    // Counted by the special feedback report.
    int fResponseCount = 0;
    std::unique_ptr<TStatistics> fResponseStats;

private:
    // Held apart, so that the record keeps its place when the template moves: the calculation finds a response's
    // record of the calculation by it.
    std::unique_ptr<const TScoreResponseDef> FOwnDef;
    const TScoreResponseDef* FDef = nullptr;
    std::vector<QString> FTexts;
    // Beyond the few texts that a scan finds fastest.
    QHash<QString, std::uint16_t> FPositions;
};
