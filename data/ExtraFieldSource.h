#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The extra fields that the candidates and examiners of the current examination carry, as the candidate tables
// show them: one column per field, filled from the row's "extrafields" text. The model provides it from the
// client definition of the current examination; without one the tables have no extra columns.
class IExtraFieldSource
{
public:
    struct TColumn
    {
        QString Name;
        bool IsInteger = false;
    };

    virtual ~IExtraFieldSource() = default;

    // The columns of the current examination's client definition.
    virtual QList<TColumn> Columns() const = 0;
    // The values of the columns, in their order, read from a row's "extrafields" text.
    virtual QStringList Values(const QString& extraFields) const = 0;

protected:
    IExtraFieldSource() = default;
};
