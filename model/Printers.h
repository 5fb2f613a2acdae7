#pragma once

#include <QString>
#include <QStringList>

// The installed printers and the one the program prints on. The windows provide one over the system's printers and
// the start-up installs it, keeping as current printer the one it checked at start (the system's default until
// then); tests install stand-ins. With none installed there is no printer.
class IPrinters
{
public:
    virtual ~IPrinters() = default;

    virtual QStringList InstalledPrinters() const = 0;
    virtual QString CurrentPrinter() const = 0;
    // Makes an installed printer the current one; false, and nothing changes, when none has that name.
    virtual bool SelectPrinter(const QString& name) = 0;
    // The printer's paper sources (often none) and the one it takes paper from by default (empty when unknown).
    virtual QStringList Bins(const QString& printer) const = 0;
    virtual QString DefaultBin(const QString& printer) const = 0;

protected:
    IPrinters() = default;
};

// The installed printers; never null.
IPrinters& Printers();
// Installs them (nullptr for none); the caller keeps ownership.
void SetPrinters(IPrinters* printers);
