#pragma once

#include <array>

#include "foundation/PrintTypes.h"
#include "model/EnumSet.h"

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

// Which kind of definition a row of sheets holds (its "filetype").
enum TDefinitionFile : int
{
    dfNone,
    dfSheet,
    dfClient
};

// Hidden definitions are left out of the lists to choose from.
enum TSheetStatus : int
{
    ssActive,
    ssHidden
};

// The parts of a definition loaded so far: the row and its areas, then pages, custom reports and extra fields.
enum TSheetLoadOption : int
{
    sloFields,
    sloDetails
};

using TSheetLoadOptions = TEnumSet<TSheetLoadOption>;

// The parts of a definition a save writes.
enum TSheetSaveOption : int
{
    ssoFields,
    ssoPages,
    ssoAreas,
    ssoExtraFields,
    ssoCustomReports
};

using TSheetSaveOptions = TEnumSet<TSheetSaveOption>;

// The geometry of the marks overprinted on a pre-printed sheet, in 1/100 inch; all 0 in a new definition.
struct TOverprintRec
{
    int PrimaryLeft = 0;
    int PrimaryTop = 0;
    int PrimaryTrack = 0;
    int PrimaryAlignTrack = 0;
    int SecondaryPos = 0;
    int TertiaryAcross = 0;
    int TertiaryDown = 0;
    int TracksPI = 0;
    int MarkWidth = 0;
    int MarkHeight = 0;
    TMarkStyle MarkStyle = msNone;
    bool TrackRight = false;
    int RespOffsetX = 0;
    int RespOffsetY = 0;

    bool operator==(const TOverprintRec&) const = default;
};
