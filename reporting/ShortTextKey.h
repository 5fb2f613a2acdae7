#pragma once

#include <cstddef>
#include <cstdint>

#include <QString>

// The key of a text longer than a short text key holds.
inline constexpr std::uint64_t LongTextKey = ~std::uint64_t(0);

// A text of up to three characters packed into a word (its length, then its characters), so that texts of a letter
// or a few are compared as words rather than as characters held apart in each text; 0 for the empty text,
// LongTextKey for a longer one.
inline std::uint64_t ShortTextKey(const QString& text)
{
    const auto length = static_cast<std::size_t>(text.size());
    if (length > 3) {
        return LongTextKey;
    }
    std::uint64_t key = length;
    for (std::size_t i = 0; i < length; ++i) {
        key |= std::uint64_t(text[static_cast<qsizetype>(i)].unicode()) << (16 * (i + 1));
    }
    return key;
}
