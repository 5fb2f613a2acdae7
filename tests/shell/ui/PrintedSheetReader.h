#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

#include "scanning/Decode.h"
#include "tests/scanning/NCSReader.h"

class TSheetDef;

// The reader's view of a printed page rendered at 100 dots per inch (one pixel per 1/100 inch): where the sheet
// definition's decode file reads each mark, what it reads there, and the sheet as a reader sends it. The form's rows
// lie as far apart as its tracks, row 1 on the identification row.
class TPrintedSheetReader final
{
public:
    explicit TPrintedSheetReader(const TSheetDef& sheet);

    // The centre of the reader cell of a field's mark (from 0), in pixels of the rendered page.
    QPoint Centre(const TBufferScanField& field, int mark) const;
    // The mark field that fills a position of the sheet's data (from 1).
    const TBufferScanField& FieldAt(int position) const;
    // The data of the page: the character of every mark field whose cell is dark, a space elsewhere, ">" where two
    // marks of a field are dark.
    QByteArray Read(const QImage& page) const;
    // Where the acceptance finds a response line's boxes (column from 0) in the data.
    int GridPosition(int line, int column) const;
    // Where it finds the examiner number's digits (from 0).
    int ExaminerNoPosition(int digit) const;
    // The page as an NCS reader sends it: every reader cell of the decode file's front rows darkest where the page is
    // dark at the cell's centre, blank elsewhere.
    TNCSReader::TImage ReaderImage(const QImage& page) const;

private:
    bool Dark(const QImage& page, const QPoint& centre) const;

    const TSheetDef& FSheet;
    TDecode FDecode;
};
