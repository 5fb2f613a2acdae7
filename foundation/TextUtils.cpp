/*
 * Cuts a string in place at an embedded NUL, and folds UTF-16 units into a non-negative hash,
 * multiplying before the XOR for each unit.
 */
#include "foundation/TextUtils.h"

#include <cstdint>

void TruncateAtNull(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        text.truncate(nul);
    }
}

int HashString(QStringView text)
{
    constexpr std::uint32_t OffsetBasis = 0x811C9DC5u;
    constexpr std::uint32_t Prime = 16777619u;
    std::uint32_t hash = OffsetBasis;
    for (const QChar unit : text) {
        hash *= Prime;
        hash ^= unit.unicode();
    }
    return static_cast<int>(hash & 0x7FFFFFFFu);
}
