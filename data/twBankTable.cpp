/*
 * Restricts a filtered table to one bank: SetBank, which the constructors use too, turns the name
 * into a literal for the base filter.
 */
#include "data/twBankTable.h"

#include "data/FilterExpression.h"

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
    SetBaseFilter(QStringLiteral("bank=") + FilterLiteral(bank));
}
