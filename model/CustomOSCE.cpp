#include "model/CustomOSCE.h"

#include "data/DatasetRoutines.h"
#include "data/twDataset.h"

TCustomOSCE::TCustomOSCE(TtwDataset* examTable)
{
    SetExamTable(examTable);
}

void TCustomOSCE::Assign(const TCustomOSCE* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    fExamNo = other->fExamNo;
    fFileName = other->fFileName;
    fDirectory = other->fDirectory;
    fDatabaseType = other->fDatabaseType;
    fStyle = other->fStyle;
}

bool TCustomOSCE::Compare(const TCustomOSCE* other) const
{
    return other != nullptr && fDirectory == other->fDirectory && fExamNo == other->fExamNo
           && fFileName == other->fFileName && fDatabaseType == other->fDatabaseType && fStyle == other->fStyle;
}

bool TCustomOSCE::LoadFromFile()
{
    if (fExamTable == nullptr) {
        return false;
    }
    try {
        fStyle = static_cast<TOSCEStyle>(fExamTable->FieldByName(QStringLiteral("style")).AsInteger());
        fExamNo = fExamTable->FieldByName(QStringLiteral("examno")).AsInteger();
        fFileName = QString::number(fExamNo);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TCustomOSCE::SaveToFile()
{
    if (fExamTable == nullptr) {
        return;
    }
    fExamTable->FieldByName(QStringLiteral("examno")).SetAsInteger(fExamNo);
    fExamTable->FieldByName(QStringLiteral("style")).SetAsInteger(fStyle);
}

TtwDataset* TCustomOSCE::ExamTable() const
{
    return fExamTable;
}

void TCustomOSCE::SetExamTable(TtwDataset* table)
{
    const TDatasetDatabase database = GetDatasetDatabase(table);
    fExamTable = database.Dataset;
    fDatabaseType = table != nullptr ? static_cast<TDatabaseType>(database.Type) : dtNone;
    fDirectory = database.DatabaseName;
}

TDatabaseType TCustomOSCE::DatabaseType() const
{
    return fDatabaseType;
}

QString TCustomOSCE::Directory() const
{
    return fDirectory;
}

void TCustomOSCE::SetDirectory(const QString& value)
{
    if (fDatabaseType == dtParadox) {
        fDirectory = value;
    }
}
