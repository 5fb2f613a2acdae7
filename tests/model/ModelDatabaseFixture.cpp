/*
 * Creates the schema in the test's database, points the datasets' main connection at it, and gives
 * tests short ways to run SQL, read one value and open a table. The connection name is set before
 * the schema is made, and TearDown puts the default back before the base class does its own
 * teardown. Inserts can be made to fail by a trigger, written differently for each dialect.
 */
#include "tests/model/ModelDatabaseFixture.h"

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"

void TModelDatabaseTest::SetUpDatabase()
{
    SetMainConnectionName(Db().connectionName());
    ExecuteSQLResource(Db(), QStringLiteral("CREATETABLES"));
}

void TModelDatabaseTest::TearDown()
{
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    TDialectTest::TearDown();
}

void TModelDatabaseTest::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(Db(), sql, values);
}

QVariant TModelDatabaseTest::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(Db(), sql, values);
}

QByteArray TestRtf(const QString& text)
{
    // The text goes in as Latin-1 and unescaped, so it must hold no backslash or brace of its own.
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text.toLatin1()
           + QByteArray("\\par}");
}

void RefuseInserts(QSqlDatabase& db, TSqlDialectKind kind, const QString& table, const QString& condition)
{
    // Named after the table alone, so a table takes one refusal: a second CREATE under the same
    // name fails.
    const QString name = QStringLiteral("vt_refuse_") + table;
    if (kind == TSqlDialectKind::skSQLite) {
        ExecSql(
            db,
            QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(name, table, condition));
    } else {
        // A PL/pgSQL trigger body has to live in a function, so this branch creates that first and
        // the trigger after it.
        ExecSql(db,
                QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION 'refused'; "
                               "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                    .arg(name, condition));
        ExecSql(db,
                QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                    .arg(name, table));
    }
}

void TModelDatabaseTest::RefuseInserts(const QString& table, const QString& condition)
{
    ::RefuseInserts(Db(), Kind(), table, condition);
}

std::unique_ptr<TtwTable> TModelDatabaseTest::OpenTable(const QString& name, const QString& filter)
{
    auto table = std::make_unique<TtwTable>();
    table->SetTableName(name);
    if (!filter.isEmpty()) {
        table->SetFilter(filter);
        table->SetFiltered(true);
    }
    table->Open();
    return table;
}
