#pragma once

#include <QString>

#include "foundation/PersistentList.h"
#include "model/ExtraField.h"

class QSqlRecord;
class TtwDataset;
class TtwField;

// The extra data fields of a definition, in definition order; the list owns its fields.
class TExtraFields final : public TPersistentList<TExtraField>
{
public:
    // Replaces the list with copies of the source's fields.
    void Assign(const TExtraFields& source);
    // Appends a field of that name and returns it.
    TExtraField& AddField(const QString& name);
    // Clears every field (each field's Clear).
    void ClearFields();
    // The first field whose name equals the name, ignoring case; nullptr when there is none.
    TExtraField* FieldByName(const QString& name) const;
    // Same count and each pair equal.
    bool Compare(const TExtraFields& other) const;

    // The values kept together in one text column as "name=value" lines: every field takes its value from the
    // column's text (empty when it has no line).
    void LoadFromField(const TtwField& field);
    // The same from the column's text.
    void LoadFromText(const QString& text);
    // Writes the lines of the fields with a value, in list order, as the column's text.
    void SaveToField(TtwField& field) const;
    // From the current row: through its "extrafields" column when it has one, else each field from the column of
    // its own name (trimmed), where there is one.
    void LoadFromFile(TtwDataset& dataset);
    // The same from a row read without a dataset.
    void LoadFromRecord(const QSqlRecord& row);
    // Into the current row the same way.
    void SaveToFile(TtwDataset& dataset) const;
};
