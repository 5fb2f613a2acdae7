#pragma once

#include <QtGlobal>

// The decode's R parameters: the check fields at the start of each page's data and the family's sides.
struct TRLine
{
    quint8 MaxPage = 0;
    quint8 DocCodeLen = 0;
    quint8 SkewMarks = 0;
    quint8 BlackTests = 0;
    quint8 WhiteTests = 0;
    quint16 CommonAreaLen = 0;
    quint16 CheckSum = 0;
    bool DoubleSided = false;
};

// One page of a sheet family. The field ranges are 0-based indexes into the decode's lists; a page without fields
// has an empty range (LastField one less than FirstField).
struct TPageLine
{
    quint8 PageNo = 0;
    quint8 FrontLength = 0;
    quint8 RearLength = 0;
    quint8 SkewPos = 0;
    quint8 BlackPos = 0;
    quint8 WhitePos = 0;
    quint16 PageStart = 0;
    quint16 PageLength = 0;
    quint16 DocCodeField = 0; // 1-based index of the first document-code digit field
    quint8 DocCodeCount = 0;
    quint16 PageNoField = 0; // 1-based index of the first page-number digit field
    quint8 PageNoCount = 0;
    qint32 DocCode = 0;
    int FirstField = 0;
    int LastField = -1;
    int FirstBarCode = 0;
    int LastBarCode = -1;
};

// The decode's error numbers: 9001 is the decode's own; the sheet decoder sets the others.
enum TDecodeError : int
{
    deNone = 0,
    deFileError = 9001,    // decode file not found, or a line of it is invalid
    deLengthError = 9002,  // the sheet's length matches no page
    deDocCodeError = 9003, // document code error
    deSkewError = 9004,    // skew-mark error
    deBlackWhiteError = 9005,
    deSequenceError = 9006 // out of sequence, or a sheet of no page of the family
};

// At most this many pages in a family.
constexpr int MaxDecodePages = 50;
