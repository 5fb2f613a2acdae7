#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TLock;

// What a station's bank question was found to be when its row was last checked.
enum TBankStatsRowState : int
{
    // No bank, no question number, no test number or date, or no such question in the bank.
    brsNotFound,
    // The question's style takes no station statistics.
    brsWrongStyle,
    // Statistics of the same test and day are stored already.
    brsExists,
    brsOK
};

// One station's row of "Save Exam Statistics".
struct TBankStatsRow
{
    int StationNo = 0;
    QString Title;
    // The bank's index in the banks; -1 for none.
    int Bank = -1;
    // The bank question's number; 0 for none.
    int QuestionNo = 0;
    TBankStatsRowState State = brsNotFound;
    // The bank question's style; 0 when it was not found.
    int Style = 0;
};

// Where the focus goes after a validation warning.
enum TBankStatsField : int
{
    bsfNone,
    bsfDescription,
    bsfNumber,
    bsfBank,
    bsfQuestion
};

// The choices behind "Save Exam Statistics": the test's number, date and description, and per station the bank and
// bank question its statistics go to. Rows are checked against the bank database; choosing a bank fills it down to
// the later rows without one, and a number continues a run of numbers in the later rows without one; neither ever
// overwrites a value. Validation shows its warnings and questions through the model's prompt and locks the chosen
// bank questions, which stay locked until the choice goes or validation starts again.
class TBankStatsChoice final
{
public:
    // The bank database's connection is held by name; the labels name the examination and the stations (also in the
    // locks' messages); the user takes the locks.
    TBankStatsChoice(const QSqlDatabase& bank,
                     const QString& examLabel,
                     const QString& stationLabel,
                     const QString& userName);
    ~TBankStatsChoice();
    TBankStatsChoice(const TBankStatsChoice&) = delete;
    TBankStatsChoice& operator=(const TBankStatsChoice&) = delete;

    // The active banks: file names and display names, in the same order.
    void SetBanks(const QStringList& fileNames, const QStringList& names);
    const QStringList& BankNames() const;
    // Empty for -1 or an index out of range.
    QString BankFileName(int bank) const;
    // A row for the station with the bank question stored on it: a bank not among the banks is none, as is a number
    // below 1.
    void AddStation(int stationNo, const QString& title, const QString& bankFileName, int questionNo);

    int RowCount() const;
    const TBankStatsRow& Row(int row) const;
    // The row check's remark: "Not found", "Wrong Style", "Statistics Exist" or "OK", the last two followed by " *"
    // when the bank question is not a station.
    QString Remark(int row) const;

    void CheckRow(int row);
    void CheckRows();
    // The bank (-1: none) into the row, checked; then each later row without a bank takes the bank of the row above
    // it and is checked.
    void ChooseBank(int row, int bank);
    // The number (below 1: none) into the row, checked; with continueNumbers each later row (from the third) without
    // a number whose two rows above hold consecutive numbers takes the next one and is checked.
    void SetQuestionNo(int row, int number, bool continueNumbers);

    // The checks of OK, in order, each stopping at its warning: the description, the test number, then row by row
    // a question not found, a style without station statistics, a bank question chosen twice, and a bank question
    // locked by someone else; then the questions whether to overwrite existing statistics and whether to save to
    // questions of another style. True when the choice may be saved, every chosen question then locked; otherwise
    // no lock is held and field and row say where the focus goes (bsfNone after a No).
    bool Validate(TBankStatsField& field, int& row);
    void ReleaseLocks();

    // The bank file name and question number chosen for the station; raise ETwError when it has no row.
    QString FindBankName(int stationNo) const;
    int FindBankNo(int stationNo) const;

    QString ExamLabel() const;
    QString StationLabel() const;

    int TestNo = 0;
    QDate TestDate;
    QString Description;
    // The label of bank questions, and the bank database's data-link file, for picking a question.
    QString QuestionLabel = QStringLiteral("Question");
    QString BankDataLinkFile;

private:
    const TBankStatsRow* StationRow(int stationNo) const;
    // The row's bank question, locked; false (the lock's message shown) when someone else holds it.
    bool Lock(const QString& object);

    QString FConnectionName;
    QString FExamLabel;
    QString FStationLabel;
    QString FUserName;
    QStringList FBankFiles;
    QStringList FBankNames;
    std::vector<TBankStatsRow> FRows;
    std::vector<std::unique_ptr<TLock>> FLocks;
};
