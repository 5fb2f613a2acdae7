#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An ini file held in memory: sections and keys are found ignoring case but keep their spelling and order as
// written; UpdateFile saves atomically. The base of the settings store over the database, of the machine
// configuration file and of every ini file that people or other programs read. Numbers are kept in the fixed
// number format ("." as decimal separator); a missing real is "NAN".
class TMemIniFile
{
public:
    explicit TMemIniFile(const QString& fileName = QString());
    virtual ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = default;
    TMemIniFile& operator=(const TMemIniFile&) = default;

    QString FileName() const;
    void SetFileName(const QString& fileName);

    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value);
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& ident, bool value);
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    virtual void WriteFloat(const QString& section, const QString& ident, double value);

    // Key names of a section, in their order.
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSections() const;
    // "key=value" lines of a section.
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    virtual void EraseSection(const QString& section);
    virtual void DeleteKey(const QString& section, const QString& ident);
    void Clear();

    // The whole content as ini lines, and back.
    QStringList GetStrings() const;
    void SetStrings(const QStringList& lines);

    // Saves to FileName (nothing when it is empty): written to a temporary file and renamed over the old one.
    // Throws EInOutError when the file cannot be written.
    virtual void UpdateFile();
    // Reads FileName again, dropping unsaved changes; a missing file gives an empty store.
    void Reload();

protected:
    struct TIniEntry
    {
        QString Key;
        QString Value;
    };

    struct TIniSection
    {
        QString Name;
        QList<TIniEntry> Entries;
    };

    const TIniSection* FindSection(const QString& section) const;
    TIniSection* FindSection(const QString& section);
    const TIniEntry* FindEntry(const QString& section, const QString& ident) const;

private:
    QString FFileName;
    QList<TIniSection> FSections;
};
