/*
 * Keeps the one program-wide printer source and answers as a machine without printers until
 * SetPrinters installs one, or after it is given null.
 */
#include "model/Printers.h"

namespace
{
    class TNoPrinters final : public IPrinters
    {
    public:
        QStringList InstalledPrinters() const override
        {
            return {};
        }

        QString CurrentPrinter() const override
        {
            return {};
        }

        bool SelectPrinter(const QString&) override
        {
            return false;
        }

        QStringList Bins(const QString&) const override
        {
            return {};
        }

        QString DefaultBin(const QString&) const override
        {
            return {};
        }
    };

    IPrinters*& InstalledPrinters()
    {
        // Returned by reference so that SetPrinters can replace the pointer itself; the object it
        // points to has to outlive its use here.
        static IPrinters* printers = nullptr;
        return printers;
    }
} // namespace

IPrinters& Printers()
{
    static TNoPrinters none;
    return InstalledPrinters() ? *InstalledPrinters() : none;
}

void SetPrinters(IPrinters* printers)
{
    InstalledPrinters() = printers;
}
