#pragma once

#include <QByteArray>

// Where a mark field's first cell lies on the sheet.
struct TRowTrack
{
    quint8 Row = 0;   // row of the first mark cell on its side, from 1
    quint8 Track = 0; // track (column of mark cells) of the first mark cell, 1 to 48
    quint8 Side = 1;  // 1 front, 2 rear
    quint8 Sheet = 0; // page whose records defined the field; 0 before the first page record
};

// Style bits of a mark field.
enum TFieldStyle : quint8
{
    fsInverted = 1,    // the value is the character of the first position that is not marked
    fsAdditive = 2,    // the hexadecimal values of all marked positions are added
    fsCancel = 8,      // a mark is void when the cell beside it is marked about as dark
    fsVertical = 64,   // consecutive positions run down the rows
    fsHorizontal = 128 // consecutive positions run along the tracks
};

// One mark field of a sheet family: the character that each mark position stands for, and where the decoded
// character goes in the sheet's data buffer. The drivers fill the value from a scanned sheet.
struct TBufferScanField
{
    TBufferScanField(const QByteArray& chars, quint16 position);

    // True when the value is not NUL and is one of the position characters.
    bool isOK() const;

    char fValue = ' ';    // a space: nothing read
    quint8 fLastVal = 0;  // darkness (0 to 15) of the mark that set the value
    QByteArray fBuffVals; // one character per mark position, in field order
    TRowTrack fRowTrack;
    quint8 fStyle = 0;
    quint16 fBuffPos = 0; // position in the sheet data buffer, from 1
};
