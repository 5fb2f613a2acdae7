#include "model/ExtraFields.h"

void TExtraFields::Assign(const TExtraFields& source)
{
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
