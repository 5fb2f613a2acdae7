#pragma once

#include "data/ExtraFieldSource.h"

class TClientDef;

// The extra fields of a client definition as the candidate tables show them: one column per field, an integer column
// for an integer field. The main window installs one for the current examination's client definition.
class TClientExtraFieldSource final : public IExtraFieldSource
{
public:
    // The client definition whose fields are shown (not owned; nullptr for none). Its details load on first use.
    void SetClientDef(const TClientDef* client);

    QList<TColumn> Columns() const override;
    QStringList Values(const QString& extraFields) const override;

private:
    const TClientDef* FClient = nullptr;
};
