#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The audit log: who did what, written as rows of the audit table with the server's date and time, the
// user's log-on name and a free text. The entry texts reach the database as bound values.
//
// The object holds its connection by name and forgets it when the connection is removed: without one, Write
// and ViewLines do nothing, ArchiveCount and Archive raise EDatabaseError.
class TAudit
{
public:
    // SQL text with "?" placeholders and the values bound to them, in order.
    struct TStatement
    {
        QString Sql;
        QVariantList Values;
    };

    explicit TAudit(const QSqlDatabase& connection = QSqlDatabase());
    virtual ~TAudit();
    TAudit(const TAudit&) = delete;
    TAudit& operator=(const TAudit&) = delete;

    // The connection, or an invalid one when none is set or it has been removed.
    QSqlDatabase Connection() const;
    void SetConnection(const QSqlDatabase& connection);
    // The log-on name written with each entry.
    QString User() const;
    void SetUser(const QString& user);

    virtual QString GetCaption() const;
    virtual QString GetFieldList() const;
    // The statement that lists the entries to show, newest first.
    virtual TStatement GetViewSQL() const;
    // The VALUES list of one entry: the server's now, the user and the text (bound).
    virtual TStatement GetValues(const QString& text) const;

    // Adds an entry. Database errors raise EDatabaseError.
    void Write(const QString& text);
    // The entries of GetViewSQL, one line each (see FormatLine).
    QStringList ViewLines() const;
    // The number of entries older than the months.
    int ArchiveCount(int months) const;
    // Writes the entries older than the months to a text file (ANSI, oldest first) and only then deletes the
    // rows it wrote, in one transaction: a failure deletes nothing (the file keeps what was written). Returns the
    // number of entries archived. Raises EInOutError when the file cannot be written, EDatabaseError otherwise.
    int Archive(int months, const QString& fileName);
    void Reset();

    // One line of the log: date and time in the short formats of the system, a tab, the user, a tab, the text.
    static QString FormatLine(const QDateTime& when, const QString& user, const QString& comment);

protected:
    bool IsConnected() const;

private:
    QSqlDatabase RequireConnection() const;
    QString OlderThan(int months) const;

    QString FConnectionName;
    QString FUser;
};
