#pragma once

#include <cstdint>

#include "reporting/ScoreDefs.h"

// A candidate's figures of the score run, held flat: one record per response and per item of each examiner entry,
// numbers only. The texts a mark row carries are positions in the table of texts of its station response
// (TResponseTemplate::Intern); the other figures of a response or an item follow from these, the entry and the
// definition (TResponseScores, TQuestionScores). Counts of marked boxes take 15 bits: a response has a few boxes
// and a candidate a few examiners.

// One response of an examiner entry.
struct TResponseFigures
{
    float RawScore = 0;
    std::uint16_t CorrectCount : 15 = 0;
    std::uint16_t Passed : 1 = 0;
    std::uint16_t IncorrectCount : 15 = 0;
    std::uint16_t IsGrade : 1 = 0;
    // The response letters and the text read, as positions in the response's texts (0: none).
    std::uint16_t Marks = 0;
    std::uint16_t Text = 0;
};

// One item of an examiner entry.
struct TItemFigures
{
    float RawScore = 0;
    std::uint16_t CorrectCount : 15 = 0;
    std::uint16_t Passed : 1 = 0;
    std::uint16_t IncorrectCount : 15 = 0;
    // An essential positive response was missed.
    std::uint16_t Positive : 1 = 0;
    // The position of the item's grade in its grade texts; -1 for none.
    std::int16_t Grade = -1;
    // An essential negative response was achieved.
    bool Negative = false;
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
