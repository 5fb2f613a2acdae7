#pragma once

#include <array>

#include <QString>

#include "model/ModelDefs.h"

// The display names of the shared enumerations and the bank's table names by question style, indexed by the
// ordinal of their enumeration. Only valid ordinals index them.

extern const std::array<QString, esImported + 1> ExamStatusNames;
extern const std::array<QString, qsPMP + 1> QuestionStyleNames;
extern const std::array<QString, nsRomanUpper + 1> NumberStyleNames;
extern const std::array<QString, ossRest + 1> StationStyleNames;
extern const std::array<QString, ptAll + 1> PersonTypeNames;
// Captions: the character after "&" is the keyboard accelerator.
extern const std::array<QString, ptAll + 1> PersonTypeCaptions;
extern const std::array<QString, osWritten + 1> OSCEStyleNames;
// The style name a client definition keeps.
extern const std::array<QString, osWritten + 1> OSCEStyleShortNames;

// A bank keeps the questions of each style, their items and their statistics in tables of their own; an empty
// name means that the style has no such table (qsPMP shares the essay tables, qsMultipleCA has none).
extern const std::array<QString, qsPMP + 1> QuestionTableNames;
extern const std::array<QString, qsPMP + 1> ItemTableNames;
extern const std::array<QString, qsPMP + 1> QuestionStatsTableNames;
extern const std::array<QString, qsPMP + 1> ItemStatsTableNames;
