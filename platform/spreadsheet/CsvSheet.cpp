/*
 * Turns the bytes of a comma-separated file into rows of text cells. The bytes are decoded as a
 * whole first, then a single pass over the characters splits them, tracking whether it is inside
 * quotes, whether the current cell has begun, and the row, column and line reached. Broken quoting
 * raises ESpreadsheetError.
 */
#include <algorithm>
#include <optional>

#include <QStringDecoder>

#include "platform/spreadsheet/SheetParts.h"

namespace
{
    QString DecodeCsv(const QByteArray& bytes, const TSpreadsheetReader::TLegacyDecoder& legacyDecoder)
    {
        // A byte-order mark is the file's mark, never part of the first cell: it names the encoding (UTF-8, UTF-16
        // or UTF-32) and goes, as often as a tool that added its own before another's wrote it.
        if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
            QStringDecoder decoder(*marked);
            QString text = decoder(bytes);
            const auto content =
                std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c != QChar::ByteOrderMark; });
            text.remove(0, content - text.cbegin());
            return text;
        }
        // Stateless makes a sequence cut off at the end of the bytes count as an error too, so
        // such a file goes on to the legacy decoder or Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError()) {
            return text;
        }
        return legacyDecoder ? legacyDecoder(bytes) : QString::fromLatin1(bytes);
    }
} // namespace

TSheetRows ReadCsvSheet(const QByteArray& bytes, const TSpreadsheetReader::TLegacyDecoder& legacyDecoder)
{
    const QString text = DecodeCsv(bytes, legacyDecoder);
    TSheetRows rows;
    int row = 0;
    int column = 0;
    QString cell;
    bool quoted = false;
    bool hasCell = false;
    int line = 1;
    // An empty cell is not stored but still advances the column: a,,b sets columns 0 and 2 and
    // leaves an invalid value between them.
    const auto endCell = [&] {
        if (!cell.isEmpty()) {
            SetSheetCell(rows, row, column, cell);
        }
        cell.clear();
        hasCell = false;
        ++column;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                    continue;
                }
                quoted = false;
                // A closing quote ends the cell's text: only the separator or the line's end may follow.
                const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar(u'\n');
                if (next != u',' && next != u'\n' && next != u'\r') {
                    throw ESpreadsheetError(QStringLiteral("Line %1: text follows a closing quote.").arg(line));
                }
                continue;
            }
            if (ch == u'\n') {
                ++line;
            }
            cell += ch;
            continue;
        }
        // A quote opens a quoted cell only as its first character; further on it is plain text, so
        // 5" keeps its quote.
        if (ch == u'"' && !hasCell) {
            quoted = true;
            hasCell = true;
        } else if (ch == u',') {
            endCell();
        } else if (ch == u'\r' || ch == u'\n') {
            // CR LF is taken as one line end; otherwise the LF would add an empty row.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            endCell();
            ++row;
            ++line;
            column = 0;
        } else {
            cell += ch;
            hasCell = true;
        }
    }
    if (quoted) {
        throw ESpreadsheetError(QStringLiteral("Line %1: a quoted cell is not closed.").arg(line));
    }
    // A last line without a line end still has its cell pending here.
    if (hasCell || !cell.isEmpty()) {
        endCell();
    }
    return rows;
}
