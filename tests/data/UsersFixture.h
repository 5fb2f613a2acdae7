#pragma once

#include <QDateTime>
#include <QString>

#include "tests/support/DialectTest.h"

// A fresh database of each dialect with the program's schema (and its default administrator), the main
// connection of the datasets pointed at it, and fast password hashes.
class TUsersTest : public TestSupport::TDialectTest
{
protected:
    void SetUpDatabase() override;
    void TearDown() override;

    void Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    // Adds a user with a password, level and expiry.
    void AddUser(const QString& name,
                 const QString& password,
                 int level = 2,
                 int expiryCycle = 0,
                 const QDateTime& expiryDate = QDateTime());
};
