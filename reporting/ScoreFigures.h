#pragma once

#include <cstdint>

#include "reporting/ScoreDefs.h"

// A candidate's figures of the score run, held flat: one record per response and per item of each examiner entry,
// numbers only, eight bytes each. What a mark row brings beside its score (the response letters, the text read and
// the boxes they mark) is a position in the table of reads of its station response (TResponseTemplate::Read), which
// the rows of every candidate share; the other figures of a response or an item follow from these, the entry and the
// definition (TResponseScores, TQuestionScores).

// One response of an examiner entry.
struct TResponseFigures
{
    float RawScore = 0;
    // The position of what was read for the response in its reads; 0: nothing.
    std::uint32_t Read : 30 = 0;
    std::uint32_t Passed : 1 = 0;
    std::uint32_t IsGrade : 1 = 0;
};

// One item of an examiner entry. Its counts of marked boxes are those of its responses.
struct TItemFigures
{
    float RawScore = 0;
    // The position of the item's grade in its grade texts; -1 for none.
    std::int16_t Grade = -1;
    bool Passed : 1 = false;
    // An essential positive response was missed.
    bool Positive : 1 = false;
    // An essential negative response was achieved.
    bool Negative : 1 = false;
};

// What was read for a response: its letters and its text, as positions in the response's texts
// (TResponseTemplate::Intern), and the correct and incorrect boxes they mark. A combined entry has no letters; its
// text and counts are those of its examiners as they were combined.
struct TResponseRead
{
    std::uint16_t Marks = 0;
    std::uint16_t Text = 0;
    int CorrectCount = 0;
    int IncorrectCount = 0;

    friend bool operator==(const TResponseRead&, const TResponseRead&) = default;
};

// How an examiner entry was scored, which the figures of its items and responses that are not held follow from.
struct TEntryScoring
{
    // Set once the entry is scored: the figures that follow from others are 0 before.
    bool Scored = false;
    TScoreAxis Axis = saRaw;
    // Added examiners' responses and items are measured on the scale of that many examiners.
    float Scale = 1;
    // In a combined entry, the number of examiners combined (0 before they are, and in an examiner's entry).
    int Combined = 0;
};
