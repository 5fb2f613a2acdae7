#pragma once

#include <QString>
#include <QStringList>

#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"

// A data-link file names a provider this program cannot use, lacks what its provider needs, or is not trusted.
class EUdlError : public ERefusal
{
public:
    using ERefusal::ERefusal;
};

// The database connection kept in a data-link file (".udl"): an ordered list of name=value pairs (names found
// without regard to case) with typed properties for the pairs that matter. The file is UTF-16 little-endian with a
// byte-order mark and CR LF line ends: "[oledb]", "; Everything after this line is an OLE DB initstring", and the
// pairs joined by ";". A value holding ";", a quote, "=" or blanks at either end is written in double quotes (inner
// double quotes doubled) and read back without them; a value in single quotes is read the same way. The Provider
// selects the database: "SQLite" (Data Source = the database file) or "PostgreSQL" (Data Source = host[:port] or a
// socket folder, Initial Catalog = the database, User ID = the log-in). No password is ever written to the file
// (no key named "Password", "Pwd" or ending in either): PostgreSQL takes it from ~/.pgpass or PGPASSFILE.
class TUdlFile final
{
public:
    // Provider=SQLite, Integrated Security=SSPI, Persist Security Info=False, in that order.
    TUdlFile();

    // A new file's content: DataSource := server and InitialCatalog := catalog (the product name when empty).
    // The local server ("." or empty) means SQLite with the database file "<catalog>.db" in the user's data folder;
    // any other server is a PostgreSQL host.
    static TUdlFile CreateBlank(const QString& server, const QString& catalog);

    // The value of the pair of that name (unquoted), empty when absent.
    QString Value(const QString& name) const;
    // Sets the pair's value; an empty value removes the pair, a new name is appended at the end.
    void SetValue(const QString& name, const QString& value);
    // The pairs as they are written ("name=value", the value quoted where it must be).
    QStringList Lines() const;

    QString ProviderName() const;
    void SetProviderName(const QString& value);
    QString IntegratedSecurity() const;
    void SetIntegratedSecurity(const QString& value);
    // Written "True" or "False"; reads true for "True" or "1" in any case.
    bool PersistSecurityInfo() const;
    void SetPersistSecurityInfo(bool value);
    QString DataSource() const;
    void SetDataSource(const QString& value);
    QString InitialCatalog() const;
    void SetInitialCatalog(const QString& value);
    QString UserId() const;
    void SetUserId(const QString& value);

    // The pairs, each followed by ";". Setting it replaces every pair by the parts between the ";" outside quotes
    // (empty parts give none).
    QString ConnectionString() const;
    void SetConnectionString(const QString& value);

    // Takes the first line that is not empty, does not begin with "[" or ";" and holds "=" as the connection
    // string; a file without one leaves the pairs as they were. Raises EInOutError when the file cannot be read.
    void LoadFromFile(const QString& fileName);
    // Writes the three-line file (nothing for an empty name) through a temporary file renamed over the old one,
    // leaving out every password key and any part without a value. Raises EInOutError when it cannot be written.
    void SaveToFile(const QString& fileName) const;

    // The connection the pairs describe. Raises EUdlError for another provider (naming the supported ones) or
    // a missing database.
    TSqlConnectionParams ConnectionParams() const;

private:
    struct TPair
    {
        QString Name;
        QString Value;
        bool HasValue = false;
    };

    qsizetype IndexOf(const QString& name) const;

    QList<TPair> FPairs;
};

// A file holding exactly that connection string.
void WriteUdlFile(const QString& fileName, const QString& connectionString);
// A file with CreateBlank's content.
void WriteBlankUdlFile(const QString& fileName, const QString& server, const QString& catalog);
// The product's data-link file in the common data folder ("All Versions"), its folder created; an existing file
// is left as it is. productName, when not empty, stands for the version block's product name.
QString GetUdlFileName(const QString& productName);
// The product's data-link file "<product>.udl". One in the common data folder ("All Versions"), which only an
// administrator puts there, is returned as it is; it raises EUdlError unless it and its folder belong to root or to
// the user and nobody else may write to them. Otherwise the user's own: searched in the roaming and local data
// folders ("All Versions") and beside the program, a file found elsewhere copied to the first writable one, whose
// name is returned, readable by its owner only. With createIfMissing, a missing file is created blank (the local
// server, the product as catalog), so that every user starts with an embedded database of their own; when it cannot
// be written (the user's own folders take no new files) EUdlError tells why.
QString FindUdlFile(const QString& productName, bool createIfMissing);
