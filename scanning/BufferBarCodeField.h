#pragma once

#include <QByteArray>

// One bar code of a sheet family: which of the bar codes the reader delivers it is, how many characters it has and
// where they go in the sheet's data buffer.
struct TBufferBarCodeField
{
    TBufferBarCodeField(quint16 position, quint8 number, quint8 length, char fill);

    // Error 0 and every character the fill character.
    void Clear();
    // True when every character is a space (a fill character other than a space is never blank).
    bool Blank() const;

    QByteArray fValue;  // fLength characters
    quint8 fNumber = 0; // 1-based number among the bar codes of one sheet
    quint8 fLength = 0;
    char fDefault = ' ';
    quint16 fBuffPos = 0; // position of the first character in the sheet data buffer, from 1
    quint16 fError = 0;
};
