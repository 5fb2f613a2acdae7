#pragma once

#include <QString>

#include "foundation/PersistentList.h"
#include "model/ExtraField.h"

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
};
