#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "tests/support/DialectTest.h"

// A fresh database per dialect with a few small tables shaped like the program's, and the main connection
// of the datasets pointed at it.
//   cands: id (identity key), examno, candref, candname (case-insensitive text), score, regdate, photo
//   admin, osce: no key
class TDatasetTest : public TestSupport::TDialectTest
{
protected:
    void SetUpDatabase() override;
    void TearDown() override;

    void Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    void AddCand(int examNo, int candRef, const QString& name, const QVariant& score = QVariant());
    void AddUser(const QString& name, int level);
};
