#pragma once

// The enumerations shared by the examination model, the sheet definitions, the windows and the reports.
// Their ordinals are stored in database columns and settings: the order of the members is part of the
// stored format and must never change.

// Status of a bank question or station version.
enum TQuestionStatus : int
{
    qstNone,
    qstOldVersion,
    qstActive,
    qstDeleted,
    qstOmit,
    qstNew
};

// Status of a bank of questions.
enum TBankStatus : int
{
    bsNone,
    bsInactive,
    bsActive,
    bsDeleted
};

// Status of an examination; esInactive is shown as unlocked and esActive as locked.
enum TExamStatus : int
{
    esNone,
    esInactive,
    esActive,
    esComplete,
    esDeleted,
    esExported,
    esImported
};

// Style of a bank question; selects the bank's question, item and statistics tables.
enum TQuestionStyle : int
{
    qsNone,
    qsSingleCA,
    qsMultipleCA,
    qsMultipleTF,
    qsSingleTF,
    qsExtended,
    qsEssay,
    qsShortEssay,
    qsOSCE,
    qsPMP
};

// Numbering of stations, items and responses: none, 1 2 3, i ii iii, a b c, A B C, I II III.
enum TNumberStyle : int
{
    nsNone,
    nsNumeric,
    nsRoman,
    nsLowerCase,
    nsUpperCase,
    nsRomanUpper
};

// Style of an examination and of a client definition.
enum TOSCEStyle : int
{
    osNone,
    osEssay,
    osOSCE,
    osExtended,
    osCritical,
    osWritten
};

// Style of a station.
enum TOSCEStnStyle : int
{
    ossNone,
    ossHeader,
    ossPrep,
    ossWritten,
    ossInteractive,
    ossRolePlay,
    ossRest
};

// One side of a border, or the mark that the parent's border is inherited.
enum TBorderStyle : int
{
    bsLeft,
    bsRight,
    bsTop,
    bsBottom,
    bsDefault
};

// Line style of a border; blDefault inherits.
enum TBorderLine : int
{
    blNone,
    blContinuous,
    blDash,
    blDot,
    blDashDot,
    blDashDotDot,
    blDouble,
    blDefault
};

// Line width of a border; blwDefault inherits.
enum TBorderLineWidth : int
{
    blwNone,
    blwHairline,
    blwThin,
    blwMedium,
    blwThick,
    blwDefault
};

// How the response boxes of an item are bordered.
enum TResponseBorderStyle : int
{
    rbsNone,
    rbsAll,
    rbsEach,
    rbsDefault,
    rbsOverride,
    rbsBottom
};

// Kind of a response: normal and special responses make up the score, grade responses the grade.
enum TResponseType : int
{
    rtNormal,
    rtGrade,
    rtDouble,
    rtSpecial,
    rtExaminer,
    rtNone
};

// Whose sheet, text or score: the index of every per-person array; stored as the sheet type of a
// candidate-response row.
enum TPersonType : int
{
    ptCandidate,
    ptExaminer,
    ptRolePlayer,
    ptTotal,
    ptAll
};

// The number of person types, the length of every per-person array.
inline constexpr int PersonTypeCount = ptAll + 1;

// The persons whose sheets carry marks, in the order of the per-person arrays.
inline constexpr TPersonType MarkingPersons[] = {ptCandidate, ptExaminer, ptRolePlayer};

// Kind of sheet that a sheet area belongs to.
enum TSheetType : int
{
    stSheet,
    stStationHeader,
    stExamHeader
};

// Kinds of record that an examination holds.
enum TExamRecord : int
{
    erCands,
    erResps,
    erExaminers
};

// How the marks of several examiners or role players at one station are combined.
enum TMultipleAction : int
{
    maNone,
    maAdd,
    maMean,
    maHighest,
    maLowest,
    maExaminerOnly,
    maRolePlayerOnly,
    maModerated
};

// Kind of database: legacy Paradox tables, the SQL server, none.
enum TDatabaseType : int
{
    dtParadox,
    dtMSDE,
    dtNone
};

// Which product a database belongs to.
enum TApplicationType : int
{
    atBrenholt,
    atVantrel,
    atNone
};
