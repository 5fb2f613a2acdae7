/*
 * Carries the values of a whole list of extra fields to and from a database row. The row's layout
 * decides the path: one text column holding all values as lines, or a column for each field. The
 * dataset and record readers make the same choice, and the line path ends in LoadFromText, where
 * each field picks its own line.
 */
#include "model/ExtraFields.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "data/FieldValue.h"
#include "data/twDataset.h"

namespace
{
    const QString ExtraFieldsColumn = QStringLiteral("extrafields");
} // namespace

void TExtraFields::Assign(const TExtraFields& source)
{
    // Without this test, assigning a list to itself would clear the source before it is copied.
    if (&source == this) {
        return;
    }
    Clear();
    TPersistentList<TExtraField>::Assign(source);
}

TExtraField& TExtraFields::AddField(const QString& name)
{
    auto field = std::make_unique<TExtraField>();
    field->fName = name;
    return *Items(Add(std::move(field)));
}

// The fields stay in the list but lose their names and ids as well as their values, so FieldByName
// no longer finds them by their old names.
void TExtraFields::ClearFields()
{
    for (const auto& field : *this) {
        field->Clear();
    }
}

TExtraField* TExtraFields::FieldByName(const QString& name) const
{
    for (const auto& field : *this) {
        if (field->fName.compare(name, Qt::CaseInsensitive) == 0) {
            return field.get();
        }
    }
    return nullptr;
}

bool TExtraFields::Compare(const TExtraFields& other) const
{
    return SameItems(other);
}

void TExtraFields::LoadFromField(const TtwField& field)
{
    LoadFromText(field.AsString());
}

void TExtraFields::LoadFromText(const QString& text)
{
    // The pair comes first in the pattern so that a carriage return with line feed counts as one
    // break.
    static const QRegularExpression LineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    const QStringList lines = text.split(LineBreak, Qt::SkipEmptyParts);
    for (const auto& extraField : *this) {
        extraField->LoadFromStrings(lines);
    }
}

void TExtraFields::SaveToField(TtwField& field) const
{
    // Starts from an empty list, so lines in the column that belong to no field here are dropped
    // on saving.
    QStringList lines;
    for (const auto& extraField : *this) {
        extraField->SaveToStrings(lines);
    }
    // Stored as the lines were always stored: each ended by a carriage return and a line feed.
    field.SetAsString(lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TExtraFields::LoadFromFile(TtwDataset& dataset)
{
    if (const TtwField* column = dataset.FindField(ExtraFieldsColumn)) {
        LoadFromField(*column);
        return;
    }
    // Unlike the line path, a field without a column of its own keeps the value it had.
    for (const auto& extraField : *this) {
        if (const TtwField* column = dataset.FindField(extraField->fName)) {
            extraField->fValue = column->AsString().trimmed();
        }
    }
}

void TExtraFields::LoadFromRecord(const QSqlRecord& row)
{
    if (const int column = row.indexOf(ExtraFieldsColumn); column >= 0) {
        LoadFromText(FieldValueAsString(row.value(column)));
        return;
    }
    for (const auto& extraField : *this) {
        if (const int column = row.indexOf(extraField->fName); column >= 0) {
            extraField->fValue = FieldValueAsString(row.value(column)).trimmed();
        }
    }
}

// Sets column values only; putting the row into edit state and posting it is left to the caller.
// On the path of single columns an empty value is written as an empty text.
void TExtraFields::SaveToFile(TtwDataset& dataset) const
{
    if (TtwField* column = dataset.FindField(ExtraFieldsColumn)) {
        SaveToField(*column);
        return;
    }
    for (const auto& extraField : *this) {
        if (TtwField* column = dataset.FindField(extraField->fName)) {
            column->SetAsString(extraField->fValue.trimmed());
        }
    }
}
