/*
 * Prints the sheet identification row as binary marks and turns the reader's characters back into
 * numbers. PrintRow gives each field its first track and passes the set bits to the mark callback;
 * Decode cuts the fields out by the same track constants, so changing one moves both sides
 * together. The tracks must ascend from page through person, station and candidate to document
 * code, because each field's width is the distance to the next.
 */
#include "model/SheetIdRow.h"

#include "foundation/Exceptions.h"

namespace
{
    // Each limit is one above the largest value printed; a field beyond it is left unmarked.
    constexpr int PageLimit = 64;
    constexpr int PersonLimit = 3;
    constexpr int StationLimit = 256;
    constexpr int CandRefLimit = 65536;

    // Bits [first, first + count) of the characters as read from track 1 upwards.
    int Field(const QList<bool>& bits, int first, int count)
    {
        int value = 0;
        // The lowest track holds the lowest bit: bits 0, 1, 1 give 6.
        for (int bit = count - 1; bit >= 0; --bit) {
            value = value * 2 + (bits.at(first + bit) ? 1 : 0);
        }
        return value;
    }
} // namespace

void TSheetIdRow::PrintSheetIdValue(int value, int firstTrack, const TMarkProc& mark)
{
    int track = firstTrack;
    // Value 6 from track 10 marks tracks 11 and 12; 0 marks nothing.
    while (value > 0) {
        if (value % 2 == 1) {
            mark(track);
        }
        value /= 2;
        ++track;
    }
}

void TSheetIdRow::PrintRow(int omrPos,
                           int docCode,
                           const TSheetIdFields& fields,
                           bool hasCandidate,
                           const TMarkProc& mark)
{
    if (omrPos == 0) {
        return;
    }
    PrintSheetIdValue(1, FixedTrack, mark);
    PrintSheetIdValue(docCode, DocCodeTrack, mark);
    if (hasCandidate && fields.CandRef > 0 && fields.CandRef < CandRefLimit) {
        PrintSheetIdValue(fields.CandRef, CandidateTrack, mark);
    }
    if (fields.Station < StationLimit) {
        PrintSheetIdValue(fields.Station, StationTrack, mark);
    }
    if (fields.Person < PersonLimit) {
        PrintSheetIdValue(fields.Person, PersonTrack, mark);
    }
    if (fields.Page < PageLimit) {
        PrintSheetIdValue(fields.Page, PageTrack, mark);
    }
}

TSheetIdFields TSheetIdRow::Decode(const QString& characters, int sheetIdLength)
{
    QList<bool> bits;
    for (int i = 0; i < ReaderLength; ++i) {
        const int position = sheetIdLength - i;
        // Passes for every i only when sheetIdLength equals ReaderLength.
        if (position < 1 || position > ReaderLength) {
            throw EConvertError(QStringLiteral("Range check error"));
        }
        // The last character is track 1; positions beyond a short string count as unmarked.
        bits.append(position <= characters.size() && characters.at(position - 1) == u'1');
    }
    TSheetIdFields fields;
    fields.Page = Field(bits, PageTrack - 1, PersonTrack - PageTrack);
    fields.Person = Field(bits, PersonTrack - 1, StationTrack - PersonTrack);
    fields.Station = Field(bits, StationTrack - 1, CandidateTrack - StationTrack);
    fields.CandRef = Field(bits, CandidateTrack - 1, DocCodeTrack - CandidateTrack);
    return fields;
}

std::optional<QString> TSheetIdRow::RowProblem(int omrPos, int tracksPI, const QString& sheetName)
{
    if (omrPos != 0 && tracksPI == 0) {
        return QStringLiteral("The sheet definition \"%1\" cannot print its identification marks: "
                              "Tracks per inch is zero")
            .arg(sheetName);
    }
    return std::nullopt;
}
