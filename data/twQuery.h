#pragma once

#include "data/twDataset.h"

// A dataset over the rows of a statement that the program writes (held as lines, joined in order). Values
// reach the statement as parameters: "?" placeholders bound in order from Params. The rows can be changed
// only when an update table is named and the statement selects that table's whole key, or selects the table's rows
// straight ("SELECT * FROM t WHERE ..."), where the database's own row identity finds a row whose key holds NULL.
class TtwQuery final : public TtwDataset
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwQuery)

public:
    explicit TtwQuery(TDatasetType type = dtADO, QObject* parent = nullptr);

    QStringList& SQL();
    const QStringList& SQL() const;
    QVariantList& Params();

    QString UpdateTable() const;
    void SetUpdateTable(const QString& table);

    // Runs the statement again (closing the query first when it is open).
    void Open() override;
    // Runs a statement that returns no rows; gives the number of rows it changed (0 when the driver cannot tell).
    int ExecSQL();

protected:
    TStatement SelectStatement() override;
    QString UpdateTableName() const override;
    bool SelectsWholeTable() const override;

private:
    QString StatementText() const;

    QStringList FSQL;
    QVariantList FParams;
    QString FUpdateTable;
};
