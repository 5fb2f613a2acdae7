#pragma once

#include "platform/sql/SqlDialectBase.h"

// SQLite through QSQLITE: one database file, used by one person or a few on one computer or share.
class TSqliteDialect final : public TSqlDialectBase
{
public:
    // How long a connection waits for another's lock before it reports the database busy.
    static constexpr int BusyTimeoutMs = 15000;

    TSqlDialectKind Kind() const override;
    QString Name() const override;
    QString ProviderName() const override;
    QString DriverName() const override;

    // True when the file can be a SQLite database: empty (SQLite writes its first page there) or beginning with the
    // header every SQLite database begins with. False for a folder, a file that cannot be read, and other content.
    static bool IsDatabaseFile(const QString& fileName);

    QSqlDatabase Open(const TSqlConnectionParams& params, const QString& connectionName = QString()) const override;
    void CreateDatabase(const TSqlConnectionParams& params) const override;
    void DropDatabase(const TSqlConnectionParams& params) const override;
    bool DatabaseExists(const TSqlConnectionParams& params) const override;
    void PrepareDatabase(QSqlDatabase& db) const override;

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

private:
    // A connection that reads an existing file and never creates or changes one.
    QSqlDatabase OpenReadOnly(const QString& fileName) const;
};
