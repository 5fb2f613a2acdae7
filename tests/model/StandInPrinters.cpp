/*
 * Serves a given printer list through the program's printer interface, registering itself on
 * construction and keeping the selection in memory.
 */
#include "tests/model/StandInPrinters.h"

TStandInPrinters::TStandInPrinters(const QStringList& printers, const QString& current)
    : FPrinters(printers)
    , FCurrent(current)
{
    SetPrinters(this);
}

TStandInPrinters::~TStandInPrinters()
{
    // Null goes in, not whatever was installed before, so two of these must not overlap.
    SetPrinters(nullptr);
}

QStringList TStandInPrinters::InstalledPrinters() const
{
    return FPrinters;
}

QString TStandInPrinters::CurrentPrinter() const
{
    return FCurrent;
}

bool TStandInPrinters::SelectPrinter(const QString& name)
{
    // A name outside the list leaves the current printer unchanged.
    if (!FPrinters.contains(name)) {
        return false;
    }
    FCurrent = name;
    return true;
}

QStringList TStandInPrinters::Bins(const QString&) const
{
    return {};
}

QString TStandInPrinters::DefaultBin(const QString&) const
{
    return {};
}
