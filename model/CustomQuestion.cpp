#include "model/CustomQuestion.h"

#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "model/ModelFields.h"

namespace
{
    // Widths the header keeps to when the bound dataset's table is not known (a query).
    constexpr int UserNameWidth = 50;
    constexpr int SkillWidth = 100;

    QString NumberColumn(const TtwDataset& table)
    {
        return table.HasField(QStringLiteral("qnnumber")) ? QStringLiteral("qnnumber") : QStringLiteral("number");
    }

    QString TimeColumn(const TtwDataset& table)
    {
        return table.HasField(QStringLiteral("stntime")) ? QStringLiteral("stntime") : QStringLiteral("qntime");
    }
} // namespace

TCustomQuestion::TCustomQuestion() = default;

TCustomQuestion::~TCustomQuestion() = default;

void TCustomQuestion::AssignIndex(const TCustomQuestion* other)
{
    if (other == nullptr) {
        return;
    }
    fBankName = other->fBankName;
    fNumber = other->fNumber;
    fBankNumber = other->fBankNumber;
    fVersion = other->fVersion;
}

void TCustomQuestion::Assign(const TCustomQuestion* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    AssignIndex(other);
    fStatus = other->fStatus;
    fTitle = other->fTitle;
    fSynopsis = other->fSynopsis;
    fComments = other->fComments;
    fCreator = other->fCreator;
    fCreatedDate = other->fCreatedDate;
    fChanger = other->fChanger;
    fChangedDate = other->fChangedDate;
    fCourse = other->fCourse;
    fSkill = other->fSkill;
    fSubject = other->fSubject;
    fObjective = other->fObjective;
    fDomainNo = other->fDomainNo;
    fCourseNo = other->fCourseNo;
    fSkillNo = other->fSkillNo;
    fSubjectNo = other->fSubjectNo;
    fObjectiveNo = other->fObjectiveNo;
    fPersonnel = other->fPersonnel;
    fEquipment = other->fEquipment;
    fQnTime = other->fQnTime;
    fDocuments = other->fDocuments;
    SetDatabaseType(other->fDatabaseType);
    fDatabaseName = other->fDatabaseName;
    fTableName = other->fTableName;
}

void TCustomQuestion::SetDatabaseType(TDatabaseType value)
{
    fDatabaseType = value;
}

bool TCustomQuestion::Compare(const TCustomQuestion* other) const
{
    return other != nullptr && fNumber == other->fNumber && fBankName == other->fBankName && fVersion == other->fVersion
           && fStatus == other->fStatus && fTitle == other->fTitle && fSynopsis == other->fSynopsis
           && fComments == other->fComments && fCreator == other->fCreator && fCreatedDate == other->fCreatedDate
           && fChanger == other->fChanger && fChangedDate == other->fChangedDate && fCourse == other->fCourse
           && fSkill == other->fSkill && fSubject == other->fSubject && fObjective == other->fObjective
           && fDomainNo == other->fDomainNo && fCourseNo == other->fCourseNo && fSkillNo == other->fSkillNo
           && fSubjectNo == other->fSubjectNo && fObjectiveNo == other->fObjectiveNo && fPersonnel == other->fPersonnel
           && fEquipment == other->fEquipment && fQnTime == other->fQnTime && fDocuments == other->fDocuments;
}

bool TCustomQuestion::LoadFromFile(TtwDataset* questionTable)
{
    return PartialLoadFromFile(questionTable, LevelAll);
}

bool TCustomQuestion::PartialLoadFromFile(TtwDataset* table, int level)
{
    fIsLoaded = false;
    if (table == nullptr) {
        return false;
    }
    SetTable(table);
    if (level == LevelNothing || fTable == nullptr) {
        return false;
    }
    TtwDataset& row = *fTable;
    try {
        fNumber = row.FieldByName(NumberColumn(row)).AsInteger();
        fVersion = row.FieldByName(QStringLiteral("version")).AsInteger();
        fBankName = row.FieldByName(QStringLiteral("bank")).AsString();
        fBankNumber = fNumber;
        const TtwField* status = row.FindField(QStringLiteral("status"));
        fStatus = status != nullptr ? static_cast<TQuestionStatus>(status->AsInteger()) : qstNone;
        if (level != LevelKeys) {
            const auto text = [&row](const char* column) { return row.FieldByName(QLatin1String(column)).AsString(); };
            const auto number = [&row](const char* column) {
                return row.FieldByName(QLatin1String(column)).AsInteger();
            };
            fTitle = text("title");
            fSynopsis = text("synopsis");
            fComments = text("comments");
            fCreator = text("createdby");
            fCreatedDate = row.FieldByName(QStringLiteral("created")).AsDateTime();
            fChanger = text("changedby");
            fChangedDate = row.FieldByName(QStringLiteral("changed")).AsDateTime();
            fCourse = text("course");
            fSkill = text("skill");
            fSubject = text("subject_memo");
            fObjective = text("objective");
            fDomainNo = number("domain_no");
            fCourseNo = number("course_no");
            fSkillNo = number("skill_no");
            fSubjectNo = number("subject_no");
            fObjectiveNo = number("objective_no");
            fPersonnel = text("personnel");
            fEquipment = text("equipment");
            fQnTime = row.FieldByName(TimeColumn(row)).AsInteger();
            fDocuments = text("documents");
        }
    } catch (const ETwError&) {
        return false;
    }
    fIsLoaded = true;
    return true;
}

void TCustomQuestion::PartialSaveToFile(TtwDataset* table, int level)
{
    if (level == LevelNothing) {
        return;
    }
    if (table != nullptr || fTable == nullptr) {
        SetTable(table);
    }
    if (fTable == nullptr) {
        return;
    }
    TtwDataset& row = *fTable;
    const auto text = [&row](const char* column, const QString& value, int fallbackWidth = 0) {
        const QString name = QLatin1String(column);
        row.FieldByName(name).SetAsString(CutToColumn(row, name, value, fallbackWidth));
    };
    const auto number = [&row](const char* column, int value) {
        row.FieldByName(QLatin1String(column)).SetAsInteger(value);
    };
    row.FieldByName(NumberColumn(row)).SetAsInteger(fNumber);
    const QString bank = fBankName.trimmed();
    if (bank.isEmpty()) {
        row.FieldByName(QStringLiteral("bank")).Clear();
    } else {
        text("bank", bank);
    }
    number("version", fVersion);
    if (TtwField* status = row.FindField(QStringLiteral("status"))) {
        status->SetAsInteger(fStatus);
    }
    text("title", fTitle, TitleWidth);
    text("synopsis", fSynopsis);
    text("comments", fComments);
    text("createdby", fCreator, UserNameWidth);
    row.FieldByName(QStringLiteral("created")).SetAsDateTime(fCreatedDate);
    text("changedby", fChanger, UserNameWidth);
    row.FieldByName(QStringLiteral("changed")).SetAsDateTime(fChangedDate);
    text("personnel", fPersonnel);
    text("equipment", fEquipment);
    text("course", fCourse);
    text("skill", fSkill, SkillWidth);
    text("subject_memo", fSubject);
    text("objective", fObjective);
    number("domain_no", fDomainNo);
    number("course_no", fCourseNo);
    number("skill_no", fSkillNo);
    number("subject_no", fSubjectNo);
    number("objective_no", fObjectiveNo);
    row.FieldByName(TimeColumn(row)).SetAsInteger(fQnTime);
    text("documents", fDocuments);
}

void TCustomQuestion::SaveToFile(TtwDataset* questionTable)
{
    PartialSaveToFile(questionTable, LevelAll);
}

TtwDataset* TCustomQuestion::Table() const
{
    return fTable;
}

void TCustomQuestion::SetTable(TtwDataset* value)
{
    if (fOwnedTable != nullptr && value != fOwnedTable.get()) {
        fOwnedTable.reset();
    }
    const TDatasetTableInfo info = GetDatasetTableInfo(value);
    fTable = info.Dataset;
    SetDatabaseType(static_cast<TDatabaseType>(info.Type));
    fTableName = info.TableName;
    fDatabaseName = info.DatabaseName;
}

void TCustomQuestion::AdoptTable(std::unique_ptr<TtwDataset> table)
{
    TtwDataset* adopted = table.get();
    SetTable(adopted);
    fOwnedTable = std::move(table);
}

bool TCustomQuestion::OwnsTable() const
{
    return fOwnedTable != nullptr;
}

bool TCustomQuestion::IsLoaded() const
{
    return fIsLoaded;
}

int TCustomQuestion::BankNumber() const
{
    return fBankNumber;
}

void TCustomQuestion::SetTitle(const QString& value)
{
    fTitle = value.left(TitleWidth);
}

TDatabaseType TCustomQuestion::DatabaseType() const
{
    return fDatabaseType;
}

QString TCustomQuestion::BankName() const
{
    return fBankName;
}

void TCustomQuestion::SetBankName(const QString& value)
{
    fBankName = value;
}

int TCustomQuestion::Number() const
{
    return fNumber;
}

void TCustomQuestion::SetNumber(int value)
{
    fNumber = value;
}

QDateTime TCustomQuestion::ChangedDate() const
{
    return fChangedDate;
}

void TCustomQuestion::SetChangedDate(const QDateTime& value)
{
    fChangedDate = value;
}

QString TCustomQuestion::Changer() const
{
    return fChanger;
}

void TCustomQuestion::SetChanger(const QString& value)
{
    fChanger = value;
}

QString TCustomQuestion::Comments() const
{
    return fComments;
}

void TCustomQuestion::SetComments(const QString& value)
{
    fComments = value;
}

QString TCustomQuestion::Course() const
{
    return fCourse;
}

void TCustomQuestion::SetCourse(const QString& value)
{
    fCourse = value;
}

int TCustomQuestion::CourseNo() const
{
    return fCourseNo;
}

void TCustomQuestion::SetCourseNo(int value)
{
    fCourseNo = value;
}

QDateTime TCustomQuestion::CreatedDate() const
{
    return fCreatedDate;
}

void TCustomQuestion::SetCreatedDate(const QDateTime& value)
{
    fCreatedDate = value;
}

QString TCustomQuestion::Creator() const
{
    return fCreator;
}

void TCustomQuestion::SetCreator(const QString& value)
{
    fCreator = value;
}

QString TCustomQuestion::DatabaseName() const
{
    return fDatabaseName;
}

void TCustomQuestion::SetDatabaseName(const QString& value)
{
    fDatabaseName = value;
}

QString TCustomQuestion::Documents() const
{
    return fDocuments;
}

void TCustomQuestion::SetDocuments(const QString& value)
{
    fDocuments = value;
}

int TCustomQuestion::DomainNo() const
{
    return fDomainNo;
}

void TCustomQuestion::SetDomainNo(int value)
{
    fDomainNo = value;
}

QString TCustomQuestion::Equipment() const
{
    return fEquipment;
}

void TCustomQuestion::SetEquipment(const QString& value)
{
    fEquipment = value;
}

QString TCustomQuestion::Objective() const
{
    return fObjective;
}

void TCustomQuestion::SetObjective(const QString& value)
{
    fObjective = value;
}

int TCustomQuestion::ObjectiveNo() const
{
    return fObjectiveNo;
}

void TCustomQuestion::SetObjectiveNo(int value)
{
    fObjectiveNo = value;
}

QString TCustomQuestion::Personnel() const
{
    return fPersonnel;
}

void TCustomQuestion::SetPersonnel(const QString& value)
{
    fPersonnel = value;
}

int TCustomQuestion::QnTime() const
{
    return fQnTime;
}

void TCustomQuestion::SetQnTime(int value)
{
    fQnTime = value;
}

QString TCustomQuestion::Skill() const
{
    return fSkill;
}

void TCustomQuestion::SetSkill(const QString& value)
{
    fSkill = value;
}

int TCustomQuestion::SkillNo() const
{
    return fSkillNo;
}

void TCustomQuestion::SetSkillNo(int value)
{
    fSkillNo = value;
}

TQuestionStatus TCustomQuestion::Status() const
{
    return fStatus;
}

void TCustomQuestion::SetStatus(TQuestionStatus value)
{
    fStatus = value;
}

QString TCustomQuestion::Subject() const
{
    return fSubject;
}

void TCustomQuestion::SetSubject(const QString& value)
{
    fSubject = value;
}

int TCustomQuestion::SubjectNo() const
{
    return fSubjectNo;
}

void TCustomQuestion::SetSubjectNo(int value)
{
    fSubjectNo = value;
}

QString TCustomQuestion::Synopsis() const
{
    return fSynopsis;
}

void TCustomQuestion::SetSynopsis(const QString& value)
{
    fSynopsis = value;
}

QString TCustomQuestion::TableName() const
{
    return fTableName;
}

void TCustomQuestion::SetTableName(const QString& value)
{
    fTableName = value;
}

int TCustomQuestion::Version() const
{
    return fVersion;
}

void TCustomQuestion::SetVersion(int value)
{
    fVersion = value;
}

QString TCustomQuestion::Title() const
{
    return fTitle;
}
