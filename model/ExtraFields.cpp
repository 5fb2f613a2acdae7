#include "model/ExtraFields.h"

TExtraField& TExtraFields::Add(const QString& name)
{
    TExtraField& field = Add();
    field.fName = name;
    return field;
}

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
