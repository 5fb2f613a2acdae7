#pragma once

#include "data/twFilteredTable.h"

// A table restricted to the rows of one bank of questions (base filter bank='<file name>').
class TtwBankTable final : public TtwFilteredTable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwBankTable)

public:
    explicit TtwBankTable(const QString& bank, QObject* parent = nullptr);
    TtwBankTable(TDatasetType type, const QString& bank, QObject* parent = nullptr);

    QString Bank() const;
    void SetBank(const QString& bank);

private:
    QString FBank;
};
