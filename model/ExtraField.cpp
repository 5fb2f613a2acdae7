/*
 * Moves one extra data field between memory and its stored forms. The definition comes from a row
 * of extrafields or an ini section and goes back to the row, while the value travels separately as
 * a "name=value" line in a list of texts. The name joins the two halves, so a definition must be
 * loaded before its value can be found or stored. Reading a definition leaves the value alone, and
 * saving one does not write it.
 */
#include "model/ExtraField.h"

#include "foundation/MemIniFile.h"
#include "data/SchemaDefinition.h"
#include "data/twDataset.h"
#include "model/DefinitionRows.h"

namespace
{
    // The index of the "name=value" line whose name equals the name, ignoring case; -1 when none.
    qsizetype IndexOfName(const QStringList& lines, const QString& name)
    {
        // The first match wins: with "Room=1" and "room=2" the index is that of "Room=1".
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype equals = lines.at(i).indexOf(u'=');
            // A line without an equals sign is skipped. The name is compared untrimmed, so "Room
            // =1" does not match a field named "Room".
            if (equals >= 0 && QStringView(lines.at(i)).left(equals).compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }

    // Fits a text to the width the schema gives that column of extrafields.
    QString Cut(const QString& column, const QString& text)
    {
        return Schema::CutToWidth(QStringLiteral("extrafields"), column, text);
    }
} // namespace

// The row id is copied too, so a copy stands for the same row and saving it writes there; give the
// copy a negative id first when it should become a row of its own.
void TExtraField::Assign(const TExtraField& source)
{
    fFieldID = source.fFieldID;
    fSheetID = source.fSheetID;
    fName = source.fName;
    fDescription = source.fDescription;
    fFieldType = source.fFieldType;
    fSize = source.fSize;
    fImport = source.fImport;
    fImportField = source.fImportField;
    fExport = source.fExport;
    fReport = source.fReport;
    fAnalysis = source.fAnalysis;
    fValue = source.fValue;
    fImportCol = source.fImportCol;
    fBufferPos = source.fBufferPos;
    fBufferLength = source.fBufferLength;
    fMinLength = source.fMinLength;
    fValidation = source.fValidation;
}

// The id of -1 detaches the field from its row: the next SaveToDatabase draws a new id.
void TExtraField::Clear()
{
    fFieldID = -1;
    fSheetID = -1;
    fImportCol = -1;
    fName.clear();
    fDescription.clear();
    fImportField.clear();
    fValue.clear();
    fFieldType = 0;
    fSize = 0;
    fImportLength = 0;
    fBufferPos = 0;
    fBufferLength = 0;
    fMinLength = 0;
    fImport = false;
    fExport = false;
    fReport = false;
    fAnalysis = false;
    fValidation = fvNone;
}

// Ids and the current value count as well, so two fields defined alike but stored in different
// rows, or holding different values, are not equal.
bool TExtraField::Compare(const TExtraField& other) const
{
    return fFieldID == other.fFieldID && fSheetID == other.fSheetID && fName == other.fName
           && fDescription == other.fDescription && fFieldType == other.fFieldType && fSize == other.fSize
           && fImport == other.fImport && fImportField == other.fImportField && fExport == other.fExport
           && fReport == other.fReport && fAnalysis == other.fAnalysis && fValue == other.fValue
           && fImportCol == other.fImportCol && fBufferPos == other.fBufferPos && fBufferLength == other.fBufferLength
           && fMinLength == other.fMinLength && fValidation == other.fValidation;
}

bool TExtraField::LoadFromStrings(const QStringList& lines)
{
    const qsizetype index = IndexOfName(lines, fName);
    if (index < 0) {
        fValue.clear();
        return false;
    }
    const QString& line = lines.at(index);
    // Only the first equals sign separates, so a value may contain more of them: "Room=A=1" gives
    // "A=1".
    fValue = line.mid(line.indexOf(u'=') + 1).trimmed();
    return true;
}

// Lines of other names stay as they are, which lets several fields write into one list in turn.
void TExtraField::SaveToStrings(QStringList& lines) const
{
    const QString value = fValue.trimmed();
    const qsizetype index = IndexOfName(lines, fName);
    if (value.isEmpty()) {
        if (index >= 0) {
            lines.removeAt(index);
        }
    } else if (index >= 0) {
        // Replaced in place, so the order of the lines holds; the name takes this field's spelling
        // even when the old line was matched in another case.
        lines[index] = fName + u'=' + value;
    } else {
        lines.append(fName + u'=' + value);
    }
}

// The dataset must already stand on the wanted row, as nothing here moves it. The value and the
// import column are not part of the row and keep what they had.
void TExtraField::LoadFromDatabase(TtwDataset& dataset)
{
    fFieldID = dataset.FieldByName(QStringLiteral("id")).AsInteger();
    fSheetID = dataset.FieldByName(QStringLiteral("sheetid")).AsInteger();
    fName = dataset.FieldByName(QStringLiteral("name")).AsString();
    fDescription = dataset.FieldByName(QStringLiteral("description")).AsString();
    fFieldType = dataset.FieldByName(QStringLiteral("type")).AsInteger();
    fSize = dataset.FieldByName(QStringLiteral("size")).AsInteger();
    fImport = dataset.FieldByName(QStringLiteral("import")).AsBoolean();
    fImportField = dataset.FieldByName(QStringLiteral("importfield")).AsString();
    fExport = dataset.FieldByName(QStringLiteral("export")).AsBoolean();
    fReport = dataset.FieldByName(QStringLiteral("report")).AsBoolean();
    fAnalysis = dataset.FieldByName(QStringLiteral("analysis")).AsBoolean();
    fBufferPos = dataset.FieldByName(QStringLiteral("bufferpos")).AsInteger();
    fBufferLength = dataset.FieldByName(QStringLiteral("bufferlen")).AsInteger();
    fMinLength = dataset.FieldByName(QStringLiteral("minlength")).AsInteger();
    // The column holds the enumerator's number (0 fvNone, 1 fvMissing, 2 fvMulti), so reordering
    // TFieldValidation would change the meaning of stored rows.
    fValidation = static_cast<TFieldValidation>(dataset.FieldByName(QStringLiteral("validation")).AsInteger());
}

// SaveDefinitionRow gets the table and the id, and the lambda only fills in the other columns. A
// column added here must be read in LoadFromDatabase too, or it is lost on the next load.
void TExtraField::SaveToDatabase(const QString& connectionName)
{
    SaveDefinitionRow(connectionName, QStringLiteral("extrafields"), fFieldID, [this](TtwDataset& row) {
        row.FieldByName(QStringLiteral("sheetid")).SetAsInteger(fSheetID);
        row.FieldByName(QStringLiteral("name")).SetAsString(Cut(QStringLiteral("name"), fName));
        row.FieldByName(QStringLiteral("description")).SetAsString(fDescription);
        row.FieldByName(QStringLiteral("type")).SetAsInteger(fFieldType);
        row.FieldByName(QStringLiteral("size")).SetAsInteger(fSize);
        row.FieldByName(QStringLiteral("import")).SetAsBoolean(fImport);
        row.FieldByName(QStringLiteral("importfield")).SetAsString(Cut(QStringLiteral("importfield"), fImportField));
        row.FieldByName(QStringLiteral("export")).SetAsBoolean(fExport);
        row.FieldByName(QStringLiteral("report")).SetAsBoolean(fReport);
        row.FieldByName(QStringLiteral("analysis")).SetAsBoolean(fAnalysis);
        row.FieldByName(QStringLiteral("bufferpos")).SetAsInteger(fBufferPos);
        row.FieldByName(QStringLiteral("bufferlen")).SetAsInteger(fBufferLength);
        row.FieldByName(QStringLiteral("minlength")).SetAsInteger(fMinLength);
        row.FieldByName(QStringLiteral("validation")).SetAsInteger(fValidation);
    });
}

// Number 3 reads section "Field3". The ids and the value are not touched, so whoever calls this
// decides which row and sheet the field belongs to.
bool TExtraField::LoadDef(const TMemIniFile& ini, int number)
{
    const QString section = QStringLiteral("Field") + QString::number(number);
    const QString name = ini.ReadString(section, QStringLiteral("Name"), QString());
    // Tested before the first assignment, so that a missing section cannot leave the field half
    // overwritten.
    if (name.isEmpty()) {
        return false;
    }
    fName = name;
    fDescription = ini.ReadString(section, QStringLiteral("Description"), QString());
    fFieldType = ini.ReadInteger(section, QStringLiteral("Type"), 0);
    fSize = ini.ReadInteger(section, QStringLiteral("Size"), 0);
    fImport = ini.ReadBool(section, QStringLiteral("Import"), false);
    // Some keys differ from the members they fill: "Field" is the import field, and further down
    // "Compare" fills fAnalysis and "BufferStart" fills fBufferPos.
    fImportField = ini.ReadString(section, QStringLiteral("Field"), QString());
    fExport = ini.ReadBool(section, QStringLiteral("Export"), false);
    fReport = ini.ReadBool(section, QStringLiteral("Report"), false);
    fAnalysis = ini.ReadBool(section, QStringLiteral("Compare"), false);
    fBufferPos = ini.ReadInteger(section, QStringLiteral("BufferStart"), 0);
    fBufferLength = ini.ReadInteger(section, QStringLiteral("BufferLength"), 0);
    fMinLength = ini.ReadInteger(section, QStringLiteral("MinLength"), 0);
    fValidation = static_cast<TFieldValidation>(ini.ReadInteger(section, QStringLiteral("Validation"), fvNone));
    return true;
}
