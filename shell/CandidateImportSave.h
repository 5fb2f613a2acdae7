#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QString>

class TAudit;
class TCandidateList;
class TtwExamTable;

// How the people read from a list are stored.
struct TImportSaveOptions
{
    // Merge: people whose number is on file update their row; Append: they are errors (checked while reading).
    bool Merge = true;
    // A written examination updates the rows on file in either mode.
    bool Written = false;
    // The highest reference this session gave so far: new references start above it.
    int LastCandRef = 0;
    // The people's term ("Candidate", "Examiner") and the examination's, for the audit lines and the line of a
    // number another user added meanwhile.
    QString Label;
    QString ExamLabel;
};

// The rows of one examination in the candidate or examiner table, as an import needs them: the numbers on file
// over all of the examination's rows (whatever a list window filters), and the save of everyone read in one
// transaction. Numbers compare by the number rule (model/PersonNumber.h).
class TCandidateImportSave final
{
public:
    // table: "cands" or "examiners" on the named connection. Reads the examination's rows; raises the
    // database's error when it cannot.
    TCandidateImportSave(const QString& connection, const QString& table, int examNo);
    ~TCandidateImportSave();
    TCandidateImportSave(const TCandidateImportSave&) = delete;
    TCandidateImportSave& operator=(const TCandidateImportSave&) = delete;

    bool HasRows() const;
    bool OnFile(const QString& number) const;
    // How many rows hold the number by the number rule (more than one only in an older database).
    int RowsOnFile(const QString& number) const;
    // A number on file that differs from the given one only in leading zeros (as stored); empty when none.
    QString ZerosApart(const QString& number) const;
    // How many of the examination's rows are marked printed.
    int CountPrinted() const;

    // Stores the people in list order in one transaction: a person whose number is on file once takes that row's
    // number as spelt there, its reference and printed mark, and updates it when merging or for a written examination;
    // everyone else is appended with the next reference, drawn under the examination's number lock above both the
    // largest stored and LastCandRef. A written examination merged while nothing is printed first has every row's
    // centre, date, session and circuit emptied and its start station set to 0 (the marks of unused columns kept).
    // progress gets the number of people saved so far and the next one's number before its row is written, and
    // answers whether to go on. audit (nullptr when auditing is off) takes the starting line, each person's line and
    // the finishing line, written in the same transaction: the rows and their entries are stored together or not at
    // all. A number on file more than once, which could be either row, raises. Any failure rolls everything back and
    // raises; the people's references are then meaningless. Returns the
    // last reference given (the LastCandRef to keep), which is LastCandRef or the largest stored when nobody was new;
    // nothing when progress said stop, everything then rolled back.
    std::optional<int> Save(TCandidateList& people,
                            const TImportSaveOptions& options,
                            const std::function<bool(int saved, const QString& number)>& progress,
                            const TAudit* audit);

private:
    struct TFileRow
    {
        int RecNo = 0;
        // Any of the rows holding the number.
        bool Printed = false;
        int Rows = 1;
    };

    void ReadRows();
    void ResetWrittenRows();

    std::unique_ptr<TtwExamTable> FRows;
    QString FTable;
    int FExamNo = 0;
    QHash<QString, TFileRow> FNumbers;
    // The numbers as stored, by their key without leading zeros.
    QMultiHash<QString, QString> FZerosKeys;
    int FLargestRef = 0;
};
