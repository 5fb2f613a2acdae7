/*
 * Keeps an examination's header values in step with the current row of the exams dataset.
 * SetExamTable has to come first, because it sets the dataset, database type and folder on which
 * loading, saving and SetDirectory depend. Loading replaces the folder only for a Paradox table.
 * Saving writes back just the number and style, not the file name or folder.
 */
#include "model/CustomOSCE.h"

#include "foundation/FileUtils.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "data/twTable.h"

TCustomOSCE::TCustomOSCE(TtwDataset* examTable)
{
    SetExamTable(examTable);
}

void TCustomOSCE::Assign(const TCustomOSCE* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    // The bound dataset is not copied: this object goes on loading from and saving to its own,
    // even though type and folder now come from the other.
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
        // Number 12 gives the file name "12".
        fFileName = QString::number(fExamNo);
        if (fDatabaseType == dtParadox) {
            fDirectory = LegacyDataFolder();
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

QString TCustomOSCE::LegacyDataFolder() const
{
    QString folder = fExamTable->FieldByName(QStringLiteral("directory")).AsString();
    // The fallback needs both a BDE dataset and a TtwTable; with any other dataset an empty folder
    // goes on as it is.
    if (folder.isEmpty() && fExamTable->DatasetType() == dtBDE && qobject_cast<const TtwTable*>(fExamTable)) {
        // An examination row without its own folder keeps its data beside the table it came from.
        folder = fExamTable->DatabaseName();
    }
    return WithTrailingSeparator(folder);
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
    // The dataset kept may be another object than the one passed in, so ExamTable() need not
    // return the same pointer.
    fExamTable = database.Dataset;
    // Without a table the type is dtNone, whatever type the lookup reports.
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
