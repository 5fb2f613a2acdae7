#include "foundation/MemIniFile.h"

#include <cmath>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "foundation/AnsiCodec.h"
#include "foundation/InOutError.h"
#include "foundation/NumberFormat.h"

namespace
{
    // Ini files come from people and other programs: UTF-16 or UTF-8 with a byte-order mark, UTF-8, or the ANSI
    // code page when the bytes are not valid UTF-8.
    QString DecodeIniBytes(const QByteArray& bytes)
    {
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            auto decoder =
                QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            return decoder(bytes.mid(2));
        }
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            return QString::fromUtf8(bytes.mid(3));
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        return utf8.hasError() ? AnsiToString(bytes) : text;
    }
} // namespace

TMemIniFile::TMemIniFile(const QString& fileName)
    : FFileName(fileName)
{
    Reload();
}

TMemIniFile::~TMemIniFile() = default;

QString TMemIniFile::FileName() const
{
    return FFileName;
}

void TMemIniFile::SetFileName(const QString& fileName)
{
    FFileName = fileName;
}

void TMemIniFile::Reload()
{
    FSections.clear();
    if (FFileName.isEmpty()) {
        return;
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    SetStrings(DecodeIniBytes(file.readAll()).split(QLatin1Char('\n')));
}

const TMemIniFile::TIniSection* TMemIniFile::FindSection(const QString& section) const
{
    for (const TIniSection& s : FSections) {
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

TMemIniFile::TIniSection* TMemIniFile::FindSection(const QString& section)
{
    return const_cast<TIniSection*>(std::as_const(*this).FindSection(section));
}

const TMemIniFile::TIniEntry* TMemIniFile::FindEntry(const QString& section, const QString& ident) const
{
    if (const TIniSection* s = FindSection(section)) {
        for (const TIniEntry& e : s->Entries) {
            if (e.Key.compare(ident, Qt::CaseInsensitive) == 0) {
                return &e;
            }
        }
    }
    return nullptr;
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TIniEntry* entry = FindEntry(section, ident);
    return entry != nullptr ? entry->Value : defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TIniSection* s = FindSection(section);
    if (s == nullptr) {
        FSections.append(TIniSection {section, {}});
        s = &FSections.last();
    }
    for (TIniEntry& e : s->Entries) {
        if (e.Key.compare(ident, Qt::CaseInsensitive) == 0) {
            e.Value = value;
            return;
        }
    }
    s->Entries.append(TIniEntry {ident, value});
}

int TMemIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1Char('$'))) {
        value = text.mid(1).toInt(&ok, 16);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        value = text.mid(2).toInt(&ok, 16);
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? value : defaultValue;
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    if (text.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        return std::nan("");
    }
    bool ok = false;
    const double value = FixedNumberFormat().toDouble(text, &ok);
    return ok ? value : defaultValue;
}

void TMemIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(
        section, ident, std::isnan(value) ? QStringLiteral("NAN") : FixedNumberFormat().toString(value, 'g', 15));
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TIniSection* s = FindSection(section)) {
        for (const TIniEntry& e : s->Entries) {
            keys.append(e.Key);
        }
    }
    return keys;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const TIniSection& s : FSections) {
        names.append(s.Name);
    }
    return names;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const TIniSection* s = FindSection(section)) {
        for (const TIniEntry& e : s->Entries) {
            lines.append(e.Key + QLatin1Char('=') + e.Value);
        }
    }
    return lines;
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const
{
    return FindEntry(section, ident) != nullptr;
}

void TMemIniFile::EraseSection(const QString& section)
{
    FSections.removeIf([&section](const TIniSection& s) { return s.Name.compare(section, Qt::CaseInsensitive) == 0; });
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    if (TIniSection* s = FindSection(section)) {
        s->Entries.removeIf([&ident](const TIniEntry& e) { return e.Key.compare(ident, Qt::CaseInsensitive) == 0; });
    }
}

void TMemIniFile::Clear()
{
    FSections.clear();
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList lines;
    for (const TIniSection& s : FSections) {
        lines.append(QLatin1Char('[') + s.Name + QLatin1Char(']'));
        for (const TIniEntry& e : s.Entries) {
            lines.append(e.Key + QLatin1Char('=') + e.Value);
        }
        lines.append(QString());
    }
    return lines;
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    FSections.clear();
    TIniSection* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            current = FindSection(name);
            if (current == nullptr) {
                FSections.append(TIniSection {name, {}});
                current = &FSections.last();
            }
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        // A key that appears twice keeps its first value, as the ini readers people use do.
        bool exists = false;
        for (const TIniEntry& e : current->Entries) {
            exists = exists || e.Key.compare(key, Qt::CaseInsensitive) == 0;
        }
        if (!exists) {
            current->Entries.append(TIniEntry {key, value});
        }
    }
}

void TMemIniFile::UpdateFile()
{
    if (FFileName.isEmpty()) {
        return;
    }
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EInOutError(QStringLiteral("Cannot write to: %1. %2").arg(FFileName, file.errorString()));
    }
    file.write(GetStrings().join(QStringLiteral("\r\n")).toUtf8());
    if (!file.commit()) {
        throw EInOutError(QStringLiteral("Cannot write to: %1. %2").arg(FFileName, file.errorString()));
    }
}
