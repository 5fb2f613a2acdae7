/*
 * Answers printer queries from Qt's list of installed printers and keeps the chosen name in
 * memory. Selecting a printer changes this object alone, not the system's default.
 */
#include "model/ui/SystemPrinters.h"

#include <QPrinterInfo>

TSystemPrinters::TSystemPrinters(const QString& current)
    : FCurrent(current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current)
{}

QStringList TSystemPrinters::InstalledPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString TSystemPrinters::CurrentPrinter() const
{
    return FCurrent;
}

bool TSystemPrinters::SelectPrinter(const QString& name)
{
    // The names are fetched on each call; an unknown one leaves the selection as it was.
    if (!InstalledPrinters().contains(name)) {
        return false;
    }
    FCurrent = name;
    return true;
}

QStringList TSystemPrinters::Bins(const QString& /*printer*/) const
{
    return {};
}

QString TSystemPrinters::DefaultBin(const QString& /*printer*/) const
{
    return {};
}
