#pragma once

#include <QString>

#include "model/ExtraField.h"
#include "model/OwnedList.h"

// The extra data fields of a definition, in definition order; the list owns its fields.
class TExtraFields final : public TOwnedList<TExtraField>
{
public:
    using TOwnedList<TExtraField>::Add;
    TExtraField& Add(const QString& name);

    // Clears every field (each field's Clear).
    void ClearFields();
    // The first field whose name equals the name, ignoring case; nullptr when there is none.
    TExtraField* FieldByName(const QString& name) const;
};
