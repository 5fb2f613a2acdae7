/*
 * Presents the extra fields of the client definition set last as columns, and splits a row's
 * stored text into values in the same field order.
 */
#include "model/ClientExtraFieldSource.h"

#include "model/ClientDef.h"

void TClientExtraFieldSource::SetClientDef(const TClientDef* client)
{
    FClient = client;
}

QList<IExtraFieldSource::TColumn> TClientExtraFieldSource::Columns() const
{
    QList<TColumn> columns;
    if (FClient == nullptr) {
        return columns;
    }
    for (const auto& field : FClient->ExtraFields()) {
        columns.append({field->fName, field->fFieldType == TExtraField::IntegerFieldType});
    }
    return columns;
}

QStringList TClientExtraFieldSource::Values(const QString& extraFields) const
{
    QStringList values;
    if (FClient == nullptr) {
        return values;
    }
    // The text is loaded into a local copy, so the definition's own field values do not change
    // from row to row.
    TExtraFields fields;
    fields.Assign(FClient->ExtraFields());
    fields.LoadFromText(extraFields);
    for (const auto& field : fields) {
        values.append(field->fValue);
    }
    return values;
}
