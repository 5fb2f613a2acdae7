/*
 * Looks up columns in a dataset, converts flags to and from text, and cuts texts with a width from
 * the schema. Nothing here opens the row for editing or posts it, which stays with the caller.
 */
#include "model/ModelFields.h"

#include "data/DatasetRoutines.h"
#include "data/SchemaDefinition.h"
#include "data/twDataset.h"

TtwField* FindFirstField(TtwDataset& dataset, const QString& first, const QString& second)
{
    if (TtwField* field = dataset.FindField(first)) {
        return field;
    }
    return second.isEmpty() ? nullptr : dataset.FindField(second);
}

TtwField& RequiredField(TtwDataset& dataset, const QString& first, const QString& second)
{
    if (TtwField* field = FindFirstField(dataset, first, second)) {
        return *field;
    }
    // Reached only when neither name was found, so this lookup of the first name is what raises.
    return dataset.FieldByName(first);
}

bool FlagIsTrue(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    // "True" and "yes" read as true, "1" and " T" as false.
    const QChar c = text.front();
    return c == u'T' || c == u't' || c == u'Y' || c == u'y';
}

bool ReadFlag(const TtwField& field)
{
    return FlagIsTrue(field.AsString());
}

void WriteFlag(TtwField& field, bool value)
{
    field.SetAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
}

QString CutToColumn(TtwDataset& dataset, const QString& column, const QString& text)
{
    return CutToColumn(dataset, column, text, 0);
}

QString CutToColumn(TtwDataset& dataset, const QString& column, const QString& text, int fallbackWidth)
{
    // "[dbo].[osce]" and "[osce]" name the table osce.
    QString table = GetDatasetTableInfo(&dataset).TableName;
    // Without a dot lastIndexOf gives -1, so mid starts at 0 and keeps the whole name.
    table = table.mid(table.lastIndexOf(u'.') + 1).remove(u'[').remove(u']');
    const int width = table.isEmpty() ? fallbackWidth : Schema::ColumnWidth(table, column);
    return width > 0 ? text.left(width) : text;
}
