#pragma once

#include <memory>

#include <QString>
#include <QTest>

#include "platform/sql/SqlDialect.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

class TAudit;
class TtwTable;
class TUser;

// A database of one dialect with the program's schema and two users besides the master account: "ann", an
// administrator who may edit users, and "vic", a viewer. The user table over admin is open, sorted by name.
class TUsersWindowFixture final
{
public:
    // Adds the column "kind" with a row per dialect (PostgreSQL only when the test script started a server).
    static void AddDialectRows();
    // Skips the test (returns false) when the dialect's server is missing.
    bool Open(TSqlDialectKind kind);
    void Close();

    QSqlDatabase& Db();
    TtwTable& Table();
    TAudit& Audit();
    // The user logged on, loaded from the table.
    TUser& LogOnAs(const QString& name);
    QStringList AuditTexts();

private:
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TtwTable> FTable;
    std::unique_ptr<TAudit> FAudit;
    std::unique_ptr<TUser> FCurrent;
};
