#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "model/ModelDefs.h"

class TtwDataset;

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

    QString BankName() const;
    void SetBankName(const QString& value);
    int Number() const;
    void SetNumber(int value);
    QDateTime ChangedDate() const;
    void SetChangedDate(const QDateTime& value);
    QString Changer() const;
    void SetChanger(const QString& value);
    QString Comments() const;
    void SetComments(const QString& value);
    QString Course() const;
    void SetCourse(const QString& value);
    int CourseNo() const;
    void SetCourseNo(int value);
    QDateTime CreatedDate() const;
    void SetCreatedDate(const QDateTime& value);
    QString Creator() const;
    void SetCreator(const QString& value);
    QString DatabaseName() const;
    void SetDatabaseName(const QString& value);
    TDatabaseType DatabaseType() const;
    QString Documents() const;
    void SetDocuments(const QString& value);
    int DomainNo() const;
    void SetDomainNo(int value);
    QString Equipment() const;
    void SetEquipment(const QString& value);
    QString Objective() const;
    void SetObjective(const QString& value);
    int ObjectiveNo() const;
    void SetObjectiveNo(int value);
    QString Personnel() const;
    void SetPersonnel(const QString& value);
    int QnTime() const;
    void SetQnTime(int value);
    QString Skill() const;
    void SetSkill(const QString& value);
    int SkillNo() const;
    void SetSkillNo(int value);
    TQuestionStatus Status() const;
    void SetStatus(TQuestionStatus value);
    QString Subject() const;
    void SetSubject(const QString& value);
    int SubjectNo() const;
    void SetSubjectNo(int value);
    QString Synopsis() const;
    void SetSynopsis(const QString& value);
    QString TableName() const;
    void SetTableName(const QString& value);
    // At most TitleWidth characters: a longer title keeps its beginning.
    QString Title() const;
    void SetTitle(const QString& value);
    int Version() const;
    void SetVersion(int value);

    static constexpr int TitleWidth = 100;

protected:
    // A descendant that made the table itself hands it over; it is freed with the question or when another
    // table is bound.
    void AdoptTable(std::unique_ptr<TtwDataset> table);

private:
    QString fBankName;
    int fBankNumber = -1;
    int fNumber = -1;
    QDateTime fChangedDate;
    QString fChanger;
    QString fComments;
    QString fCourse;
    int fCourseNo = 0;
    QDateTime fCreatedDate;
    QString fCreator;
    QString fDatabaseName;
    TDatabaseType fDatabaseType = dtMSDE;
    QString fDocuments;
    int fDomainNo = 0;
    QString fEquipment;
    bool fIsLoaded = false;
    QString fObjective;
    int fObjectiveNo = 0;
    QString fPersonnel;
    int fQnTime = 0;
    QString fSkill;
    int fSkillNo = 0;
    TQuestionStatus fStatus = qstNone;
    QString fSubject;
    int fSubjectNo = 0;
    QString fSynopsis;
    TtwDataset* fTable = nullptr;
    std::unique_ptr<TtwDataset> fOwnedTable;
    QString fTableName;
    QString fTitle;
    int fVersion = -1;
};
