/*
 * Keeps an ini file in memory as lines, so that saving gives back comments, blank lines and
 * untouched entries as they were read. Loading decodes the bytes and splits them into a preamble
 * and sections; saving joins the lines again with the encoding and line break noted at loading.
 * Two levels of case-insensitive indexes, section name to position and key to line position, serve
 * the lookups and must be brought up to date whenever sections or lines move. Changes stay in
 * memory until UpdateFile is called.
 */
#include "foundation/MemIniFile.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/AnsiCodec.h"
#include "foundation/InOutError.h"
#include "foundation/NumberFormat.h"

namespace
{
    // Ini files come from people and other programs: UTF-16 or UTF-8 with a byte-order mark, UTF-8, or the ANSI
    // code page when the bytes are not valid UTF-8.
    QString DecodeIniBytes(const QByteArray& bytes, TIniEncoding& encoding)
    {
        // The mark is cut off the text and remembered through the encoding, so that saving can put
        // it back.
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            const bool little = bytes.startsWith("\xFF\xFE");
            encoding = little ? TIniEncoding::ieUtf16LE : TIniEncoding::ieUtf16BE;
            auto decoder = QStringDecoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            return decoder(bytes.mid(2));
        }
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            encoding = TIniEncoding::ieUtf8Bom;
            return QString::fromUtf8(bytes.mid(3));
        }
        // Stateless makes a character cut off at the end of the bytes count as an error; otherwise
        // the decoder would hold it back for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (utf8.hasError()) {
            encoding = TIniEncoding::ieAnsi;
            return AnsiToString(bytes);
        }
        encoding = TIniEncoding::ieUtf8;
        return text;
    }

    bool IsCommentOrBlank(const QString& line)
    {
        const QString trimmed = line.trimmed();
        return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
    }

    bool IsBlank(const QString& line)
    {
        return line.trimmed().isEmpty();
    }

    QString EntryText(const QString& key, const QString& value)
    {
        return key + QLatin1Char('=') + value;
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
    // Changes just the name: nothing is loaded or saved until the next Reload or UpdateFile.
    FFileName = fileName;
}

void TMemIniFile::Reload()
{
    // Unsaved changes are dropped even when the file then cannot be opened; the store is simply
    // empty in that case, without an error.
    Clear();
    if (FFileName.isEmpty()) {
        return;
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    QString text = DecodeIniBytes(file.readAll(), FEncoding);
    if (text.isEmpty()) {
        return;
    }
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    // The first line break decides for the whole file. SetStrings takes the "\r" off each line, so
    // a file with mixed breaks is saved with one kind.
    FLineBreak =
        firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
    FFinalLineBreak = text.endsWith(QLatin1Char('\n'));
    // Without this, "a=1\n" would split into "a=1" and an empty line, and saving would add one
    // more line break than was read.
    if (FFinalLineBreak) {
        text.chop(1);
    }
    SetStrings(text.split(QLatin1Char('\n')));
}

TIniEncoding TMemIniFile::Encoding() const
{
    return FEncoding;
}

void TMemIniFile::SetEncoding(TIniEncoding encoding)
{
    FEncoding = encoding;
}

const TMemIniFile::TIniSection* TMemIniFile::FindSection(const QString& section) const
{
    const auto found = FSectionIndex.constFind(TCaseInsensitiveName {section});
    return found == FSectionIndex.constEnd() ? nullptr : &FSections.at(found.value());
}

// The pointer leads into the section list, so it is good only until a section is added or removed.
TMemIniFile::TIniSection* TMemIniFile::FindSection(const QString& section)
{
    // Through the non-const index operator: a copy of the store shares its sections until one of them writes.
    const auto found = FSectionIndex.constFind(TCaseInsensitiveName {section});
    return found == FSectionIndex.constEnd() ? nullptr : &FSections[found.value()];
}

const TMemIniFile::TIniLine* TMemIniFile::FindEntry(const QString& section, const QString& ident) const
{
    if (const TIniSection* s = FindSection(section)) {
        const auto found = s->Entries.constFind(TCaseInsensitiveName {ident});
        if (found != s->Entries.constEnd()) {
            return &s->Lines.at(found.value());
        }
    }
    return nullptr;
}

// For changing an entry's value in place. Its key must stay, since the index holds it.
TMemIniFile::TIniLine* TMemIniFile::FindEntry(TIniSection& section, const QString& ident)
{
    const auto found = section.Entries.constFind(TCaseInsensitiveName {ident});
    return found == section.Entries.constEnd() ? nullptr : &section.Lines[found.value()];
}

// Rebuilds the key positions after lines were inserted or removed. Repeated lines of a key are not
// marked as entries, so the index keeps pointing at the first one.
void TMemIniFile::IndexEntries(TIniSection& section)
{
    section.Entries.clear();
    for (qsizetype i = 0; i < section.Lines.size(); ++i) {
        if (section.Lines.at(i).IsEntry) {
            section.Entries.insert(TCaseInsensitiveName {section.Lines.at(i).Key}, i);
        }
    }
}

// Needed after a section is removed, because those behind it move up by one.
void TMemIniFile::IndexSections()
{
    FSectionIndex.clear();
    for (qsizetype i = 0; i < FSections.size(); ++i) {
        FSectionIndex.insert(TCaseInsensitiveName {FSections.at(i).Name}, i);
    }
}

TMemIniFile::TIniSection& TMemIniFile::AddSection(const QString& section)
{
    // A new section is set apart from what precedes it by a blank line, as people write ini files.
    QList<TIniLine>& previous = FSections.isEmpty() ? FPreamble : FSections.last().Lines;
    const bool hasContent = !FPreamble.isEmpty() || !FSections.isEmpty();
    // The entry test comes before the blank test because an entry changed by WriteString has an
    // empty Text and would pass for a blank line. An empty line list still needs the blank line
    // when it belongs to a section, whose header stands right above.
    if (hasContent
        && (previous.isEmpty() ? !FSections.isEmpty() : (previous.last().IsEntry || !IsBlank(previous.last().Text)))) {
        previous.append(TIniLine {});
    }
    // Taken before the append, the size is the position the new section will get.
    FSectionIndex.insert(TCaseInsensitiveName {section}, FSections.size());
    FSections.append(TIniSection {section, QLatin1Char('[') + section + QLatin1Char(']'), {}, {}});
    return FSections.last();
}

qsizetype TMemIniFile::NewEntryPosition(const TIniSection& section)
{
    // After the last key; in a section without keys, after the comments that follow its header. Blank lines and
    // comments further down stay below: they usually introduce the next section.
    if (!section.Lines.isEmpty() && section.Lines.last().IsEntry) {
        return section.Lines.size();
    }
    for (qsizetype i = section.Lines.size() - 1; i >= 0; --i) {
        if (section.Lines.at(i).IsEntry) {
            return i + 1;
        }
    }
    qsizetype position = 0;
    // With the lines "; note", "" and "; next", the new key goes to position 1, right under the
    // first comment.
    while (position < section.Lines.size() && !IsBlank(section.Lines.at(position).Text)) {
        ++position;
    }
    return position;
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TIniLine* entry = FindEntry(section, ident);
    return entry != nullptr ? entry->Value : defaultValue;
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TIniSection* s = FindSection(section);
    if (s == nullptr) {
        s = &AddSection(section);
    }
    if (TIniLine* line = FindEntry(*s, ident)) {
        // Writing the value already there keeps the line as typed: " Size = 10" stays so for "10".
        // For "12" the cleared Text makes GetStrings build "Size=12", with the key as the file
        // spells it.
        if (line->Value != value) {
            line->Value = value;
            line->Text.clear();
        }
        return;
    }
    const qsizetype position = NewEntryPosition(*s);
    s->Lines.insert(position, TIniLine {QString(), ident, value, true});
    // At the end no other line has moved, so adding one index entry is enough.
    if (position + 1 == s->Lines.size()) {
        s->Entries.insert(TCaseInsensitiveName {ident}, position);
    } else {
        IndexEntries(*s); // the lines below moved down
    }
}

// Accepts decimal numbers and hexadecimal ones after "$" or "0x": "$1F" and "0x1F" both give 31. A
// missing key, an empty value, other text and a number beyond the int range give the default.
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
    // Any number but 0 counts as true. Words such as "yes" are not numbers and give the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TMemIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    // The counterpart of what WriteFloat stores for a value that is not a number.
    if (text.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        return std::nan("");
    }
    bool ok = false;
    const double value = FixedNumberFormat().toDouble(text, &ok);
    return ok ? value : defaultValue;
}

// Fifteen significant digits keep the text short, 0.1 + 0.2 being stored as "0.3"; a double that
// needs more digits does not come back exactly.
void TMemIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(
        section, ident, std::isnan(value) ? QStringLiteral("NAN") : FixedNumberFormat().toString(value, 'g', 15));
}

// The keys come in file order and as spelled there, each once; an unknown section gives an empty
// list.
QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TIniSection* s = FindSection(section)) {
        for (const TIniLine& line : s->Lines) {
            if (line.IsEntry) {
                keys.append(line.Key);
            }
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

// Walks the live lists without copying them, so the visitor must not change this store.
void TMemIniFile::ForEachKey(
    const std::function<void(const QString& section, const QString& key, const QString& value)>& visit) const
{
    for (const TIniSection& s : FSections) {
        for (const TIniLine& line : s.Lines) {
            if (line.IsEntry) {
                visit(s.Name, line.Key, line.Value);
            }
        }
    }
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const TIniSection* s = FindSection(section)) {
        for (const TIniLine& line : s->Lines) {
            if (line.IsEntry) {
                // Built anew from key and value, so the spacing around "=" in the file does not
                // show here.
                lines.append(EntryText(line.Key, line.Value));
            }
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
    for (qsizetype i = 0; i < FSections.size(); ++i) {
        if (FSections.at(i).Name.compare(section, Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The comments right above the next section's header describe that section and stay with it.
        QList<TIniLine> kept;
        // The last section has no header after it, so the comments at its end go with it.
        if (i + 1 < FSections.size()) {
            const QList<TIniLine>& lines = FSections.at(i).Lines;
            qsizetype first = lines.size();
            // With "a=1", "" and "; about B", the walk back stops at the blank line and keeps ";
            // about B".
            while (first > 0 && !lines.at(first - 1).IsEntry && !IsBlank(lines.at(first - 1).Text)) {
                --first;
            }
            // Copied before the removal, which ends the list that "lines" refers to.
            kept = lines.mid(first);
        }
        FSections.removeAt(i);
        (i == 0 ? FPreamble : FSections[i - 1].Lines).append(kept); // comments only: no entry moves
        IndexSections();
        // Names are unique without regard to case, so there is no second match to look for.
        return;
    }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    if (TIniSection* s = FindSection(section)) {
        // A repeated line of the key goes too, or it would be the key's value once the file is read again.
        const qsizetype removed = s->Lines.removeIf([&ident](const TIniLine& line) {
            // A repeated line is not an entry but still carries its key, while comments and blank
            // lines have an empty one. The first test lets an entry with an empty name, such as
            // "=5", be deleted without taking the comments along.
            return (line.IsEntry || !line.Key.isEmpty()) && line.Key.compare(ident, Qt::CaseInsensitive) == 0;
        });
        if (removed > 0) {
            IndexEntries(*s);
        }
    }
}

// The file name, encoding and line break stay, so new content is saved in the form the old file
// had.
void TMemIniFile::Clear()
{
    FPreamble.clear();
    FSections.clear();
    FSectionIndex.clear();
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList lines;
    for (const TIniLine& line : FPreamble) {
        // An entry with an empty Text was added or changed since loading and is put together here;
        // other lines go out as they were read.
        lines.append(line.IsEntry && line.Text.isEmpty() ? EntryText(line.Key, line.Value) : line.Text);
    }
    for (const TIniSection& s : FSections) {
        lines.append(s.Header);
        for (const TIniLine& line : s.Lines) {
            lines.append(line.IsEntry && line.Text.isEmpty() ? EntryText(line.Key, line.Value) : line.Text);
        }
    }
    return lines;
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    Clear();
    QList<TIniLine>* target = &FPreamble;
    TIniSection* current = nullptr;
    for (QString line : lines) {
        // Text split at "\n" leaves the "\r" of a Windows line break at the end of each line.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        // "[ Main ]" is found as "Main", while the header line itself is kept with its blanks.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            // A section written twice is one section: its later keys join the first.
            current = FindSection(name);
            if (current == nullptr) {
                FSectionIndex.insert(TCaseInsensitiveName {name}, FSections.size());
                FSections.append(TIniSection {name, line, {}, {}});
                current = &FSections.last();
            }
            // Set again at each header, because appending a section can move the others and leave
            // an older pointer dangling.
            target = &current->Lines;
            continue;
        }
        // Lines above the first header are kept as plain text even when they look like "a=1", so
        // no lookup finds them.
        if (current == nullptr || IsCommentOrBlank(line)) {
            target->append(TIniLine {line, {}, {}, false});
            continue;
        }
        // Only the first "=" divides: "url=a=b" has the key "url" and the value "a=b". A line
        // without "=" is a key with an empty value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        // A key that appears twice keeps its first value, as the ini readers people use do; the later line stays
        // in the file as it was.
        const bool exists = current->Entries.contains(TCaseInsensitiveName {key});
        // Done before the append, while the size of the list is still the position the line will
        // get.
        if (!exists) {
            current->Entries.insert(TCaseInsensitiveName {key}, current->Lines.size());
        }
        target->append(TIniLine {line, key, value, !exists});
    }
}

QByteArray TMemIniFile::EncodedText() const
{
    QString text = GetStrings().join(FLineBreak);
    // An empty store gives no bytes at all, not a lone line break.
    if (FFinalLineBreak && !(FPreamble.isEmpty() && FSections.isEmpty())) {
        text += FLineBreak;
    }
    switch (FEncoding) {
    case TIniEncoding::ieAnsi:
        // Text that does not pass the ANSI test is written as UTF-8 instead, which the next Reload
        // recognises from the bytes.
        if (IsAnsi(text)) {
            return StringToAnsi(text);
        }
        return text.toUtf8();
    case TIniEncoding::ieUtf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TIniEncoding::ieUtf16LE:
    case TIniEncoding::ieUtf16BE: {
        // The mark must be written, since loading recognises UTF-16 by nothing else.
        auto encoder =
            QStringEncoder(FEncoding == TIniEncoding::ieUtf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::WriteBom);
        return encoder(text);
    }
    case TIniEncoding::ieUtf8:
        break;
    }
    return text.toUtf8();
}

void TMemIniFile::UpdateFile()
{
    if (FFileName.isEmpty()) {
        return;
    }
    QSaveFile file(FFileName);
    // Where the folder allows no temporary file, the file itself is written directly.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a write cut short (a full disk, a size limit) shows in the count written: the save file
    // would otherwise replace the old file with the part that was written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw EInOutError(QStringLiteral("Cannot write to: %1. %2").arg(FFileName, file.errorString()));
    }
    const QByteArray bytes = EncodedText();
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        file.cancelWriting();
        // A failed write reports -1, which the message shows as 0 bytes.
        throw EInOutError(
            QStringLiteral("Cannot write to: %1. Only %2 of %3 bytes could be written.")
                .arg(FFileName, QString::number(std::max<qint64>(written, 0)), QString::number(bytes.size())));
    }
    // The new content takes the place of the old file here; before this it stands in a temporary
    // file, unless the direct fallback is in use.
    if (!file.commit()) {
        throw EInOutError(QStringLiteral("Cannot write to: %1. %2").arg(FFileName, file.errorString()));
    }
}
