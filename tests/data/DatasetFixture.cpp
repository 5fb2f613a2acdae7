/*
 * Creates the small tables through the dialect's own column types, so one set of statements serves
 * each database, and points the datasets' main connection at the test's database until TearDown.
 * The helpers run on that same connection.
 */
#include "tests/data/DatasetFixture.h"

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"

void TDatasetTest::SetUpDatabase()
{
    // Datasets that are given no connection find the test's database through this name.
    SetMainConnectionName(Db().connectionName());
    const QString text = Dialect().TextColumnType();
    Exec(QStringLiteral("CREATE TABLE cands (id %1, examno INTEGER NOT NULL, candref INTEGER, candname %2, "
                        "score DOUBLE PRECISION, regdate TIMESTAMP, photo %3)")
             .arg(Dialect().IdentityColumnType(), text, Dialect().BlobColumnType()));
    Exec(QStringLiteral("CREATE TABLE admin (username %1 NOT NULL, level SMALLINT, description %1)").arg(text));
    Exec(QStringLiteral("CREATE TABLE login (windowsname %1, username %1, login TIMESTAMP)").arg(text));
    Exec(QStringLiteral("CREATE TABLE osce (examno INTEGER NOT NULL, qnnumber INTEGER, title %1)").arg(text));
}

void TDatasetTest::TearDown()
{
    // The name is put back before the base class tears down, so it no longer refers to the test's
    // connection by then.
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    TDialectTest::TearDown();
}

void TDatasetTest::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(Db(), sql, values);
}

QVariant TDatasetTest::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(Db(), sql, values);
}

void TDatasetTest::AddCand(int examNo, int candRef, const QString& name, const QVariant& score)
{
    // The id comes from the identity column, and a score left out is stored as NULL.
    Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname, score) VALUES (?, ?, ?, ?)"),
         {examNo, candRef, name, score});
}

void TDatasetTest::AddUser(const QString& name, int level)
{
    Exec(QStringLiteral("INSERT INTO admin (username, level) VALUES (?, ?)"), {name, level});
}
