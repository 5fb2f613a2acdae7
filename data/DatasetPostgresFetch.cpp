#include "data/DatasetPostgresFetch.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <libpq-fe.h>

#include <QByteArray>
#include <QSqlQuery>
#include <QString>

#include "platform/sql/PostgresHandles.h"
#include "platform/sql/SqlExec.h"
#include "data/DatasetRows.h"

namespace
{
    // The server's types that the driver reads as the values below (pg_type.h).
    constexpr Oid NameType = 19;
    constexpr Oid Int8Type = 20;
    constexpr Oid Int2Type = 21;
    constexpr Oid Int4Type = 23;
    constexpr Oid TextType = 25;
    constexpr Oid Float4Type = 700;
    constexpr Oid Float8Type = 701;
    constexpr Oid CharType = 1042;
    constexpr Oid VarcharType = 1043;
    // Types an extension or the database made (citext, a domain, an enumeration) start here.
    constexpr Oid FirstNormalObjectId = 16384;

    enum TPostgresValue
    {
        pvInt,
        pvLongLong,
        pvDouble,
        pvText
    };

    std::optional<TPostgresValue> ValueOfType(Oid type)
    {
        switch (type) {
        case Int2Type:
        case Int4Type:
            return pvInt;
        case Int8Type:
            return pvLongLong;
        case Float4Type:
        case Float8Type:
            return pvDouble;
        case TextType:
        case VarcharType:
        case CharType:
        case NameType:
            return pvText;
        default:
            // The driver knows no type the database made, and reads it as text.
            return type >= FirstNormalObjectId ? std::optional(pvText) : std::nullopt;
        }
    }

    QMetaType::Type MetaTypeOf(TPostgresValue value)
    {
        switch (value) {
        case pvInt:
            return QMetaType::Int;
        case pvLongLong:
            return QMetaType::LongLong;
        case pvDouble:
            return QMetaType::Double;
        default:
            return QMetaType::QString;
        }
    }

    bool IsAscii(const char* bytes, std::size_t length)
    {
        unsigned char any = 0;
        for (std::size_t i = 0; i < length; ++i) {
            any |= static_cast<unsigned char>(bytes[i]);
        }
        return any < 0x80;
    }

    // The value of a row's column, its text converted as the driver converts it.
    void StorePostgresValue(const PGresult* result,
                            int column,
                            TPostgresValue kind,
                            TDatasetRows& rows,
                            std::uint64_t* cells,
                            int slot)
    {
        // A NULL has no bytes, and neither has an empty text, but every other value has some: only a value without
        // bytes is asked whether it is NULL, which spares a call into libpq for nearly every value of a long read.
        const std::size_t length = std::size_t(PQgetlength(result, 0, column));
        if (length == 0 && PQgetisnull(result, 0, column)) {
            rows.SetNull(cells, slot, MetaTypeOf(kind));
            return;
        }
        const char* text = PQgetvalue(result, 0, column);
        switch (kind) {
        case pvInt: {
            // The server writes an int2 or int4 as plain decimal digits, which from_chars reads as atoi does, at a
            // fraction of its cost; anything else is left to atoi, as the driver reads it.
            int number = 0;
            const auto [end, error] = std::from_chars(text, text + length, number);
            rows.SetInt(cells, slot, error == std::errc() && end == text + length ? number : std::atoi(text));
            break;
        }
        case pvLongLong: {
            // The driver reads a value without a sign as unsigned.
            const QByteArray digits = QByteArray::fromRawData(text, qsizetype(length));
            if (text[0] == '-') {
                rows.SetLongLong(cells, slot, digits.toLongLong());
            } else {
                rows.SetULongLong(cells, slot, digits.toULongLong());
            }
            break;
        }
        case pvDouble: {
            // A finite number is read by from_chars, correctly rounded as the driver's own reading is, so to the same
            // bits; whatever it does not read whole goes the driver's way.
            double number = 0;
            const auto [end, error] = std::from_chars(text, text + length, number);
            bool ok = error == std::errc() && end == text + length && std::isfinite(number);
            if (!ok) {
                number = QByteArray::fromRawData(text, qsizetype(length)).toDouble(&ok);
            }
            if (!ok) {
                if (qstricmp(text, "NaN") == 0) {
                    number = std::numeric_limits<double>::quiet_NaN();
                } else if (qstricmp(text, "Infinity") == 0) {
                    number = std::numeric_limits<double>::infinity();
                } else if (qstricmp(text, "-Infinity") == 0) {
                    number = -std::numeric_limits<double>::infinity();
                } else {
                    rows.SetInvalid(cells, slot);
                    break;
                }
            }
            rows.SetDouble(cells, slot, number);
            break;
        }
        case pvText:
            if (length > 0 && IsAscii(text, length)) {
                rows.SetAsciiText(cells, slot, text, length);
            } else {
                rows.SetText(cells, slot, QString::fromUtf8(text, qsizetype(length)));
            }
            break;
        }
    }
} // namespace

bool FetchPostgresRows(QSqlQuery& query, TDatasetRows& rows, const std::vector<int>& columns, quint64& nextSerial)
{
    if (!query.isActive() || !query.isSelect() || !query.isForwardOnly() || query.at() != QSql::BeforeFirstRow
        || int(columns.size()) != rows.Width()) {
        return false;
    }
    const PGresult* first = PostgresQueryResult(query);
    const PGconn* connection = PostgresDriverHandle(query.driver());
    if (first == nullptr || connection == nullptr
        || std::strcmp(pg_encoding_to_char(PQclientEncoding(connection)), "UTF8") != 0) {
        return false;
    }
    const int resultColumns = PQnfields(first);
    std::vector<TPostgresValue> kinds(columns.size(), pvText);
    for (std::size_t slot = 0; slot < columns.size(); ++slot) {
        const int column = columns[slot];
        if (column < 0) {
            continue;
        }
        const std::optional<TPostgresValue> kind =
            column < resultColumns ? ValueOfType(PQftype(first, column)) : std::nullopt;
        if (!kind) {
            return false;
        }
        kinds[slot] = *kind;
    }
    const int width = int(columns.size());
    // Each step takes the next row's result from the server; the driver holds it until the step after.
    while (NextSqlRow(query)) {
        const PGresult* result = PostgresQueryResult(query);
        std::uint64_t* cells = rows.StartRow();
        for (int slot = 0; slot < width; ++slot) {
            const int column = columns[std::size_t(slot)];
            if (column < 0) {
                rows.SetInvalid(cells, slot);
            } else {
                StorePostgresValue(result, column, kinds[std::size_t(slot)], rows, cells, slot);
            }
        }
        rows.EndRow(cells, nextSerial++);
    }
    return true;
}
