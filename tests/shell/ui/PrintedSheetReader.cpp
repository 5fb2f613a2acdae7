/*
 * Works out what a mark reader would take from a rendered page. The constructor runs the sheet's
 * decode file once, and the fields it yields drive both Read and ReaderImage: Centre turns a
 * field's mark into a pixel and Dark tests that pixel. Read gathers the hits as characters of the
 * data, ReaderImage as cells of a track grid. The sheet is kept by reference, so it must outlive
 * the reader.
 */
#include "tests/shell/ui/PrintedSheetReader.h"

#include <cmath>

#include <QTest>

#include "model/SheetDef.h"
#include "scanning/NCSScanner.h"

TPrintedSheetReader::TPrintedSheetReader(const TSheetDef& sheet)
    : FSheet(sheet)
{
    FDecode.SetDecodeFile(sheet.fDecode);
    FDecode.Process();
}

// Style bit 64 runs a field's marks down the rows; without it they step towards lower tracks. At
// 10 tracks per inch the pitch is 10 pixels: with primary track 48, mark 2 of a field at track 40
// lies on track 38, 100 pixels from PrimaryLeft.
QPoint TPrintedSheetReader::Centre(const TBufferScanField& field, int mark) const
{
    const TOverprintRec& overprint = FSheet.fOverprint;
    const double pitch = 100.0 / overprint.TracksPI;
    const bool down = (field.fStyle & 64) != 0;
    const int track = field.fRowTrack.Track - (down ? 0 : mark);
    const int row = field.fRowTrack.Row + (down ? mark : 0);
    const double across = (overprint.PrimaryTrack - track) * pitch;
    return QPoint(
        int(std::lround(overprint.TrackRight ? overprint.PrimaryLeft + across : overprint.PrimaryLeft - across)),
        int(std::lround(FSheet.fOMRPos + (row - 1) * pitch)));
}

const TBufferScanField& TPrintedSheetReader::FieldAt(int position) const
{
    for (const auto& field : FDecode.Fields()) {
        if (field->fBuffPos == position) {
            return *field;
        }
    }
    // Only a field's own start position matches; qFatal ends the program, so no return is needed
    // here.
    qFatal("no field at %d", position);
}

bool TPrintedSheetReader::Dark(const QImage& page, const QPoint& centre) const
{
    // The bounds test must come first: a centre off the page counts as blank and its pixel is not
    // asked for.
    return page.valid(centre) && qGray(page.pixel(centre)) < 128;
}

QByteArray TPrintedSheetReader::Read(const QImage& page) const
{
    QByteArray data(FDecode.TotalLength(), ' ');
    for (const auto& field : FDecode.Fields()) {
        for (int mark = 0; mark < field->fBuffVals.size(); ++mark) {
            if (Dark(page, Centre(*field, mark))) {
                char& value = data[field->fBuffPos - 1];
                // The second dark mark finds the space gone and writes ">", which further marks
                // leave in place.
                value = value == ' ' ? field->fBuffVals.at(mark) : '>';
            }
        }
    }
    return data;
}

int TPrintedSheetReader::GridPosition(int line, int column) const
{
    return FDecode.Page(1).PageStart + FSheet.fSheetIDLength + FSheet.fCandNoLength + FSheet.fExaminerNoLength
           + FSheet.fStationNoLength + FSheet.fNoOfSpecials + (line - 1) * FSheet.fNoOfColumns + column;
}

int TPrintedSheetReader::ExaminerNoPosition(int digit) const
{
    return FDecode.Page(1).PageStart + FSheet.fSheetIDLength + FSheet.fCandNoLength + digit;
}

TNCSReader::TImage TPrintedSheetReader::ReaderImage(const QImage& page) const
{
    TNCSReader::TImage image;
    for (int row = 0; row < FDecode.Page(1).FrontLength; ++row) {
        image.Front.append(TNCSReader::Row());
    }
    for (const auto& field : FDecode.Fields()) {
        const bool down = (field->fStyle & 64) != 0;
        for (int mark = 0; mark < field->fBuffVals.size(); ++mark) {
            const int track = field->fRowTrack.Track - (down ? 0 : mark);
            const int row = field->fRowTrack.Row + (down ? mark : 0);
            // Rows and tracks count from 1 while the image is indexed from 0; cells outside the
            // front rows or the scanner's tracks are skipped.
            if (row >= 1 && row <= image.Front.size() && track >= 1 && track <= TNCSScanner::Tracks
                && Dark(page, Centre(*field, mark))) {
                image.Front[row - 1][track - 1] = 'F';
            }
        }
    }
    return image;
}
