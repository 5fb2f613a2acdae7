#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "data/twTable.h"
#include "tests/support/DialectTest.h"

// A small rich text holding the text, as the editors store it.
QByteArray TestRtf(const QString& text);
// A trigger on the database that refuses every row inserted into the table while the condition on NEW holds
// ("NEW.responseno = 1"), so that a save can be made to fail halfway.
void RefuseInserts(QSqlDatabase& db, TSqlDialectKind kind, const QString& table, const QString& condition);

// A fresh database of each dialect holding the program's whole schema, with the datasets' main connection
// pointed at it.
class TModelDatabaseTest : public TestSupport::TDialectTest
{
protected:
    void SetUpDatabase() override;
    void TearDown() override;

    void Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    // RefuseInserts on the test's database.
    void RefuseInserts(const QString& table, const QString& condition);
    // The table opened on the rows that meet the filter (all rows for an empty one).
    std::unique_ptr<TtwTable> OpenTable(const QString& name, const QString& filter = QString());
};
