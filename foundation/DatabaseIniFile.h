#pragma once

#include <functional>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "foundation/MemIniFile.h"

// One root of the settings table (userconfig) as an in-memory ini file. The root's rows are loaded into memory,
// reads are answered from memory (optionally falling back to a template store), and UpdateFile writes back only
// the keys that changed since loading, one statement per key in one transaction, so that several programs sharing
// the database overwrite only what each has changed. Roots, sections and keys compare without regard to case.
//
// The store holds its connection by name: when the connection is removed, the store keeps working in memory and
// stops reading and writing the table. Database failures raise EDatabaseError; statements already run stay done.
class TDatabaseIniFile : public TMemIniFile
{
public:
    TDatabaseIniFile(const QSqlDatabase& connection, const QString& tableName = QStringLiteral("userconfig"));
    ~TDatabaseIniFile() override;
    TDatabaseIniFile(const TDatabaseIniFile&) = delete;
    TDatabaseIniFile& operator=(const TDatabaseIniFile&) = delete;

    // The connection, or an invalid one when it has been removed.
    QSqlDatabase Connection() const;
    void SetConnection(const QSqlDatabase& connection);
    QString TableName() const;

    QString Root() const;
    // ChangeRoot(root, false).
    void SetRoot(const QString& root);
    // Loads root when refresh is set or root differs from Root (exactly); returns whether it loaded.
    bool ChangeRoot(const QString& root, bool refresh);
    // Loads the current root again, dropping unsaved changes.
    void Refresh();
    // The last root that was loaded with at least one row.
    QString LoadedKey() const;
    // Whether the table holds rows of the current root; false without a connection.
    bool RootPresent() const;

    // When not empty, only sections matching it as an SQL LIKE pattern are loaded.
    QString SectionFilter() const;
    void SetSectionFilter(const QString& filter);

    // Where reads fall back to (not owned; nullptr for none).
    TDatabaseIniFile* Template() const;
    void SetTemplate(TDatabaseIniFile* templateIni);
    // Every read goes to the template, even for keys held here.
    bool ForceTemplate() const;
    void SetForceTemplate(bool force);
    // UpdateFile does not thin this store against the template.
    bool TemplateReadOnly() const;
    void SetTemplateReadOnly(bool readOnly);
    // Every write also goes to the template.
    bool UpdateTemplate() const;
    void SetUpdateTemplate(bool update);
    // Set whenever a read was answered by the template; never cleared here.
    bool LoadedFromTemplate() const;

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    // The text in the fixed number format; an empty text, "NAN" (any case) or one that does not convert gives
    // defaultValue (pass NaN to keep a missing value missing).
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const override;
    double ReadFloatNaN(const QString& section, const QString& ident, double defaultValue) const;
    // The value with up to 15 significant digits in the fixed number format; NaN is written "NAN".
    void WriteFloatNaN(const QString& section, const QString& ident, double value);

    // Whether a template is set and either this store lacks the key or ForceTemplate is set.
    bool IsTemplate(const QString& section, const QString& ident) const;
    // Whether the template holds the key with the value this store reads for it (exactly).
    bool EqualTemplate(const QString& section, const QString& ident) const;

    // Reads keys ident1 .. ident<maxLines> into lines: cleared when the first present key is found, a missing key
    // between present ones gives an empty line. Returns the highest number present, 0 when none (lines untouched).
    int ReadLines(const QString& section, const QString& ident, QStringList& lines, int maxLines) const;
    // Writes line n to key ident<n> for n = 1 .. maxLines; deletes the keys beyond the list's lines.
    void WriteLines(const QString& section, const QString& ident, const QStringList& lines, int maxLines);

    // Calls process(section, key, value) for every key of ini, section by section in order.
    using TKeyProcessor = std::function<void(const QString& section, const QString& key, const QString& value)>;
    static void ProcessKeys(const TMemIniFile& ini, const TKeyProcessor& process);
    // Writes every key of source into this store (the copy of one root's settings into another).
    void CopyKeysFrom(const TMemIniFile& source);

    // Stores the differences since loading (see the class comment) in one transaction (a savepoint inside the
    // caller's TSqlTransaction). When it fails nothing is stored and the next UpdateFile tries every change again.
    // Without a connection it only thins the store against the template.
    void UpdateFile() override;

private:
    bool IsConnected() const;
    void Load();
    void StoreChanges(QSqlDatabase& db);

    QString FConnectionName;
    QString FTableName;
    QString FRootKey;
    QString FLoadedKey;
    QString FSectionFilter;
    TMemIniFile FOriginal;
    TDatabaseIniFile* FTemplate = nullptr;
    bool FForceTemplate = false;
    bool FTemplateReadOnly = false;
    bool FUpdateTemplate = false;
    mutable bool FLoadedFromTemplate = false;
};
