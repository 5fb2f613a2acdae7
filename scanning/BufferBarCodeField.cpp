/*
 * Holds the characters of one bar code, filled with the fill character at construction and again
 * on clearing; a bar code of length 0 counts as blank.
 */
#include "scanning/BufferBarCodeField.h"

#include <algorithm>

TBufferBarCodeField::TBufferBarCodeField(quint16 position, quint8 number, quint8 length, char fill)
    : fValue(length, fill)
    , fNumber(number)
    , fLength(length)
    , fDefault(fill)
    , fBuffPos(position)
{}

void TBufferBarCodeField::Clear()
{
    fError = 0;
    fValue.fill(fDefault);
}

bool TBufferBarCodeField::Blank() const
{
    return std::all_of(fValue.cbegin(), fValue.cend(), [](char c) { return c == ' '; });
}
