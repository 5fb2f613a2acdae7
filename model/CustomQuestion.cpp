/*
 * Reads and writes the header that bank questions and stations share, and keeps track of the table
 * it goes through. Loads and saves bind a table with SetTable and then move values between fHeader
 * and the current row, choosing the number and time columns by what the table has. The table is
 * either borrowed from the caller or owned after AdoptTable, and an owned one lives until another
 * is bound or the question is destroyed.
 */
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
        // "qnnumber" wins when a table has both columns. With neither, the name "number" is
        // returned and the caller's field lookup fails: a load answers false, a save passes the
        // error on.
        return table.HasField(QStringLiteral("qnnumber")) ? QStringLiteral("qnnumber") : QStringLiteral("number");
    }

    QString TimeColumn(const TtwDataset& table)
    {
        return table.HasField(QStringLiteral("stntime")) ? QStringLiteral("stntime") : QStringLiteral("qntime");
    }
} // namespace

// Constructor and destructor are defined here because the header only forward-declares TtwDataset,
// and the unique_ptr needs the complete type to delete it.
TCustomQuestion::TCustomQuestion() = default;

TCustomQuestion::~TCustomQuestion() = default;

void TCustomQuestion::AssignIndex(const TCustomQuestion* other)
{
    if (other == nullptr) {
        return;
    }
    fHeader.fBankName = other->fHeader.fBankName;
    fHeader.fNumber = other->fHeader.fNumber;
    fBankNumber = other->fBankNumber;
    fHeader.fVersion = other->fHeader.fVersion;
}

void TCustomQuestion::Assign(const TCustomQuestion* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    // Brings over the bank number, which is not part of fHeader, and runs a descendant's override
    // as well.
    AssignIndex(other);
    fHeader = other->fHeader;
    // These three describe the source's table, while fTable, its ownership and the loaded state
    // stay this question's own.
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
    return other != nullptr && fHeader == other->fHeader;
}

bool TCustomQuestion::LoadFromFile(TtwDataset* questionTable)
{
    return PartialLoadFromFile(questionTable, LevelAll);
}

bool TCustomQuestion::PartialLoadFromFile(TtwDataset* table, int level)
{
    // Cleared before anything can fail, so every early return and every caught error leaves
    // IsLoaded false.
    fIsLoaded = false;
    if (table == nullptr) {
        return false;
    }
    // Binding comes before the level test, so even LevelNothing changes the bound table.
    SetTable(table);
    if (level == LevelNothing || fTable == nullptr) {
        return false;
    }
    TtwDataset& row = *fTable;
    try {
        fHeader.fNumber = row.FieldByName(NumberColumn(row)).AsInteger();
        fHeader.fVersion = row.FieldByName(QStringLiteral("version")).AsInteger();
        fHeader.fBankName = row.FieldByName(QStringLiteral("bank")).AsString();
        // Kept apart from the header: a caller can renumber the question through Header(), and
        // BankNumber still gives the number it was loaded under.
        fBankNumber = fHeader.fNumber;
        // FindField answers nullptr for a missing column where FieldByName would raise, so a table
        // without "status" loads with qstNone.
        const TtwField* status = row.FindField(QStringLiteral("status"));
        fHeader.fStatus = status != nullptr ? static_cast<TQuestionStatus>(status->AsInteger()) : qstNone;
        // Levels are not compared by size: any value other than LevelNothing and LevelKeys, 10 as
        // much as 500, reads the whole header.
        if (level != LevelKeys) {
            const auto text = [&row](const char* column) { return row.FieldByName(QLatin1String(column)).AsString(); };
            const auto number = [&row](const char* column) {
                return row.FieldByName(QLatin1String(column)).AsInteger();
            };
            fHeader.fTitle = text("title");
            fHeader.fSynopsis = text("synopsis");
            fHeader.fComments = text("comments");
            fHeader.fCreator = text("createdby");
            fHeader.fCreatedDate = row.FieldByName(QStringLiteral("created")).AsDateTime();
            fHeader.fChanger = text("changedby");
            fHeader.fChangedDate = row.FieldByName(QStringLiteral("changed")).AsDateTime();
            fHeader.fCourse = text("course");
            fHeader.fSkill = text("skill");
            fHeader.fSubject = text("subject_memo");
            fHeader.fObjective = text("objective");
            fHeader.fDomainNo = number("domain_no");
            fHeader.fCourseNo = number("course_no");
            fHeader.fSkillNo = number("skill_no");
            fHeader.fSubjectNo = number("subject_no");
            fHeader.fObjectiveNo = number("objective_no");
            fHeader.fPersonnel = text("personnel");
            fHeader.fEquipment = text("equipment");
            fHeader.fQnTime = row.FieldByName(TimeColumn(row)).AsInteger();
            fHeader.fDocuments = text("documents");
        }
    } catch (const ETwError&) {
        return false;
    }
    fIsLoaded = true;
    return true;
}

void TCustomQuestion::PartialSaveToFile(TtwDataset* table, int level)
{
    // LevelNothing is the only level treated differently here; LevelKeys writes the full header
    // too. After a load with LevelKeys, a save would overwrite the title and the other columns
    // with whatever fHeader happens to hold.
    if (level == LevelNothing) {
        return;
    }
    // A null argument keeps the table already bound; passing it to SetTable would unbind that
    // table and free an owned one.
    if (table != nullptr || fTable == nullptr) {
        SetTable(table);
    }
    if (fTable == nullptr) {
        return;
    }
    // Errors are not caught as they are on loading. A column that cannot be written raises to the
    // caller with the earlier columns already set, so the row must not be posted then.
    TtwDataset& row = *fTable;
    const auto text = [&row](const char* column, const QString& value, int fallbackWidth = 0) {
        const QString name = QLatin1String(column);
        row.FieldByName(name).SetAsString(CutToColumn(row, name, value, fallbackWidth));
    };
    const auto number = [&row](const char* column, int value) {
        row.FieldByName(QLatin1String(column)).SetAsInteger(value);
    };
    row.FieldByName(NumberColumn(row)).SetAsInteger(fHeader.fNumber);
    const QString bank = fHeader.fBankName.trimmed();
    // A bank name of nothing but spaces counts as none, and the column is cleared instead of
    // receiving an empty text. The header keeps its untrimmed name.
    if (bank.isEmpty()) {
        row.FieldByName(QStringLiteral("bank")).Clear();
    } else {
        text("bank", bank);
    }
    number("version", fHeader.fVersion);
    if (TtwField* status = row.FindField(QStringLiteral("status"))) {
        status->SetAsInteger(fHeader.fStatus);
    }
    text("title", fHeader.fTitle, TitleWidth);
    text("synopsis", fHeader.fSynopsis);
    text("comments", fHeader.fComments);
    text("createdby", fHeader.fCreator, UserNameWidth);
    row.FieldByName(QStringLiteral("created")).SetAsDateTime(fHeader.fCreatedDate);
    text("changedby", fHeader.fChanger, UserNameWidth);
    row.FieldByName(QStringLiteral("changed")).SetAsDateTime(fHeader.fChangedDate);
    text("personnel", fHeader.fPersonnel);
    text("equipment", fHeader.fEquipment);
    text("course", fHeader.fCourse);
    text("skill", fHeader.fSkill, SkillWidth);
    text("subject_memo", fHeader.fSubject);
    text("objective", fHeader.fObjective);
    number("domain_no", fHeader.fDomainNo);
    number("course_no", fHeader.fCourseNo);
    number("skill_no", fHeader.fSkillNo);
    number("subject_no", fHeader.fSubjectNo);
    number("objective_no", fHeader.fObjectiveNo);
    row.FieldByName(TimeColumn(row)).SetAsInteger(fHeader.fQnTime);
    text("documents", fHeader.fDocuments);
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
    // Binding the owned table again keeps it; anything else, nullptr included, frees it.
    if (fOwnedTable != nullptr && value != fOwnedTable.get()) {
        fOwnedTable.reset();
    }
    const TDatasetTableInfo info = GetDatasetTableInfo(value);
    // The dataset kept may be an inner one and not the argument itself, which is why callers test
    // fTable after binding, not the pointer they passed.
    fTable = info.Dataset;
    SetDatabaseType(static_cast<TDatabaseType>(info.Type));
    fTableName = info.TableName;
    fDatabaseName = info.DatabaseName;
}

void TCustomQuestion::AdoptTable(std::unique_ptr<TtwDataset> table)
{
    // The raw pointer is taken first because the move below empties the parameter. Until then the
    // parameter holds the new table, while SetTable frees the one owned before.
    TtwDataset* adopted = table.get();
    SetTable(adopted);
    fOwnedTable = std::move(table);
}

bool TCustomQuestion::OwnsTable() const
{
    return fOwnedTable != nullptr;
}

// Also true after a load with LevelKeys, so it does not show that the title and the other
// descriptions were read.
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
    // A title of 130 characters keeps its first 100. One set directly through Header() skips this
    // cut and is cut only on its way into the row.
    fHeader.fTitle = value.left(TitleWidth);
}

TDatabaseType TCustomQuestion::DatabaseType() const
{
    return fDatabaseType;
}

QString TCustomQuestion::DatabaseName() const
{
    return fDatabaseName;
}

QString TCustomQuestion::TableName() const
{
    return fTableName;
}

TQuestionHeader& TCustomQuestion::Header()
{
    return fHeader;
}

const TQuestionHeader& TCustomQuestion::Header() const
{
    return fHeader;
}
