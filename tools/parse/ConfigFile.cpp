/*
 * Reads an ini-like file into two views: a flat list of section.key=value entries, kept sorted
 * without regard to case, and the raw lines of each section in file order. Load fills both in one
 * pass; AddEntry extends only the flat list, which Value searches.
 */
#include "tools/parse/ConfigFile.h"

#include <algorithm>

#include "tools/parse/TextFile.h"

namespace
{
    bool LessIgnoringCase(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
} // namespace

// Makes the section map treat [Db] and [db] as one section.
bool TConfigFile::TCaseInsensitiveLess::operator()(const QString& a, const QString& b) const
{
    return LessIgnoringCase(a, b);
}

TConfigFile::TConfigFile(const QString& fileName)
{
    Load(fileName);
}

void TConfigFile::Load(const QString& fileName)
{
    FText.clear();

    struct TSortOnExit
    {
        TConfigFile* Owner;

        // Sorts on every way out of Load, an exception included, because AddEntry's binary search
        // needs a sorted list.
        ~TSortOnExit()
        {
            Owner->Sort();
        }
    } sortOnExit {this};

    FText = ReadTextFileLines(fileName);
    QString section;
    bool inSection = false;
    qsizetype i = 0;
    while (i < FText.size()) {
        const QString line = FText.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            // The index stays put, since the next line moves into the freed place.
            FText.removeAt(i);
        } else if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2);
            inSection = true;
            FText.removeAt(i);
        } else if (!inSection) {
            ++i;
        } else {
            // Under [db] the line "  name=x" is stored unchanged in the section, but becomes the
            // entry "db.name=x".
            GetSection(section).append(line);
            FText[i] = section + u'.' + trimmed;
            ++i;
        }
    }
}

const QStringList& TConfigFile::Text() const
{
    return FText;
}

void TConfigFile::AddEntry(const QString& entry)
{
    // The whole entry decides its place, value included: a=1 stands before a=2.
    FText.insert(std::upper_bound(FText.begin(), FText.end(), entry, LessIgnoringCase), entry);
}

std::optional<QString> TConfigFile::Value(const QString& name) const
{
    for (const QString& entry : FText) {
        const qsizetype at = entry.indexOf(u'=');
        // Entries without "=" are skipped, whereas "a=" yields an empty string and not nullopt.
        if (at >= 0 && QStringView(entry).left(at).compare(name, Qt::CaseInsensitive) == 0) {
            return entry.mid(at + 1);
        }
    }
    return std::nullopt;
}

const QStringList* TConfigFile::FindSection(const QString& name) const
{
    const auto found = FSections.find(name);
    return found == FSections.end() ? nullptr : &found->second;
}

QStringList& TConfigFile::GetSection(const QString& name)
{
    return FSections[name];
}

void TConfigFile::Sort()
{
    std::stable_sort(FText.begin(), FText.end(), LessIgnoringCase);
}
