#pragma once

#include "model/Printers.h"

// The printers of the system: the installed ones, and the current one, which the start-up gives (the printer it
// checked); the system's default when none is given. Paper sources are not listed. The start-up installs one with
// SetPrinters.
class TSystemPrinters final : public IPrinters
{
public:
    explicit TSystemPrinters(const QString& current = QString());

    QStringList InstalledPrinters() const override;
    QString CurrentPrinter() const override;
    bool SelectPrinter(const QString& name) override;
    QStringList Bins(const QString& printer) const override;
    QString DefaultBin(const QString& printer) const override;

private:
    QString FCurrent;
};
