/*
 * Sets up a mark field and checks its decoded value against the characters it can yield.
 */
#include "scanning/BufferScanField.h"

TBufferScanField::TBufferScanField(const QByteArray& chars, quint16 position)
    : fBuffVals(chars)
    , fBuffPos(position)
{}

bool TBufferScanField::isOK() const
{
    return fValue != '\0' && fBuffVals.contains(fValue);
}
