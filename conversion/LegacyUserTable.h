#pragma once

#include <memory>

#include <QHash>
#include <QString>

class TLegacyPasswordTable;
class TtwTable;

// The users of a legacy folder (its admin table) as the log-on window reads them: a private in-memory table with
// the program's user columns in which every password is kept as a salted hash of the unscrambled legacy password,
// never in the clear. The hashes serve again when the users are copied into the database.
class TLegacyUserTable final
{
public:
    // Reads folder/admin.db. Raises EParadoxError when it cannot be read.
    TLegacyUserTable(const QString& folder, const TLegacyPasswordTable& passwords);
    ~TLegacyUserTable();
    TLegacyUserTable(const TLegacyUserTable&) = delete;
    TLegacyUserTable& operator=(const TLegacyUserTable&) = delete;

    // The table the log-on window works on (read-only for it).
    TtwTable& Table();
    // The stored form of a legacy user's password (found without regard to case); empty when the user has none.
    QString PasswordHash(const QString& userName) const;

private:
    void Fill(const QString& folder, const TLegacyPasswordTable& passwords);

    QString FConnectionName;
    std::unique_ptr<TtwTable> FTable;
    QHash<QString, QString> FHashes;
};
