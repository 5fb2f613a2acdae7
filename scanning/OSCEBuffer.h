#pragma once

#include <array>

#include <QByteArray>

class TSheetDef;

// The sections of one document's data as the examination's sheet definition cuts them, each as read (a space
// where nothing was), with the darkness of every position beside it. The sizes of the sections are their limits:
// a definition asking for more raises a range error, so that the sheet is rejected rather than read past them.
class TOSCEBuffer final
{
public:
    static constexpr int SheetIDSize = 32;
    static constexpr int CandNoSize = 20;
    static constexpr int ExaminerNoSize = 20;
    static constexpr int StationNoSize = 3;
    static constexpr int SpecialsSize = 10;
    static constexpr int QuestionRows = 200;
    static constexpr int QuestionColumns = 26;
    static constexpr int ExtraCount = 10;
    static constexpr int ExtraSize = 10;

    // One section: the characters read and their darkness.
    struct TSection
    {
        QByteArray Marks;
        QByteArray Densities;

        // The character at the position from 1; a space beyond what was read.
        char At(int position) const;
        quint8 DensityAt(int position) const;
    };

    // Cuts the data of a document starting at pageStart (from 1): identification, candidate, examiner and station
    // numbers, specials, the grid rows, then each extra field at its own position. Raises EConvertError "Range check
    // error" for a section longer than its limit; data shorter than the definition reads as spaces.
    void Cut(const QByteArray& data, const QByteArray& densities, int pageStart, const TSheetDef& sheetDef);

    // The grid cell at the row and column (from 1); raises EConvertError outside 200 rows and 26 columns.
    char GridCell(int row, int column, quint8* density = nullptr) const;
    // The special box at the position (from 1); raises EConvertError outside 1 to 10.
    char Special(int position, quint8* density = nullptr) const;

    TSection SheetID;
    TSection CandNo;
    TSection ExaminerNo;
    TSection StationNo;
    TSection Specials;
    std::array<TSection, QuestionRows> Questions;
    std::array<TSection, ExtraCount> Extras;
};
