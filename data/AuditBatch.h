#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class TAudit;

// The audit entries of one save that writes many rows: written on the save's own connection, inside its
// transaction, through one prepared statement, so that the entries are stored with the rows or not at all and a
// save of thousands of rows costs one commit. The connection names the database the audit log is kept in (the
// program's main connection).
class TAuditBatch final
{
public:
    // audit: the writer whose user, examination and columns the entries take, which must stay bound so while the
    // batch lives; nullptr (auditing off) or a writer without a connection writes nothing.
    TAuditBatch(const TAudit* audit, const QSqlDatabase& connection);
    TAuditBatch(const TAuditBatch&) = delete;
    TAuditBatch& operator=(const TAuditBatch&) = delete;

    bool Active() const;
    // Adds an entry in the connection's open transaction. Database errors raise EDatabaseError.
    void Write(const QString& text);

private:
    const TAudit* FAudit = nullptr;
    QSqlDatabase FConnection;
    QSqlQuery FInsert;
    bool FPrepared = false;
};
