#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One hive of the registry stand-in: an ini file whose sections are key paths ("Software\Tarnwick\OMR") and whose
// entries are the key's values. Key paths and value names compare without regard to case and keep their spelling.
// Values are kept exactly: a backslash, a line break or a tab is written as an escape ("\\", "\r", "\n", "\t"),
// so a value with line breaks or blanks at its ends comes back unchanged.
class TRegistryFile final
{
public:
    explicit TRegistryFile(const QString& fileName);

    QString FileName() const;

    // Reads the file; a missing file is an empty hive. Raises ERegistryError when the file cannot be read.
    void Load();
    // Writes the file atomically into its folder, which the caller has made with the mode its hive needs. Raises
    // ERegistryError when it cannot be written.
    void Save() const;

    // Whether the key, or a key below it, exists.
    bool HasKey(const QString& path) const;
    void AddKey(const QString& path);
    std::optional<QString> Value(const QString& path, const QString& name) const;
    // Sets a value, creating the key when missing.
    void SetValue(const QString& path, const QString& name, const QString& value);
    // False when there was no such value.
    bool RemoveValue(const QString& path, const QString& name);
    QStringList ValueNames(const QString& path) const;

    // The key path without leading, trailing or doubled backslashes. Raises ERegistryError for an empty path or
    // one that holds a line break.
    static QString NormalizePath(const QString& path);

private:
    struct TKey
    {
        QString Path;
        QList<QPair<QString, QString>> Values;
    };

    const TKey* FindKey(const QString& path) const;
    TKey* FindKey(const QString& path);

    QString FFileName;
    QList<TKey> FKeys;
};
