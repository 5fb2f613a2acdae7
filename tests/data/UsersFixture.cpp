/*
 * Prepares a database on which user and password code can run. SetUpDatabase installs the schema
 * first, then makes the test connection the main one and lowers the hash iterations; TearDown puts
 * those two settings back before the base class cleans up, since they are not held in the test
 * object.
 */
#include "tests/data/UsersFixture.h"

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/PasswordHash.h"
#include "data/UpgradeDatabase.h"

void TUsersTest::SetUpDatabase()
{
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent));
    SetMainConnectionName(Db().connectionName());
    SetPasswordHashIterations(1000);
}

void TUsersTest::TearDown()
{
    SetPasswordHashIterations(DefaultPasswordHashIterations);
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    TDialectTest::TearDown();
}

void TUsersTest::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(Db(), sql, values);
}

QVariant TUsersTest::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(Db(), sql, values);
}

void TUsersTest::AddUser(const QString& name,
                         const QString& password,
                         int level,
                         int expiryCycle,
                         const QDateTime& expiryDate)
{
    // An invalid expiry date is stored as NULL. The description derives from the name: zoe becomes
    // "zoe Full".
    Exec(QStringLiteral("INSERT INTO admin (username, password, level, description, expirycycle, expirydate, master, "
                        "backup) VALUES (?, ?, ?, ?, ?, ?, 0, 1)"),
         {name,
          HashPassword(password),
          level,
          name + QStringLiteral(" Full"),
          expiryCycle,
          expiryDate.isValid() ? Dialect().DateTimeValue(expiryDate) : QVariant()});
}
