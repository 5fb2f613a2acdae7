#pragma once

#include <string_view>

// The destinations the reader knows by name: those whose groups it reads and those whose text is not part of the
// document.
namespace RtfDestinations
{
    // Groups that carry no text of the document (headers, notes, list numbers, field codes, ...): skipped.
    bool IsSkipped(std::string_view word);

    // Groups read for what they define or hold (fonts, colours, pictures, lists).
    bool IsRead(std::string_view word);
} // namespace RtfDestinations
