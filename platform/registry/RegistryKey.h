#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The two hives of the registry stand-in.
enum class TRegistryRoot
{
    rrLocalMachine, // the machine: "<company>/registry.ini" in the first folder of XDG_CONFIG_DIRS (/etc/xdg) that has
                    // it
    rrCurrentUser   // the user: "<company>/registry.ini" in XDG_CONFIG_HOME (~/.config)
};

// One key of the registry stand-in, opened by its path ("Software\Tarnwick\OMR"). Values are texts; an integer is
// kept as its decimal text. Every read sees the file as it is now; every write locks the file, re-reads it,
// changes the one value and replaces the file atomically, so several programs may share a hive.
class TRegistryKey final
{
public:
    // Whether the key, or a key below it, exists.
    static bool KeyExists(TRegistryRoot root, const QString& path);
    // The key; a missing key is created when create is set and gives nullopt otherwise.
    // Raises ERegistryError when the hive cannot be read or the key cannot be created.
    static std::optional<TRegistryKey> Open(TRegistryRoot root, const QString& path, bool create = false);
    // The file that holds the hive.
    static QString HiveFileName(TRegistryRoot root);

    TRegistryRoot Root() const;
    QString Path() const;

    bool ValueExists(const QString& name) const;
    std::optional<QString> ReadString(const QString& name) const;
    // Nullopt when the value is missing or is not a whole number.
    std::optional<int> ReadInteger(const QString& name) const;
    QStringList ValueNames() const;

    // Each raises ERegistryError when the hive cannot be written.
    void WriteString(const QString& name, const QString& value) const;
    void WriteInteger(const QString& name, int value) const;
    // False when there was no such value.
    bool DeleteValue(const QString& name) const;

private:
    TRegistryKey(TRegistryRoot root, const QString& path);

    TRegistryRoot FRoot;
    QString FPath;
};
