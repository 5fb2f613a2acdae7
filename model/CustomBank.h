#pragma once

#include <memory>

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEScoreDetail.h"

class TtwDataset;
class TtwTable;

// The values of a bank's row: its name and description, default question style and numbering, item and option
// counts, version keeping, the scores of a correct, incorrect and void answer, and where its tables are.
struct TBankValues
{
    QString fName = QStringLiteral("New Bank");
    QString fDescription = QStringLiteral("New Bank");
    TQuestionStyle fDefaultQnStyle = qsSingleCA;
    TBankStatus fStatus = bsActive;
    QDateTime fCreateDate;
    QString fCreator;
    QDateTime fChangedDate;
    QString fChanger;
    TNumberStyle fQnNumbering = nsNumeric;
    TNumberStyle fItemNumbering = nsUpperCase;
    QString fQnSeparator = QStringLiteral(".");
    QString fItemSeparator = QStringLiteral(".");
    int fDefaultNoItems = 4;
    int fDefaultNoOptions = 6;
    bool fKeepOldVersions = false;
    float fCorrectScore = 1;
    float fIncorrectScore = 0;
    float fVoidScore = 0;
    TDatabaseType fDatabaseType = dtMSDE;
    // The connection of the bank's tables (the legacy folder of a Paradox bank).
    QString fDirectory;
    // The bank's key, at most 8 characters.
    QString fFileName = QStringLiteral("new");

    // Every value equal, the scores NaN on both sides too.
    bool operator==(const TBankValues& other) const;
};

// One bank of questions, a row of banks: its default numbering and scoring, its own border and score
// records (roots of the inheritance), and its question tables restricted to the bank's rows. A bank keeps
// its maximum, weighted and pass marks in the "incorrect", "correct" and "void" columns, so a loaded bank's
// MaxScore, WeightedScore and PassMark equal its IncorrectScore, CorrectScore and VoidScore.
class TCustomBank
{
public:
    // Binds the dataset of banks rows (opened when it is not) and gives a new bank its defaults.
    explicit TCustomBank(TtwDataset* dataset = nullptr);
    TCustomBank(const TCustomBank&) = delete;
    TCustomBank& operator=(const TCustomBank&) = delete;
    virtual ~TCustomBank();

    virtual void Assign(const TCustomBank* other);
    // Opens one of the bank's tables restricted to the bank's rows (the name a bound value, so any bank name
    // is safe); true for nullptr, false for a dataset that is not a table.
    virtual bool OpenQuestionTable(TtwDataset* table, const QString& tableName);
    // The same values as Assign in the same order, then the two records; false for nullptr.
    virtual bool Compare(const TCustomBank* other) const;
    // Binds the banks dataset and reads its current row, then the two records; false without a dataset.
    // A missing column raises the dataset's error.
    virtual bool LoadFromFile(TtwDataset* bankTable);
    // Opens qn, cat, qncat, qnqn and kwd for the bank, stopping at the first failure; when all opened,
    // QuestionTable is the qn table and the result is AfterOpenQuestionTables.
    virtual bool OpenQuestionTables();
    virtual void CloseQuestionTable(TtwDataset* table);
    virtual void CloseQuestionTables();
    // Writes the bank and its records into the current row of the dataset (which the caller has put in edit
    // or insert state) and posts it; nothing without a dataset or with an empty FileName.
    virtual void SaveToFile(TtwDataset* bankTable);

    // Reads the bank of that file name from a bank database: false, leaving the bank bound to its dataset,
    // when there is none; otherwise the bank keeps and owns the query of its row.
    bool LoadFromDatabase(const QSqlDatabase& connection, const QString& bankName);

    TtwDataset* Dataset() const;
    // Binds a dataset (its inner dataset), opening it when it is not; frees a dataset the bank owned.
    void SetDataset(TtwDataset* value);
    bool OwnsDataset() const;
    TtwDataset* QuestionTable() const;
    // The bank's own tables that OpenQuestionTables opens.
    TtwTable& Questions() const;
    TtwTable& Categories() const;
    TtwTable& QuestionCategories() const;
    TtwTable& QuestionLinks() const;
    TtwTable& Keywords() const;

    TOSCEBorderDetail& BorderDetail();
    const TOSCEBorderDetail& BorderDetail() const;
    TOSCEScoreDetail& ScoreDetail();
    const TOSCEScoreDetail& ScoreDetail() const;

    TBankValues& Values();
    const TBankValues& Values() const;

protected:
    virtual bool AfterOpenQuestionTables();
    virtual void AfterCloseQuestionTables();

private:
    TOSCEBorderDetail fBorderDetail;
    TOSCEScoreDetail fScoreDetail;
    TtwDataset* fDataset = nullptr;
    std::unique_ptr<TtwDataset> fOwnedDataset;
    TBankValues fValues;
    TtwDataset* fQuestionTable = nullptr;
    std::unique_ptr<TtwTable> fQuestions;
    std::unique_ptr<TtwTable> fCategories;
    std::unique_ptr<TtwTable> fQuestionCategories;
    std::unique_ptr<TtwTable> fQuestionLinks;
    std::unique_ptr<TtwTable> fKeywords;
};
