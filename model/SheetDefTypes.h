#pragma once

#include <array>

// The enumerations of the sheet definitions. Their ordinals are stored in the sheets and areas tables and in
// legacy definition files: the order of the members is part of the stored format.

// How the alignment marks of an overprinted sheet look.
enum TMarkStyle : int
{
    msNone,
    msAcrossBox,
    msLozenge
};

// What a sheet area holds.
enum TAreaKind : int
{
    akNone,
    akHeader,
    akResponse,
    akSpecial,
    akFooter,
    akGrade
};

inline constexpr int AreaKindCount = akGrade + 1;

// The number of areas of each kind in a definition.
using TAreaCounts = std::array<int, AreaKindCount>;
