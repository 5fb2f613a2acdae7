#pragma once

#include "platform/sql/SqlDialectBase.h"

// PostgreSQL through QPSQL: the shared server for several users. Passwords come from ~/.pgpass or PGPASSFILE.
class TPostgresDialect final : public TSqlDialectBase
{
public:
    TSqlDialectKind Kind() const override;
    QString Name() const override;
    QString ProviderName() const override;
    QString DriverName() const override;

    QSqlDatabase Open(const TSqlConnectionParams& params, const QString& connectionName = QString()) const override;
    void CreateDatabase(const TSqlConnectionParams& params) const override;
    void DropDatabase(const TSqlConnectionParams& params) const override;
    bool DatabaseExists(const TSqlConnectionParams& params) const override;
    void PrepareDatabase(QSqlDatabase& db) const override;

    // Lower case: the schema's tables and columns are created in lower case, and a quoted name finds only the
    // object spelled exactly so; the program writes some names in mixed case ("UserName").
    QString QuoteIdentifier(const QString& name) const override;
    QString CurrentDateTime() const override;
    QString AddMonths(const QString& dateTimeExpr, int months) const override;
    QString BeyondPrintableAscii(const QString& column) const override;

    QString IdentityColumnType() const override;
    QString TextColumnType() const override;
    QString BlobColumnType() const override;

    bool TableExists(QSqlDatabase& db, const QString& table) const override;
    bool ColumnExists(QSqlDatabase& db, const QString& table, const QString& column) const override;
    bool IndexExists(QSqlDatabase& db, const QString& index) const override;
    QStringList UserTables(QSqlDatabase& db) const override;
    QList<TSqlColumnFact> TableColumns(QSqlDatabase& db, const QString& table) const override;
    QList<TSqlUniqueKeyFact> UniqueKeys(QSqlDatabase& db, const QString& table) const override;

    TSqlDatabaseFacts DatabaseFacts(QSqlDatabase& db) const override;
    QList<TSqlSession> ConnectedSessions(QSqlDatabase& db) const override;
    void SetApplicationName(QSqlDatabase& db, const QString& name) const override;
    bool HasDatabasePermission(QSqlDatabase& db, const QString& permission) const override;
    bool IsRoleMember(QSqlDatabase& db, const QString& role) const override;

    void Shrink(QSqlDatabase& db) const override;
    void Reindex(QSqlDatabase& db) const override;
    void UpdateStatistics(QSqlDatabase& db) const override;

    bool BackupDatabase(const TSqlConnectionParams& params,
                        const QString& fileName,
                        const TProgress& progress = {}) const override;
    void VerifyBackup(const TSqlConnectionParams& params,
                      const QString& fileName,
                      const QString& requiredTable) const override;
    void RestoreDatabase(const TSqlConnectionParams& params,
                         const QString& fileName,
                         const TProgress& progress = {}) const override;

    // The condition on pg_stat_activity (as "a") that keeps the sessions of log-ins, not the server's own
    // processes. Other log-ins' sessions hide their kind from a log-in that is no superuser.
    static QString ClientSessionCondition();
};
