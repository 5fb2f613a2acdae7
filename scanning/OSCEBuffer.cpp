/*
 * Cuts one document's marks and darkness values into the sections a sheet definition describes,
 * and gives checked access to the grid and the specials. Cut walks the data with one running
 * position, so the order in which it takes the sections is the layout of the data. GridCell and
 * Special then read from what the latest Cut left in the sections.
 */
#include "scanning/OSCEBuffer.h"

#include "foundation/Exceptions.h"
#include "model/ExtraField.h"
#include "model/ExtraFields.h"
#include "model/SheetDef.h"

namespace
{
    [[noreturn]] void RangeError()
    {
        throw EConvertError(QStringLiteral("Range check error"));
    }

    void CheckLimit(int length, int limit)
    {
        // A length of 0 is allowed and gives an empty section.
        if (length < 0 || length > limit) {
            RangeError();
        }
    }

    // length characters from the position (from 0) of the data, spaces beyond its end.
    QByteArray Piece(const QByteArray& data, int from, int length, char fill)
    {
        QByteArray piece(length, fill);
        for (int i = 0; i < length; ++i) {
            // Both ends are tested, so a start before the data is filled too. With 5 characters, a
            // start of 3 and a length of 4, the piece holds the characters at 3 and 4 and then two
            // fill characters.
            if (from + i >= 0 && from + i < data.size()) {
                piece[i] = data.at(from + i);
            }
        }
        return piece;
    }
} // namespace

char TOSCEBuffer::TSection::At(int position) const
{
    return position >= 1 && position <= Marks.size() ? Marks.at(position - 1) : ' ';
}

quint8 TOSCEBuffer::TSection::DensityAt(int position) const
{
    return position >= 1 && position <= Densities.size() ? quint8(Densities.at(position - 1)) : 0;
}

void TOSCEBuffer::Cut(const QByteArray& data, const QByteArray& densities, int pageStart, const TSheetDef& sheetDef)
{
    // These limits are checked before any section changes, so a definition refused here leaves the
    // previous cut in place. The lengths of the extra fields are checked only in their own loop,
    // after the other sections have been replaced.
    CheckLimit(sheetDef.fSheetIDLength, SheetIDSize);
    CheckLimit(sheetDef.fCandNoLength, CandNoSize);
    CheckLimit(sheetDef.fExaminerNoLength, ExaminerNoSize);
    CheckLimit(sheetDef.fStationNoLength, StationNoSize);
    CheckLimit(sheetDef.fNoOfSpecials, SpecialsSize);
    CheckLimit(sheetDef.fNoOfQuestions, QuestionRows);
    CheckLimit(sheetDef.fNoOfColumns, QuestionColumns);
    const TExtraFields& extras = sheetDef.ExtraFields();
    CheckLimit(extras.Count(), ExtraCount);

    // Positions in the definition count from 1 and those in the data from 0.
    int at = pageStart - 1;
    // Marks and densities are cut at the same position and length, which keeps them paired. From a
    // start of 0, a sheet ID of 4 and a candidate number of 6 take the positions 0 to 3 and 4 to
    // 9.
    const auto take = [&](TSection& section, int length) {
        section.Marks = Piece(data, at, length, ' ');
        section.Densities = Piece(densities, at, length, '\0');
        at += length;
    };
    take(SheetID, sheetDef.fSheetIDLength);
    take(CandNo, sheetDef.fCandNoLength);
    take(ExaminerNo, sheetDef.fExaminerNoLength);
    take(StationNo, sheetDef.fStationNoLength);
    take(Specials, sheetDef.fNoOfSpecials);
    // All rows are emptied first, since the loop below fills only those in the definition and the
    // rest would keep the marks of an earlier document.
    for (TSection& row : Questions) {
        row = TSection {};
    }
    for (int row = 0; row < sheetDef.fNoOfQuestions; ++row) {
        // The grid lies row after row: with 5 columns, the second row begins 5 positions after the
        // first.
        take(Questions[std::size_t(row)], sheetDef.fNoOfColumns);
    }
    for (TSection& extra : Extras) {
        extra = TSection {};
    }
    for (int i = 0; i < extras.Count(); ++i) {
        const TExtraField& field = *extras.Items(i);
        CheckLimit(field.fBufferLength, ExtraSize);
        // The position is set anew for each extra field, counted from 1 within the document. With
        // pageStart 101 and fBufferPos 11, the field starts at index 110.
        at = pageStart - 1 + field.fBufferPos - 1;
        take(Extras[std::size_t(i)], field.fBufferLength);
    }
}

char TOSCEBuffer::GridCell(int row, int column, quint8* density) const
{
    // The limits are those of the array, not of the definition: a row within 200 that the
    // definition does not use reads as a space with darkness 0.
    if (row < 1 || row > QuestionRows || column < 1 || column > QuestionColumns) {
        RangeError();
    }
    const TSection& cells = Questions[std::size_t(row - 1)];
    if (density != nullptr) {
        *density = cells.DensityAt(column);
    }
    return cells.At(column);
}

char TOSCEBuffer::Special(int position, quint8* density) const
{
    // A position within the limit but beyond the specials that were cut likewise reads as a space
    // with darkness 0.
    if (position < 1 || position > SpecialsSize) {
        RangeError();
    }
    if (density != nullptr) {
        *density = Specials.DensityAt(position);
    }
    return Specials.At(position);
}
