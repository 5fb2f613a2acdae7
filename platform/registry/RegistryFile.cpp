/*
 * Keeps a hive in memory as a list of keys, each with its list of name and value pairs, both in
 * file order. Load replaces that list from the text and Save writes all of it back; changes in
 * between stay in memory. Lookups by path go through FindKey, which normalizes the path and
 * searches in order. Escape and Unescape are the two halves of the line format and must change
 * together. Comment lines are not kept, so a Load followed by a Save drops them.
 */
#include "platform/registry/RegistryFile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/registry/RegistryError.h"

namespace
{
    // Escapes what the line format cannot hold as it is. Names also escape "=" and a leading "[" or ";".
    QString Escape(const QString& text, bool isName)
    {
        QString result;
        result.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Escaping the backslash itself keeps a literal backslash followed by "n" apart from a
            // line break: it is written as "\\n" and read back as two characters.
            if (c == u'\\') {
                result += QStringLiteral("\\\\");
            } else if (c == u'\r') {
                result += QStringLiteral("\\r");
            } else if (c == u'\n') {
                result += QStringLiteral("\\n");
            } else if (c == u'\t') {
                result += QStringLiteral("\\t");
            } else if (isName && (c == u'=' || (i == 0 && (c == u'[' || c == u';')))) {
                // An unescaped "=" would end the name early in Load, and a leading "[" or ";"
                // could turn the entry into a section or a comment. The name "a=b" is written as
                // "a\=b".
                result += u'\\';
                result += c;
            } else {
                result += c;
            }
        }
        return result;
    }

    // Reads one escaped text up to (not including) an unescaped stop character; returns where it stopped.
    qsizetype Unescape(const QString& line, qsizetype from, QChar stop, QString& out)
    {
        qsizetype i = from;
        while (i < line.size() && line.at(i) != stop) {
            QChar c = line.at(i);
            // After a backslash, any character other than r, n or t stands for itself, which
            // brings back "\=" and "\\". A lone backslash at the end of the line is kept.
            if (c == u'\\' && i + 1 < line.size()) {
                c = line.at(++i);
                if (c == u'r') {
                    c = u'\r';
                } else if (c == u'n') {
                    c = u'\n';
                } else if (c == u't') {
                    c = u'\t';
                }
            }
            out += c;
            ++i;
        }
        return i;
    }

    bool SameText(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
} // namespace

TRegistryFile::TRegistryFile(const QString& fileName)
    : FFileName(fileName)
{}

QString TRegistryFile::FileName() const
{
    return FFileName;
}

void TRegistryFile::Load()
{
    FKeys.clear();
    QFile file(FFileName);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw ERegistryError(
            QStringLiteral("Cannot read the registry file \"%1\": %2").arg(FFileName, file.errorString()));
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    TKey* current = nullptr;
    for (QString line : lines) {
        // Accepts files with CRLF line ends. A carriage return that belongs to a value is not lost
        // here, because Save writes it as an escape.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A section that occurs twice is merged into one key. The pointer is looked up again
            // after AddKey because appending to FKeys may move the keys; it is valid until the
            // next key is added.
            AddKey(line.mid(1, line.size() - 2));
            current = FindKey(line.mid(1, line.size() - 2));
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        QString name;
        QString value;
        // Without an "=" the stop is the line's length, so the value stays empty and Save writes
        // the entry as "name=".
        const qsizetype at = Unescape(line, 0, u'=', name);
        // Only the first unescaped "=" separates: "a=b=c" gives the name "a" and the value "b=c".
        Unescape(line, at + 1, QChar(), value);
        current->Values.append({name, value});
    }
}

void TRegistryFile::Save() const
{
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ERegistryError(
            QStringLiteral("Cannot write the registry file \"%1\": %2").arg(FFileName, file.errorString()));
    }
    QString text;
    for (const TKey& key : FKeys) {
        text += u'[' + key.Path + QStringLiteral("]\n");
        for (const auto& [name, value] : key.Values) {
            text += Escape(name, true) + u'=' + Escape(value, false) + u'\n';
        }
        text += u'\n';
    }
    // The result needs no check here: QSaveFile remembers a write error and commit() then fails,
    // leaving the old file in place.
    file.write(text.toUtf8());
    if (!file.commit()) {
        throw ERegistryError(
            QStringLiteral("Cannot write the registry file \"%1\": %2").arg(FFileName, file.errorString()));
    }
}

bool TRegistryFile::HasKey(const QString& path) const
{
    const QString wanted = NormalizePath(path);
    for (const TKey& key : FKeys) {
        // The added backslash limits the match to whole path parts: "Software\Tarn" does not find
        // "Software\Tarnwick". A parent counts as existing through its subkeys even without a
        // section of its own.
        if (SameText(key.Path, wanted) || key.Path.startsWith(wanted + u'\\', Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

void TRegistryFile::AddKey(const QString& path)
{
    if (FindKey(path) == nullptr) {
        FKeys.append({NormalizePath(path), {}});
    }
}

std::optional<QString> TRegistryFile::Value(const QString& path, const QString& name) const
{
    if (const TKey* key = FindKey(path)) {
        for (const auto& [valueName, value] : key->Values) {
            if (SameText(valueName, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

void TRegistryFile::SetValue(const QString& path, const QString& name, const QString& value)
{
    // Creating the key first guarantees that FindKey does not return null below.
    AddKey(path);
    TKey* key = FindKey(path);
    for (auto& entry : key->Values) {
        if (SameText(entry.first, name)) {
            // Only the value is replaced; the name keeps the spelling it was first stored with.
            entry.second = value;
            return;
        }
    }
    key->Values.append({name, value});
}

bool TRegistryFile::RemoveValue(const QString& path, const QString& name)
{
    if (TKey* key = FindKey(path)) {
        for (qsizetype i = 0; i < key->Values.size(); ++i) {
            if (SameText(key->Values.at(i).first, name)) {
                key->Values.removeAt(i);
                return true;
            }
        }
    }
    return false;
}

QStringList TRegistryFile::ValueNames(const QString& path) const
{
    QStringList names;
    if (const TKey* key = FindKey(path)) {
        for (const auto& entry : key->Values) {
            names.append(entry.first);
        }
    }
    return names;
}

QString TRegistryFile::NormalizePath(const QString& path)
{
    // Save writes paths without escaping, so a line break would tear the section line apart.
    if (path.contains(u'\n') || path.contains(u'\r')) {
        throw ERegistryError(QStringLiteral("Invalid registry key \"%1\"").arg(path));
    }
    // For example, "\Software\\OMR\" becomes "Software\OMR".
    const QString normal = path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
    if (normal.isEmpty()) {
        throw ERegistryError(QStringLiteral("Invalid registry key \"%1\"").arg(path));
    }
    return normal;
}

const TRegistryFile::TKey* TRegistryFile::FindKey(const QString& path) const
{
    const QString wanted = NormalizePath(path);
    for (const TKey& key : FKeys) {
        if (SameText(key.Path, wanted)) {
            return &key;
        }
    }
    return nullptr;
}

TRegistryFile::TKey* TRegistryFile::FindKey(const QString& path)
{
    return const_cast<TKey*>(std::as_const(*this).FindKey(path));
}
