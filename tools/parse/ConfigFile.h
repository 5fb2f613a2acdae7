#pragma once

#include <map>
#include <optional>

#include <QString>
#include <QStringList>

// A configuration source of the template parser: an ini-like file whose key lines become entries of the form
// section.key=value. Lines before the first section header stay as they are; blank lines disappear; nothing else
// is interpreted (a line without "=" is a name without value, a comment line is a key like any other).
class TConfigFile final
{
public:
    TConfigFile() = default;
    // Loads the file. Raises ETwError when it cannot be read.
    explicit TConfigFile(const QString& fileName);

    void Load(const QString& fileName);

    // The entries, sorted without regard to case.
    const QStringList& Text() const;
    // Adds an entry ("name=value") in its sorted place.
    void AddEntry(const QString& entry);
    // The value part of the first entry (in sorted order) whose name part equals the name, ignoring case.
    std::optional<QString> Value(const QString& name) const;

    // The raw key lines of the section as read, or nullptr.
    const QStringList* FindSection(const QString& name) const;
    // The section's list, created when missing.
    QStringList& GetSection(const QString& name);

private:
    struct TCaseInsensitiveLess
    {
        bool operator()(const QString& a, const QString& b) const;
    };

    void Sort();

    QStringList FText;
    std::map<QString, QStringList, TCaseInsensitiveLess> FSections;
};
