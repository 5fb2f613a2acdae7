#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/CandidateList.h"
#include "model/ExtraFields.h"

class QDateTime;
class TExamSettings;
class TSpreadsheetReader;

// The columns of the worksheet that the field map chose (from 0; -1: not used) and how the rows are read.
struct TImportColumns
{
    int CandNo = -1;
    int CandName = -1;
    int Centre = -1;
    int Circuit = -1;
    int Date = -1;
    int Session = -1;
    int StartStn = -1;
    // The first row holds field names, not a person.
    bool HeaderRow = true;
    // Numbers, centres, sessions and circuits made of digits are padded with zeros to the longest of their column.
    bool PadNumber = true;
    bool PadCentre = false;
    bool PadSession = false;
    bool PadCircuit = false;
};

// Where a list ended: the worksheet row (from 1) whose number cell is empty, and how many rows below it still hold
// something in a column the import reads; those are not imported.
struct TImportListEnd
{
    int Row = 0;
    int RowsBelow = 0;
};

// What the start-station rule knows of a station of the examination, in station order.
struct TImportStation
{
    bool Linked = false;
    bool Header = false;
};

// Reading a list of candidates or examiners from a worksheet: the pad lengths, then one person per row from the
// first until an empty number cell, each checked (start station, numbers on file, duplicates ignoring case). Every
// failed check is an error line; the people read are kept for the save, which the caller runs only without errors.
class TCandidateImport final
{
public:
    // extraFields: the client definition's fields with the column each is read from (fImportCol, -1: not used).
    TCandidateImport(const TSpreadsheetReader& sheet,
                     const TImportColumns& columns,
                     const TExtraFields& extraFields,
                     bool examiners,
                     const TExamSettings& terms);

    // The examination's stations, for the start-station checks.
    void SetStations(const QList<TImportStation>& stations);
    // Dates are written in the user's date-and-time format.
    void SetDateFormatter(std::function<QString(const QDateTime&)> formatter);
    // A number on file that a number read differs from only in leading zeros, or an empty text (none; unset: not
    // looked for).
    void SetZerosApart(std::function<QString(const QString& number)> zerosApart);
    // Reads every row. onFile answers how many rows on file hold a number; with takeFileRow (merging, or a written
    // examination) a person whose number is on file once takes that row, otherwise the number is an error, as is
    // one on file more than once (an older database) either way. A number holding an invisible character is an
    // error naming its row; a number of blanks is an empty one and ends the list. progress gets each row's number
    // (from 1) once it is read and answers whether to go on; false when it said stop, the rows read so far kept.
    bool ReadRows(int examNo,
                  const std::function<int(const QString& number)>& onFile,
                  bool takeFileRow,
                  const std::function<bool(int row)>& progress = {});

    // The people read, in row order; the save gives them their references.
    TCandidateList& People();
    const TCandidateList& People() const;
    const QStringList& Errors() const;
    // The rows whose number is new but differs from one on file only in leading zeros, one line each
    // ("Row 3: 7 (0007 on file)"), for the user to confirm before anything is stored.
    const QStringList& ZerosApart() const;
    // Where the last ReadRows stopped.
    TImportListEnd ListEnd() const;
    // The pad length of a column: the length of its longest all-digit cell, -1 when a cell is not all digits, 0
    // when not passed.
    int PadLength(int column) const;

private:
    void ComputePadLengths();
    int PassColumn(int column) const;
    QString Text(int row, int column) const;
    QString Padded(const QString& text, int column, bool pad) const;
    QString DateText(int row) const;
    int StartStation(int row, const QString& number);
    bool RowHoldsData(int row) const;
    void AddError(const QString& number, const QString& text);

    const TSpreadsheetReader& FSheet;
    TImportColumns FColumns;
    TExtraFields FExtraFields;
    bool FExaminers = false;
    QString FLabel;
    QString FStationLabel;
    QList<TImportStation> FStations;
    std::function<QString(const QDateTime&)> FFormatDate;
    QHash<int, int> FPadLengths;
    TCandidateList FPeople;
    QStringList FErrors;
    std::function<QString(const QString&)> FFindZerosApart;
    QStringList FZerosApart;
    TImportListEnd FListEnd;
};
