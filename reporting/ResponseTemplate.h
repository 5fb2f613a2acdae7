#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/InternTable.h"
#include "reporting/ScoreFigures.h"
#include "reporting/ScoreRecordDefs.h"
#include "reporting/Statistics.h"

// For the reads of a response kept in a hash.
std::size_t qHash(const TResponseRead& read, std::size_t seed = 0) noexcept;

// One response option of a station definition in a report: its definition record, the statistics over all
// candidates, and the texts and reads of its marks, each kept once for every candidate's figures to refer to.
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
        return FRule.ScoringEnabled;
    }

    // The definition's threshold and essential flags, held in the template, as the score run asks for them for every
    // response of every candidate.
    constexpr float Threshold() const
    {
        return FRule.Threshold;
    }

    constexpr bool EssPos() const
    {
        return FRule.EssPos;
    }

    constexpr bool EssNeg() const
    {
        return FRule.EssNeg;
    }

    // The position of a text read with this response (its letters or its text) in the response's texts, added when
    // new; 0 for the empty text. Rows of many candidates bring the same few texts, which are then held once.
    std::uint16_t Intern(const QString& text)
    {
        // Inline for the empty text that most rows bring for one of their two texts.
        return text.isEmpty() ? 0 : InternText(text);
    }

    // The text at a position that Intern gave.
    const QString& Text(std::uint16_t position) const
    {
        return FTexts.At(position);
    }

    // The position of a read in the response's reads, added when new; 0 for the empty read. Candidates' responses
    // read alike share one.
    std::uint32_t Read(const TResponseRead& read);
    // The same for the reads that combining examiners makes for most responses, box counts with neither marks nor
    // text: looked up once for each pair of small counts, then taken from a table.
    std::uint32_t CombinedRead(const TResponseRead& read);

    // The read that combining two examiners' reads in that way (adding or averaging) gave before, by their
    // positions: 0 until it is known, then the read's position plus 1. Kept for the pairs of the first few positions,
    // which the examiners of most candidates read; nullptr for others. Another way of combining starts afresh.
    std::uint32_t* PairRead(TMultipleAction action, std::uint32_t first, std::uint32_t second)
    {
        if (first >= PairTableSide || second >= PairTableSide) {
            return nullptr;
        }
        if (FPairAction != action || !FPairReads) {
            StartPairReads(action);
        }
        return &(*FPairReads)[first * PairTableSide + second];
    }

    // Makes the room of the response's reads and texts for a run, so that the tables of a station's responses
    // made one after another lie together in memory, as the run reads them.
    void PrepareReads();

    // The read at a position that Read gave. Inline: the reports ask for it for every response of every candidate.
    const TResponseRead& ReadAt(std::uint32_t position) const
    {
        return FReads.At(position);
    }

    // The correct and incorrect boxes of the read at a position that Read gave: for the first few positions, which
    // most candidates read, from the template's first cache line; for others from the read.
    std::pair<int, int> ReadCounts(std::uint32_t position) const
    {
        if (position < KeptCounts && (FCountsKept & (1u << position)) != 0) {
            return {FCounts[2 * position], FCounts[2 * position + 1]};
        }
        const TResponseRead& read = ReadAt(position);
        return {read.CorrectCount, read.IncorrectCount};
    }

    // The definition's grade flag.
    bool fIsGrade = false;

private:
    // What scoring reads of every response of every candidate comes first, with the grade flag, so that a candidate's
    // scoring finds it in the template's first cache line: the definition's rule, the reads and the combined pairs.
    struct TRule
    {
        float Threshold = 0;
        bool EssPos = false;
        bool EssNeg = false;
        bool ScoringEnabled = true;
    };

    TRule FRule;
    TMultipleAction FPairAction = maNone;
    // ReadCounts' counts of the reads of the first positions, correct then incorrect, where they fit; a bit of
    // FCountsKept for each held. The empty read at 0 counts none.
    static constexpr std::uint32_t KeptCounts = 8;
    std::uint8_t FCountsKept = 1;
    std::array<std::uint8_t, 2 * KeptCounts> FCounts {};
    // PairRead's table by the first position x PairTableSide + the second, and the way of combining it holds for.
    static constexpr std::uint32_t PairTableSide = 8;
    std::unique_ptr<std::array<std::uint32_t, PairTableSide * PairTableSide>> FPairReads;
    TInternTable<TResponseRead, std::uint32_t> FReads;

public:
    // Counted by the special feedback report.
    int fResponseCount = 0;
    std::unique_ptr<TStatistics> fResponseStats;

private:
    std::uint16_t InternText(const QString& text);
    void StartPairReads(TMultipleAction action);

    // Held apart, so that the record keeps its place when the template moves: the calculation finds a response's
    // record of the calculation by it.
    std::unique_ptr<const TScoreResponseDef> FOwnDef;
    const TScoreResponseDef* FDef = nullptr;
    TInternTable<QString, std::uint16_t> FTexts;
    // CombinedRead's positions by counts (correct x CountsTableSide + incorrect), each plus 1; 0 until looked up.
    static constexpr int CountsTableSide = 8;
    std::unique_ptr<std::array<std::uint32_t, CountsTableSide * CountsTableSide>> FCountsReads;
    // The table, made on first use.
    std::array<std::uint32_t, CountsTableSide * CountsTableSide>& CountsReads();
};
