#pragma once

#include <functional>
#include <optional>

#include <QString>

// What the identification row of a station sheet page says: the page, whose sheet it is, the station and the
// candidate. 0 means not marked.
struct TSheetIdFields
{
    int Page = 0;
    int Person = 0;
    int Station = 0;
    int CandRef = 0;

    bool operator==(const TSheetIdFields&) const = default;
};

// The row of solid marks on one line of every station sheet page that tells the reader which sheet it holds.
// Printing and scanning share it track for track and bit for bit: each field is a base-2 number, least significant
// bit on its first track, a mark for every 1 bit. Tracks 1-6 page, 7-8 person, 9-16 station, 17-32 candidate
// reference, 33 upwards the form's document code, and a fixed mark on track 38.
class TSheetIdRow final
{
public:
    static constexpr int PageTrack = 1;
    static constexpr int PersonTrack = 7;
    static constexpr int StationTrack = 9;
    static constexpr int CandidateTrack = 17;
    static constexpr int DocCodeTrack = 33;
    static constexpr int FixedTrack = 38;
    // The reader returns the row as this many characters, the last one for track 1.
    static constexpr int ReaderLength = 32;

    using TMarkProc = std::function<void(int track)>;

    TSheetIdRow() = delete;

    // Marks the value from the first track on; 0 and negative values mark nothing.
    static void PrintSheetIdValue(int value, int firstTrack, const TMarkProc& mark);
    // Marks the row of a page, in the order it is printed. No row on a form without one (omrPos 0); a field out of
    // its range (page from 64, person from 3, station from 256, a reference outside 1 to 65535 or no candidate)
    // marks nothing, so that the reader finds it unmarked rather than reading another value.
    static void
    PrintRow(int omrPos, int docCode, const TSheetIdFields& fields, bool hasCandidate, const TMarkProc& mark);
    // The fields of the reader's identification characters: ReaderLength characters read backwards from the
    // position sheetIdLength (counted from 1), "1" a set bit. Raises EConvertError "Range check error" when those
    // positions leave 1 to ReaderLength.
    static TSheetIdFields Decode(const QString& characters, int sheetIdLength = ReaderLength);
    // Why a form cannot carry its row, to refuse a print run before it starts: no tracks per inch to place the
    // marks with. None for a form without a row.
    static std::optional<QString> RowProblem(int omrPos, int tracksPI, const QString& sheetName);
};
