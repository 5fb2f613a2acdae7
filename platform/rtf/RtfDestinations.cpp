#include "platform/rtf/RtfDestinations.h"

#include <algorithm>
#include <array>

// Every control word of a text is looked up here: a few comparisons of known length, no hashing or copying.
bool RtfDestinations::IsSkipped(std::string_view word)
{
    static constexpr std::array<std::string_view, 25> words {
        "stylesheet", "info",     "header",     "headerl", "headerr",  "headerf",    "footer",  "footerl", "footerr",
        "footerf",    "footnote", "annotation", "pntext",  "listtext", "nonshppict", "fldinst", "filetbl", "revtbl",
        "do",         "xe",       "tc",         "private", "objdata",  "themedata",  "txe"};
    return std::ranges::find(words, word) != words.end();
}

bool RtfDestinations::IsRead(std::string_view word)
{
    static constexpr std::array<std::string_view, 9> words {
        "fonttbl", "colortbl", "pict", "pn", "listtable", "listoverridetable", "upr", "ud", "shppict"};
    return std::ranges::find(words, word) != words.end();
}
