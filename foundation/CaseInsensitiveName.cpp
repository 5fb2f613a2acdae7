/*
 * Compares and hashes names without regard to case, keeping both in agreement so that hash lookups
 * work.
 */
#include "foundation/CaseInsensitiveName.h"

bool operator==(const TCaseInsensitiveName& a, const TCaseInsensitiveName& b) noexcept
{
    return a.Name.size() == b.Name.size() && a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
}

size_t qHash(const TCaseInsensitiveName& key, size_t seed) noexcept
{
    // Folds each code point as the case-insensitive comparison does, so that equal keys hash alike.
    size_t hash = seed;
    const QString& name = key.Name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name.at(i).unicode();
        // Joins a surrogate pair before folding, because the halves have no case of their own.
        if (QChar::isHighSurrogate(code) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        hash ^= QChar::toCaseFolded(code) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}
