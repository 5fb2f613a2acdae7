#pragma once

#include "model/Printers.h"

// Printers for tests: a fixed list, a current one, no bins; installed for the object's life.
class TStandInPrinters final : public IPrinters
{
public:
    TStandInPrinters(const QStringList& printers, const QString& current);
    ~TStandInPrinters() override;
    TStandInPrinters(const TStandInPrinters&) = delete;
    TStandInPrinters& operator=(const TStandInPrinters&) = delete;

    QStringList InstalledPrinters() const override;
    QString CurrentPrinter() const override;
    bool SelectPrinter(const QString& name) override;
    QStringList Bins(const QString& printer) const override;
    QString DefaultBin(const QString& printer) const override;

private:
    QStringList FPrinters;
    QString FCurrent;
};
