#include "platform/rtf/RtfTableSize.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QByteArray>

#include "platform/rtf/RtfDestinations.h"

namespace
{
    bool IsTableSizeLetter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool IsTableSizeDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Control words that put text into the current paragraph, or end it, as the reader reads them.
    bool PutsText(std::string_view word)
    {
        static constexpr std::array<std::string_view, 16> words {"par",
                                                                 "sect",
                                                                 "line",
                                                                 "tab",
                                                                 "u",
                                                                 "emdash",
                                                                 "endash",
                                                                 "bullet",
                                                                 "lquote",
                                                                 "rquote",
                                                                 "ldblquote",
                                                                 "rdblquote",
                                                                 "emspace",
                                                                 "enspace",
                                                                 "cell",
                                                                 "nestcell"};
        return std::ranges::find(words, word) != words.end();
    }

    // The position after the group that opens at `pos`.
    qsizetype AfterGroup(const char* d, qsizetype n, qsizetype pos)
    {
        int depth = 0;
        while (pos < n) {
            const char c = d[pos++];
            if (c == '\\') {
                ++pos;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                break;
            }
        }
        return pos;
    }

    // The group that opens at `pos` holds no text of the document: a starred destination other than a picture, or
    // one the reader skips.
    bool IsSkippedGroup(const char* d, qsizetype n, qsizetype pos)
    {
        qsizetype j = pos + 1;
        const bool starred = j + 1 < n && d[j] == '\\' && d[j + 1] == '*';
        if (starred) {
            j += 2;
        }
        if (j >= n || d[j] != '\\') {
            return false;
        }
        const qsizetype start = ++j;
        while (j < n && IsTableSizeLetter(d[j]) && j - start < 32) {
            ++j;
        }
        const std::string_view word(d + start, static_cast<size_t>(j - start));
        return starred ? word != "shppict" : RtfDestinations::IsSkipped(word);
    }
} // namespace

TRtfTableSize TRtfTableSize::Ahead(const QByteArray& data, qsizetype from, QList<bool> groupsInTable)
{
    TRtfTableSize size;
    if (groupsInTable.isEmpty()) {
        groupsInTable.append(true);
    }
    const char* d = data.constData();
    const qsizetype n = data.size();
    bool rowEnded = false;
    int cellsDefined = 0;
    // The edges of the definition in force; a row that repeats the edges of the row before adds nothing new.
    QList<int> rowEdges;
    QList<int> edgesAdded;
    // Text in a table after the end of a row opens the next row; text outside a table ends it. A cell mark is in
    // the table wherever it stands.
    const auto text = [&](bool cellMark) {
        if (!cellMark && !groupsInTable.last()) {
            return false;
        }
        if (rowEnded) {
            ++size.Rows;
            size.Columns = std::max(size.Columns, cellsDefined);
            // Sizes first: Qt 6.4 compares two empty lists with a null pointer to memcmp.
            if (rowEdges.size() != edgesAdded.size() || (!rowEdges.isEmpty() && rowEdges != edgesAdded)) {
                size.Grid.Add(rowEdges);
                edgesAdded = rowEdges;
            }
            rowEnded = false;
        }
        return true;
    };
    qsizetype pos = from;
    while (pos < n) {
        const char c = d[pos];
        if (c == '{') {
            if (IsSkippedGroup(d, n, pos)) {
                pos = AfterGroup(d, n, pos);
            } else {
                groupsInTable.append(groupsInTable.last());
                ++pos;
            }
            continue;
        }
        if (c == '}') {
            // The group of the document itself closes: the document ends.
            if (groupsInTable.size() <= 2) {
                break;
            }
            groupsInTable.removeLast();
            ++pos;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        if (c != '\\') {
            if (!text(false)) {
                break;
            }
            while (pos < n && d[pos] != '\\' && d[pos] != '{' && d[pos] != '}') {
                ++pos;
            }
            continue;
        }
        if (pos + 1 >= n) {
            break;
        }
        const char symbol = d[pos + 1];
        if (!IsTableSizeLetter(symbol)) {
            pos += symbol == '\'' ? 4 : 2;
            const bool putsText = symbol == '\'' || symbol == '\\' || symbol == '{' || symbol == '}' || symbol == '~'
                                  || symbol == '_' || symbol == '\r' || symbol == '\n';
            if (putsText && !text(false)) {
                break;
            }
            continue;
        }
        qsizetype j = pos + 1;
        while (j < n && IsTableSizeLetter(d[j]) && j - pos <= 32) {
            ++j;
        }
        const std::string_view word(d + pos + 1, static_cast<size_t>(j - pos - 1));
        const bool negative = j + 1 < n && d[j] == '-' && IsTableSizeDigit(d[j + 1]);
        if (negative) {
            ++j;
        }
        // Bounded as the reader bounds it, so that the edges counted here are the edges it reads.
        qint64 param = 0;
        while (j < n && IsTableSizeDigit(d[j])) {
            if (param < 100000000) {
                param = param * 10 + (d[j] - '0');
            }
            ++j;
        }
        if (j < n && d[j] == ' ') {
            ++j;
        }
        pos = j;
        if (word == "bin") {
            pos += negative ? 0 : std::min<qint64>(param, n - pos);
        } else if (word == "pard") {
            groupsInTable.last() = false;
        } else if (word == "intbl") {
            groupsInTable.last() = true;
        } else if (word == "trowd") {
            cellsDefined = 0;
            rowEdges.clear();
        } else if (word == "cellx") {
            ++cellsDefined;
            rowEdges.append(static_cast<int>(negative ? -param : param));
        } else if (word == "row" || word == "nestrow") {
            rowEnded = true;
        } else if (PutsText(word) && !text(word == "cell" || word == "nestcell")) {
            break;
        }
    }
    return size;
}
