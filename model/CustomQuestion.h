#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "model/ModelDefs.h"

class TtwDataset;

// The header values of a question: its key (bank, number, version), status and title, descriptions, creation
// and change stamps, classification and the time it takes.
struct TQuestionHeader
{
    QString fBankName;
    int fNumber = -1;
    int fVersion = -1;
    TQuestionStatus fStatus = qstNone;
    // At most TCustomQuestion::TitleWidth characters when set through TCustomQuestion::SetTitle.
    QString fTitle;
    QString fSynopsis;
    QString fComments;
    QString fCreator;
    QDateTime fCreatedDate;
    QString fChanger;
    QDateTime fChangedDate;
    QString fCourse;
    QString fSkill;
    QString fSubject;
    QString fObjective;
    int fDomainNo = 0;
    int fCourseNo = 0;
    int fSkillNo = 0;
    int fSubjectNo = 0;
    int fObjectiveNo = 0;
    QString fPersonnel;
    QString fEquipment;
    int fQnTime = 0;
    QString fDocuments;

    bool operator==(const TQuestionHeader&) const = default;
};

// The header of a question: the fields a station has in common with a question of a bank, read from and
// written to a row of a bank's qn table or of the examination's osce table (whose names differ for the number,
// "qnnumber" or "number", and the time, "stntime" or "qntime"; osce has no "status").
class TCustomQuestion
{
public:
    // The load levels: nothing, only the key fields, everything.
    static constexpr int LevelNothing = 0;
    static constexpr int LevelKeys = 30;
    static constexpr int LevelAll = 999;

    TCustomQuestion();
    TCustomQuestion(const TCustomQuestion&) = delete;
    TCustomQuestion& operator=(const TCustomQuestion&) = delete;
    virtual ~TCustomQuestion();

    // AssignIndex, then every header value and the table's description (not the table itself).
    virtual void Assign(const TCustomQuestion* other);
    virtual void SetDatabaseType(TDatabaseType value);
    // True when the header values are equal (texts case-sensitively); false for nullptr.
    virtual bool Compare(const TCustomQuestion* other) const;
    virtual bool LoadFromFile(TtwDataset* questionTable);
    // Binds the table and reads its current row: level 0 reads nothing and answers false, LevelKeys only the
    // number, version, bank and status. A row that cannot be read answers false (IsLoaded false), keeping
    // the values read so far.
    virtual bool PartialLoadFromFile(TtwDataset* table, int level);
    // Copies the bank name, number, bank number and version.
    virtual void AssignIndex(const TCustomQuestion* other);
    // Writes the header into the current row of the given (or else the bound) table, which the caller has put
    // in edit or insert state and posts. Level 0 writes nothing.
    virtual void PartialSaveToFile(TtwDataset* table, int level);
    virtual void SaveToFile(TtwDataset* questionTable);

    TtwDataset* Table() const;
    // Binds a dataset (its inner dataset), taking its kind, table name and connection; a table the question
    // owned is freed when another one is bound.
    void SetTable(TtwDataset* value);
    bool OwnsTable() const;
    bool IsLoaded() const;
    int BankNumber() const;

    TQuestionHeader& Header();
    const TQuestionHeader& Header() const;
    // Keeps at most TitleWidth characters: a longer title keeps its beginning.
    void SetTitle(const QString& value);
    QString DatabaseName() const;
    TDatabaseType DatabaseType() const;
    QString TableName() const;

    static constexpr int TitleWidth = 100;

protected:
    // A descendant that made the table itself hands it over; it is freed with the question or when another
    // table is bound.
    void AdoptTable(std::unique_ptr<TtwDataset> table);

private:
    TQuestionHeader fHeader;
    int fBankNumber = -1;
    QString fDatabaseName;
    TDatabaseType fDatabaseType = dtMSDE;
    bool fIsLoaded = false;
    TtwDataset* fTable = nullptr;
    std::unique_ptr<TtwDataset> fOwnedTable;
    QString fTableName;
};
