#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/CaseInsensitiveName.h"

// The encodings an ini file is read in and written back in.
enum class TIniEncoding
{
    ieUtf8,    // UTF-8 without a byte-order mark (also a file of plain ASCII, and every new file)
    ieUtf8Bom, // UTF-8 with a byte-order mark
    ieUtf16LE, // UTF-16 with a little-endian byte-order mark
    ieUtf16BE, // UTF-16 with a big-endian byte-order mark
    ieAnsi     // the ANSI code page: bytes that are not valid UTF-8
};

// An ini file held in memory: sections and keys are found ignoring case but keep their spelling and order as
// written; UpdateFile saves atomically. The base of the settings store over the database, of the machine
// configuration file and of every ini file that people or other programs read. Numbers are kept in the fixed
// number format ("." as decimal separator); a missing real is "NAN".
//
// Files are shared with people and other programs, so everything that is not a key is kept: comment lines (";" or
// "#"), blank lines and lines before the first section stay in their place, a key whose value did not change keeps
// its line as written, and the file is written back in the encoding, line breaks and final line break it was read
// with. A file saved unchanged keeps every byte.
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
    // Every key with its value, section by section in their order, without building lists of names; the visitor
    // must not change this store.
    void ForEachKey(
        const std::function<void(const QString& section, const QString& key, const QString& value)>& visit) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    virtual void EraseSection(const QString& section);
    virtual void DeleteKey(const QString& section, const QString& ident);
    void Clear();

    // The whole content as ini lines, comments and blank lines included, and back.
    QStringList GetStrings() const;
    void SetStrings(const QStringList& lines);

    // The encoding the file was read in and is written in. A text the ANSI code page cannot hold is written as
    // UTF-8 rather than lose characters.
    TIniEncoding Encoding() const;
    void SetEncoding(TIniEncoding encoding);

    // Saves to FileName (nothing when it is empty): written to a temporary file that replaces the old one and takes
    // over its permissions; when the folder takes no temporary file but the file itself is writable, the file is
    // written in place. Throws EInOutError when the file cannot be written; the old file then stays as it was.
    virtual void UpdateFile();
    // Reads FileName again, dropping unsaved changes; a missing file gives an empty store.
    void Reload();

protected:
    // One line of the file: a key with its value, or a line kept as it is (comment, blank, a repeated key).
    struct TIniLine
    {
        QString Text; // the line as written; empty for a key written since, whose line is built from key and value
        QString Key;
        QString Value;
        bool IsEntry = false;
    };

    struct TIniSection
    {
        QString Name;
        QString Header; // the section's line as written
        QList<TIniLine> Lines;
        QHash<TCaseInsensitiveName, qsizetype> Entries; // key to its line in Lines
    };

    const TIniSection* FindSection(const QString& section) const;
    TIniSection* FindSection(const QString& section);
    const TIniLine* FindEntry(const QString& section, const QString& ident) const;

private:
    TIniSection& AddSection(const QString& section);
    TIniLine* FindEntry(TIniSection& section, const QString& ident);
    static void IndexEntries(TIniSection& section);
    void IndexSections();
    static qsizetype NewEntryPosition(const TIniSection& section);
    QByteArray EncodedText() const;

    QString FFileName;
    QList<TIniLine> FPreamble; // lines before the first section
    QList<TIniSection> FSections;
    // Beside the ordered lists, so that a store of many sections and keys finds each in one step.
    QHash<TCaseInsensitiveName, qsizetype> FSectionIndex; // section to its place in FSections
    TIniEncoding FEncoding = TIniEncoding::ieUtf8;
    QString FLineBreak = QStringLiteral("\r\n");
    bool FFinalLineBreak = true;
};
