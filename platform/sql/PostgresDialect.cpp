/*
 * Implements the PostgreSQL dialect over Qt's QPSQL driver: opening connections, creating and
 * dropping databases, supplying SQL fragments, reading the catalogue and answering questions about
 * rights. Open returns a configured connection, which is then passed to the methods that take a
 * QSqlDatabase; creating, dropping or looking up a database starts from connection parameters and
 * goes through a short-lived connection to the maintenance database. PrepareDatabase must run in a
 * database before tables with TextColumnType columns are created there. Permission and role names
 * are translated into server checks by the helpers at the top, and catalogue lookups stay within
 * current_schema().
 */
#include "platform/sql/PostgresDialect.h"

#include <QSqlQuery>

#include "platform/base/SystemNames.h"
#include "platform/sql/PostgresTools.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"

namespace
{
    QString Describe(const TSqlConnectionParams& params)
    {
        // Both markers are filled in one arg call, so a database name that itself contains "%2"
        // stays as it is.
        return QStringLiteral("the PostgreSQL database \"%1\" on %2")
            .arg(params.InitialCatalog,
                 params.DataSource.isEmpty() ? QStringLiteral("the local server") : params.DataSource);
    }

    // Every user table of the current schema grants the privilege (true when there is no table).
    const QString AllTablesGrant = QStringLiteral(
        "SELECT has_schema_privilege(current_schema(), 'USAGE') AND COALESCE(bool_and(has_table_privilege(c.oid, ?)), "
        "true) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')");

    bool HoldsOnAllTables(QSqlDatabase& db, const QString& privilege)
    {
        // bool_and needs the privilege on every table: two granted and one refused give false.
        // Over no rows it yields null, which COALESCE turns into true, but USAGE on the schema is
        // still required. If the search path names no existing schema, current_schema() is null
        // and the answer reads as false.
        return SqlScalar(db, AllTablesGrant, {privilege}).toBool();
    }

    bool HoldsOnSchema(QSqlDatabase& db, const QString& privilege)
    {
        return SqlScalar(db, QStringLiteral("SELECT has_schema_privilege(current_schema(), ?)"), {privilege}).toBool();
    }

    bool HoldsOnDatabase(QSqlDatabase& db, const QString& privilege)
    {
        // The privilege is bound as a value, so it must be a word the server knows for databases,
        // such as CONNECT or TEMP; has_database_privilege raises an error for others.
        return SqlScalar(db, QStringLiteral("SELECT has_database_privilege(current_database(), ?)"), {privilege})
            .toBool();
    }

    bool IsSuperuser(QSqlDatabase& db)
    {
        return SqlScalar(db, QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool();
    }

    bool OwnsDatabase(QSqlDatabase& db)
    {
        // A superuser passes at once. Otherwise MEMBER accepts direct and indirect membership in
        // the owning role, so a log-in need not be the owner itself.
        return IsSuperuser(db)
               || SqlScalar(db,
                            QStringLiteral("SELECT pg_has_role(current_user, d.datdba, 'MEMBER') FROM pg_database d "
                                           "WHERE d.datname = current_database()"))
                      .toBool();
    }

    bool MayCreateDatabases(QSqlDatabase& db)
    {
        // The CREATEDB attribute is not inherited through role membership, so the current role's
        // own row decides; superusers may create databases without it.
        return SqlScalar(db,
                         QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user"))
            .toBool();
    }

    // The names of the operations below are those the program asks for; each maps to what PostgreSQL checks.
    const QStringList SchemaCreatePermissions = {QStringLiteral("ALTER"),
                                                 QStringLiteral("CREATE TABLE"),
                                                 QStringLiteral("CREATE VIEW"),
                                                 QStringLiteral("CREATE PROCEDURE"),
                                                 QStringLiteral("CREATE FUNCTION"),
                                                 QStringLiteral("CREATE RULE"),
                                                 QStringLiteral("CREATE DEFAULT"),
                                                 QStringLiteral("CREATE TYPE"),
                                                 QStringLiteral("CREATE SYNONYM"),
                                                 QStringLiteral("REFERENCES")};
    // HasDatabasePermission hands these words to has_table_privilege unchanged, so an entry added
    // here must also be a table privilege of PostgreSQL.
    const QStringList TablePermissions = {QStringLiteral("SELECT"),
                                          QStringLiteral("INSERT"),
                                          QStringLiteral("UPDATE"),
                                          QStringLiteral("DELETE")};

    // A maintenance connection to another database of the same server.
    class TServerConnection final
    {
    public:
        // The parameters are taken by value: replacing the database here leaves the caller's copy,
        // which still names the target database, untouched.
        TServerConnection(const TPostgresDialect& dialect, TSqlConnectionParams params, const QString& database)
        {
            params.InitialCatalog = database;
            FDb = dialect.Open(params);
        }

        // The order matters. The name is read while the handle is still valid, and the member is
        // then replaced by an empty handle, because Qt warns of a connection still in use if
        // removeDatabase runs while a QSqlDatabase refers to it.
        ~TServerConnection()
        {
            const QString name = FDb.connectionName();
            FDb.close();
            FDb = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }

        // A copy would share the connection name, and the first destructor to run would remove the
        // connection under the other.
        TServerConnection(const TServerConnection&) = delete;
        TServerConnection& operator=(const TServerConnection&) = delete;

        QSqlDatabase& Db()
        {
            return FDb;
        }

    private:
        QSqlDatabase FDb;
    };

    // PostgreSQL needs an existing database to connect to and refuses to drop the one a session is
    // in, so creating and dropping start from this one, which a new server normally has.
    const QString MaintenanceDatabase = QStringLiteral("postgres");
} // namespace

TSqlDialectKind TPostgresDialect::Kind() const
{
    return TSqlDialectKind::skPostgreSQL;
}

QString TPostgresDialect::Name() const
{
    return QStringLiteral("postgresql");
}

QString TPostgresDialect::ProviderName() const
{
    return QStringLiteral("PostgreSQL");
}

QString TPostgresDialect::DriverName() const
{
    return QStringLiteral("QPSQL");
}

QSqlDatabase TPostgresDialect::Open(const TSqlConnectionParams& params, const QString& connectionName) const
{
    // Without a database name libpq would fall back to one named after the user, so an empty or
    // blank name is refused before connecting.
    if (params.InitialCatalog.trimmed().isEmpty()) {
        throw ESqlError(QStringLiteral("Cannot connect to PostgreSQL: no database (Initial Catalog) is given."));
    }
    // The data source is split into host and port before the connection is added. A part that was
    // not given is left unset below, so the driver's defaults apply: the local server, and the
    // standard port.
    const TPostgresHostPort server = SplitPostgresDataSource(params.DataSource);
    QSqlDatabase db = AddAndOpen(connectionName, Describe(params), [&](QSqlDatabase& added) {
        if (!server.Host.isEmpty()) {
            added.setHostName(server.Host);
        }
        if (server.Port > 0) {
            added.setPort(server.Port);
        }
        added.setDatabaseName(params.InitialCatalog.trimmed());
        added.setUserName(params.UserId);
        // With no password set, libpq can still look one up in its password file.
        if (!params.Password.isEmpty()) {
            added.setPassword(params.Password);
        }
        // The timeout is in seconds and keeps an unreachable host from blocking for long. The
        // application name is what other sessions see in pg_stat_activity until SetApplicationName
        // changes it.
        added.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=Vantrel"));
    });
    // Silences notices, such as the one PrepareDatabase would otherwise cause when the extension
    // is already there. This is a session setting, so it is made on every connection opened here.
    ExecSql(db, QStringLiteral("SET client_min_messages = warning"));
    return db;
}

void TPostgresDialect::CreateDatabase(const TSqlConnectionParams& params) const
{
    TServerConnection server(*this, params, MaintenanceDatabase);
    // A database name cannot be bound as a parameter, so it is quoted into the text. The server
    // refuses CREATE DATABASE inside a transaction block; the fresh connection has none open.
    ExecSql(server.Db(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8'").arg(QuoteExactly(params.InitialCatalog)));
}

void TPostgresDialect::DropDatabase(const TSqlConnectionParams& params) const
{
    TServerConnection server(*this, params, MaintenanceDatabase);
    // FORCE ends other sessions in the database, which would otherwise make the drop fail; IF
    // EXISTS makes dropping a missing database no error.
    ExecSql(server.Db(),
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuoteExactly(params.InitialCatalog)));
}

bool TPostgresDialect::DatabaseExists(const TSqlConnectionParams& params) const
{
    TServerConnection server(*this, params, MaintenanceDatabase);
    // The presence of a row is the answer, not its value. The comparison is exact, so "Sales" does
    // not find a database named "sales".
    return SqlScalar(
               server.Db(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {params.InitialCatalog})
        .isValid();
}

void TPostgresDialect::PrepareDatabase(QSqlDatabase& db) const
{
    // Extensions belong to a single database, so this is needed in each one whose tables use
    // citext. Repeating it does no harm.
    ExecSql(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
}

QString TPostgresDialect::QuoteIdentifier(const QString& name) const
{
    return QuoteExactly(name.toLower());
}

QString TPostgresDialect::CurrentDateTime() const
{
    // The time without a zone, in the session's time zone. It is fixed at the start of the
    // transaction, so statements within one transaction get the same value.
    return QStringLiteral("LOCALTIMESTAMP");
}

QString TPostgresDialect::AddMonths(const QString& dateTimeExpr, int months) const
{
    // Adding an interval of months keeps the day and clamps it to the target month's last day.
    return QStringLiteral("(CAST(%1 AS timestamp) + interval '1 month' * %2)").arg(dateTimeExpr).arg(months);
}

QString TPostgresDialect::BeyondPrintableAscii(const QString& column) const
{
    // As text: citext would match the class regardless of case.
    return QStringLiteral("CAST(%1 AS text) ~ '[^ -~]'").arg(column);
}

QString TPostgresDialect::IdentityColumnType() const
{
    // BY DEFAULT lets an insert supply its own number, as when rows are copied with their keys.
    // Such an insert does not advance the sequence, which can later produce the same number.
    return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString TPostgresDialect::TextColumnType() const
{
    // Comparisons and unique keys on citext ignore case: 'Ann' and 'ANN' are equal. The type
    // exists once PrepareDatabase has run.
    return QStringLiteral("citext");
}

QString TPostgresDialect::BlobColumnType() const
{
    return QStringLiteral("bytea");
}

bool TPostgresDialect::TableExists(QSqlDatabase& db, const QString& table) const
{
    // Both sides are lowered, so a table is found however its name was spelled when created. Views
    // are not listed in pg_tables and do not count.
    return SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = current_schema() "
                                    "AND lower(tablename) = lower(?)"),
                     {table})
        .isValid();
}

bool TPostgresDialect::ColumnExists(QSqlDatabase& db, const QString& table, const QString& column) const
{
    // information_schema shows just the columns the current role owns or has some privilege on, so
    // a column it has no rights to counts as missing. Columns of views are found too.
    return SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                    "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)"),
                     {table, column})
        .isValid();
}

bool TPostgresDialect::IndexExists(QSqlDatabase& db, const QString& index) const
{
    // Index names are unique within a schema, so no table name is needed.
    return SqlScalar(db,
                     QStringLiteral("SELECT 1 FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() "
                                    "AND lower(indexname) = lower(?)"),
                     {index})
        .isValid();
}

QStringList TPostgresDialect::UserTables(QSqlDatabase& db) const
{
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables "
                                             "WHERE schemaname = current_schema() ORDER BY lower(tablename)"));
    QStringList tables;
    while (NextSqlRow(query)) {
        tables.append(query.value(0).toString());
    }
    return tables;
}

QList<TSqlColumnFact> TPostgresDialect::TableColumns(QSqlDatabase& db, const QString& table) const
{
    // Positive attribute numbers leave out the system columns, and attisdropped leaves out deleted
    // columns, whose entries stay in the catalogue. format_type includes the length or precision,
    // as in "character varying(50)", and the third value is true for a column that accepts null.
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), NOT a.attnotnull "
                                             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                                             "AND lower(c.relname) = lower(?) AND a.attnum > 0 AND NOT a.attisdropped "
                                             "ORDER BY a.attnum"),
                              {table});
    QList<TSqlColumnFact> columns;
    while (NextSqlRow(query)) {
        columns.append({query.value(0).toString(), query.value(1).toString().toLower(), query.value(2).toBool()});
    }
    return columns;
}

QList<TSqlUniqueKeyFact> TPostgresDialect::UniqueKeys(QSqlDatabase& db, const QString& table) const
{
    // An expression column of an index has the attribute number 0 and finds no column: the key is left out.
    QSqlQuery query =
        ExecSql(db,
                QStringLiteral("SELECT i.relname, a.attname, a.attnotnull "
                               "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
                               "JOIN pg_namespace n ON n.oid = t.relnamespace "
                               "JOIN pg_class i ON i.oid = x.indexrelid "
                               "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                               "LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                               "WHERE n.nspname = current_schema() AND lower(t.relname) = lower(?) "
                               "AND x.indisunique AND NOT x.indisprimary AND x.indpred IS NULL "
                               "AND x.indexprs IS NULL "
                               "ORDER BY i.relname, k.ord"),
                {table});
    // The rows arrive grouped by index and, within it, in key order: a key on (b, a) gives b, then
    // a. Primary keys are excluded, and so are partial indexes, since they guarantee uniqueness
    // just for the rows their condition selects.
    return CollectUniqueKeys(query);
}

TSqlDatabaseFacts TPostgresDialect::DatabaseFacts(QSqlDatabase& db) const
{
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT current_database(), current_user, host(inet_client_addr()), "
                                             "current_setting('server_version')"));
    TSqlDatabaseFacts facts;
    if (NextSqlRow(query)) {
        facts.Database = query.value(0).toString();
        facts.User = query.value(1).toString();
        // A connection through the socket has no client address: the client is this computer.
        facts.Host = query.value(2).isNull() ? SystemComputerName() : query.value(2).toString();
        facts.Version = query.value(3).toString();
    }
    // The server is named by what the client connected with, not by what the server reports. Host
    // "db1" with port 5433 gives "db1:5433"; a port that was not set is left out.
    facts.Server = db.hostName().isEmpty() ? QStringLiteral("localhost") : db.hostName();
    if (db.port() > 0) {
        facts.Server += u':' + QString::number(db.port());
    }
    return facts;
}

QString TPostgresDialect::ClientSessionCondition()
{
    // A hidden backend_type is null and counts as a client, so other roles' sessions are not lost;
    // a visible 'autovacuum worker' is dropped.
    return QStringLiteral("a.usesysid IS NOT NULL AND COALESCE(a.backend_type, 'client backend') = 'client backend'");
}

QList<TSqlSession> TPostgresDialect::ConnectedSessions(QSqlDatabase& db) const
{
    // A session through the server's socket tells port -1 and no address; one whose address the server hides from
    // this log-in (another role's, without the right to read it) tells neither.
    QSqlQuery query = ExecSql(
        db,
        QStringLiteral(
            "SELECT a.usename, COALESCE(a.client_hostname, host(a.client_addr)), a.client_port, a.application_name, "
            "a.pid = pg_backend_pid(), a.pid, "
            "(SELECT rolsuper FROM pg_roles WHERE rolname = current_user) "
            "OR pg_has_role(current_user, a.usesysid, 'MEMBER') "
            "OR (pg_has_role(current_user, 'pg_signal_backend', 'MEMBER') "
            "    AND NOT COALESCE((SELECT rolsuper FROM pg_roles r WHERE r.oid = a.usesysid), false)), "
            "inet_client_addr() IS NULL OR inet_client_addr() <<= inet '127.0.0.0/8' "
            "OR inet_client_addr() = inet '::1' "
            "FROM pg_stat_activity a WHERE a.datname = current_database() AND ")
            + ClientSessionCondition() + QStringLiteral(" ORDER BY a.pid"));
    QList<TSqlSession> sessions;
    while (NextSqlRow(query)) {
        TSqlSession session;
        session.Login = query.value(0).toString();
        // The order of the tests matters. A known address wins; without one, a null port means the
        // details are hidden, while a port of -1 means a socket. A socket session runs on the
        // server's computer, and column 7 tells whether that is also this one, judged by this
        // connection being local.
        if (!query.value(1).isNull()) {
            session.Host = query.value(1).toString();
        } else if (query.value(2).isNull()) {
            session.Host = QStringLiteral("a computer this log-in may not see");
        } else if (query.value(7).toBool()) {
            session.Host = QStringLiteral("this computer (local socket)");
        } else {
            session.Host = QStringLiteral("the database server's computer (local socket)");
        }
        session.Application = query.value(3).toString();
        session.Own = query.value(4).toBool();
        session.Process = query.value(5).toLongLong();
        // True for a superuser, for a member of the session's role, or for a member of
        // pg_signal_backend when the session's role is not a superuser.
        session.MayEnd = query.value(6).toBool();
        sessions.append(session);
    }
    return sessions;
}

void TPostgresDialect::SetApplicationName(QSqlDatabase& db, const QString& name) const
{
    // Kept for the session, not only this transaction: none is open when a program names itself.
    ExecSql(db, QStringLiteral("SELECT set_config('application_name', ?, false)"), {name});
}

bool TPostgresDialect::HasDatabasePermission(QSqlDatabase& db, const QString& permission) const
{
    // Trimmed and upper-cased, so " create view " matches CREATE VIEW and becomes a check for
    // CREATE on the schema. A name that matches none of the cases gives false rather than an
    // error.
    const QString name = permission.trimmed().toUpper();
    if (SchemaCreatePermissions.contains(name)) {
        return HoldsOnSchema(db, QStringLiteral("CREATE"));
    }
    if (TablePermissions.contains(name)) {
        return HoldsOnAllTables(db, name);
    }
    if (name == u"EXECUTE") {
        return HoldsOnSchema(db, QStringLiteral("USAGE"));
    }
    if (name == u"CONNECT" || name == u"TEMPORARY" || name == u"TEMP") {
        return HoldsOnDatabase(db, name);
    }
    if (name == u"BACKUP DATABASE" || name == u"BACKUP LOG") {
        // A backup reads every table.
        return HoldsOnAllTables(db, QStringLiteral("SELECT"));
    }
    if (name == u"CREATE DATABASE") {
        return MayCreateDatabases(db);
    }
    if (name == u"CONTROL" || name == u"TAKE OWNERSHIP") {
        return OwnsDatabase(db);
    }
    return false;
}

bool TPostgresDialect::IsRoleMember(QSqlDatabase& db, const QString& role) const
{
    // The lower-case form serves the fixed names below, which are answered by equivalent rights
    // and take precedence over a server role of the same name. Other names are looked up in the
    // caller's spelling, because rolname is compared exactly.
    const QString name = role.trimmed().toLower();
    if (name.isEmpty()) {
        return false;
    }
    if (name == u"db_owner") {
        return OwnsDatabase(db);
    }
    if (name == u"sysadmin") {
        return IsSuperuser(db);
    }
    if (name == u"db_datareader") {
        return HoldsOnAllTables(db, QStringLiteral("SELECT"));
    }
    if (name == u"db_datawriter") {
        // Writing needs all three privileges; the first one missing on some table ends the check.
        return HoldsOnAllTables(db, QStringLiteral("INSERT")) && HoldsOnAllTables(db, QStringLiteral("UPDATE"))
               && HoldsOnAllTables(db, QStringLiteral("DELETE"));
    }
    if (name == u"db_ddladmin") {
        return HoldsOnSchema(db, QStringLiteral("CREATE"));
    }
    if (name == u"public") {
        return true;
    }
    // pg_has_role raises for a role that does not exist, so ask for the role first.
    if (!SqlScalar(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role.trimmed()}).isValid()) {
        return false;
    }
    // The cast tells the server which overload is meant, since pg_has_role accepts a role either
    // by name or by number.
    return SqlScalar(
               db, QStringLiteral("SELECT pg_has_role(current_user, CAST(? AS name), 'MEMBER')"), {role.trimmed()})
        .toBool();
}

void TPostgresDialect::Shrink(QSqlDatabase& db) const
{
    // Plain VACUUM makes the space of dead rows reusable while others go on reading and writing.
    // The server refuses it inside a transaction block, so none may be open on this connection.
    ExecSql(db, QStringLiteral("VACUUM"));
}

void TPostgresDialect::Reindex(QSqlDatabase& db) const
{
    // The list is read in full before the first REINDEX. The names come from the catalogue in
    // their exact spelling, so they do not go through QuoteIdentifier, whose lower-casing would
    // miss a table created as "Orders".
    for (const QString& table : UserTables(db)) {
        ExecSql(db, QStringLiteral("REINDEX TABLE %1").arg(QuoteCatalogueName(table)));
    }
}

void TPostgresDialect::UpdateStatistics(QSqlDatabase& db) const
{
    // Without a table name, ANALYZE covers the tables of the current database that the role may
    // analyse. Unlike VACUUM, it may run inside a transaction.
    ExecSql(db, QStringLiteral("ANALYZE"));
}
