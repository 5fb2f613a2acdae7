#include "data/twBankTable.h"

TtwBankTable::TtwBankTable(const QString& bank, QObject* parent)
    : TtwBankTable(dtADO, bank, parent)
{}

TtwBankTable::TtwBankTable(TDatasetType type, const QString& bank, QObject* parent)
    : TtwFilteredTable(type, parent)
{
    SetBank(bank);
}

QString TtwBankTable::Bank() const
{
    return FBank;
}

void TtwBankTable::SetBank(const QString& bank)
{
    FBank = bank;
    QString quoted = bank;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    SetBaseFilter(QStringLiteral("bank='") + quoted + QLatin1Char('\''));
}
