#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "model/DatasetBinding.h"
#include "model/ExtraFields.h"

class TtwDataset;

// What a text column of a candidate or examiner holds where the examination does not use it.
inline const QString CandidateNotUsed = QStringLiteral("(not used)");

// The document property by which a workbook the program exported says that its station numbers are the program's
// own, a header station counted as the first; a list made elsewhere counts the stations after the header station.
inline const QString StationNumbersProperty = QStringLiteral("Station numbers");
inline const QString StationNumbersAsStored = QStringLiteral("As stored");

// A person's field as sheets and printed reports show it: "(not used)" is a mark, never a name or a place, and shows
// empty; an unused start station (-1) too. Files that a later import or a peer reads keep the mark.
QString PrintedPersonText(const QString& value);
QString PrintedStartStation(int startStation);

// One candidate of an examination (a row of cands) or, with the same columns, one examiner (a row of
// examiners), with the values of the client definition's extra fields. A text column the examination does not
// use holds "(not used)", an unused start station -1. Every operation that takes a dataset binds it first.
class TCandidate final
{
public:
    // The candidate gets its own copy of the extra fields.
    explicit TCandidate(const TExtraFields* extraFields = nullptr);
    TCandidate(const TCandidate&) = delete;
    TCandidate& operator=(const TCandidate&) = delete;

    // Empties the person's values and the extra fields' values; Printed is kept.
    void Clear();
    // Copies everything but Printed.
    void Assign(const TCandidate& source);

    // Reads the current row; false without a dataset. A missing column raises the dataset's error.
    bool LoadFromFile(TtwDataset* table);
    // Writes the current row (in edit or insert state, put there by the caller) and posts it; a reference of 0
    // first becomes GetNextCandRef. Nothing without a dataset.
    void SaveToFile(TtwDataset* table);
    // Writes and posts the current row with the reference as it stands, for a caller that drew it inside its own
    // transaction under the examination's number lock (LockNumberDraw); nothing without a dataset.
    void SaveDrawnToFile(TtwDataset* table);
    // The next free reference of the candidate's examination (that of an examination table when the dataset is
    // one): the largest stored in the table plus 1, whatever the dataset's order or filter; for a dataset without
    // a table or a legacy Paradox table, the largest of its rows plus 1. 1 when there is none; 0 without a dataset.
    int GetNextCandRef(TtwDataset* table);
    bool FindCandRef(TtwDataset* table, int ref);
    // The references of the rows of the examination (that of an examination table when the dataset is one) whose
    // number is one with the given number (SamePersonNumber), in no particular order, leaving out the row with the
    // reference `except` (0: none); a row without a reference gives 0. A sheet carries only the number, so a number
    // on file twice cannot say whose marks they are. The database's tables are asked themselves, whatever the
    // dataset's filter; another dataset's rows are searched.
    QList<int> CandRefsOfNumber(TtwDataset* table, const QString& number, int except = 0);
    // The numbers on file (stored text) of the rows CandRefsOfNumber searches that differ from the given number
    // only in leading zeros (PersonNumbersZerosApart), in no particular order.
    QStringList NumbersZerosApart(TtwDataset* table, const QString& number, int except = 0);
    // Appends a row for the examination with the next reference, keeping the "(not used)" marks of the current row
    // (the pattern), loads the candidate from it and leaves it in insert state for the caller to complete and post.
    void CreateNew(TtwDataset* dataset, int examNo);
    // Marks the person's row printed with one statement on the table's connection; true when exactly one row
    // changed. False, changing nothing, for a dataset without a table name or a legacy Paradox table.
    bool MarkAsPrinted(TtwDataset* table);
    // The key under which the person is locked for editing: "12_7" for examination 12, reference 7.
    QString LockObject() const;
    // The person as one line of comma-separated values for the audit log (a reference of 0 first becomes the
    // next one of the bound table).
    QString WriteToString();

    TtwDataset* Table() const;
    // "cands" or "examiners"; empty when the dataset names no table.
    QString TableName() const;
    TDatabaseType DatabaseType() const;
    QString Directory() const;

    QString fCandName;
    QString fCandNo;
    int fCandRef = 0;
    QString fCentre;
    QString fCircuit;
    QString fDate;
    int fExamNo = 0;
    TExtraFields fExtraFields;
    bool fPrinted = false;
    QString fSession;
    // -1 marks the column as not used by the examination.
    int fStartStn = 0;

private:
    void Bind(TtwDataset* table);
    int NextCandRef(int examNo) const;
    // Hands each row of the examination whose number is one with the given number or zeros apart from it (the
    // reference and the number as stored), leaving out the row with the reference `except` (0: none).
    void VisitNumbersNear(TtwDataset* table,
                          const QString& number,
                          int except,
                          const std::function<void(int ref, const QString& candNo)>& visit);

    TDatasetBinding fBinding;
};
