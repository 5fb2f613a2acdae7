#include "platform/sql/PostgresRowReader.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlDriver>

#include "platform/sql/PostgresHandles.h"
#include "platform/sql/SqlError.h"

namespace
{
    // The server's type numbers of the columns the reader takes.
    constexpr Oid Int8Type = 20;
    constexpr Oid Int2Type = 21;
    constexpr Oid Int4Type = 23;
    constexpr Oid TextType = 25;
    constexpr Oid NameType = 19;
    constexpr Oid Float4Type = 700;
    constexpr Oid Float8Type = 701;
    constexpr Oid CharType = 1042;
    constexpr Oid VarcharType = 1043;
    // The first number the server gives to a type it does not build in.
    constexpr Oid FirstNormalObjectId = 16384;

    std::optional<TPostgresRowReader::TColumnKind> KindOfType(Oid type)
    {
        switch (type) {
        case Int2Type:
        case Int4Type:
        case Int8Type:
            return TPostgresRowReader::ckInteger;
        case Float4Type:
        case Float8Type:
            return TPostgresRowReader::ckFloat;
        case TextType:
        case VarcharType:
        case CharType:
        case NameType:
            return TPostgresRowReader::ckText;
        default:
            // A type an extension or the database made (citext, a domain, an enumeration) has no type the driver
            // knows, which it reads as text; other built-in types it reads as their own values.
            return type >= FirstNormalObjectId ? std::optional(TPostgresRowReader::ckText) : std::nullopt;
        }
    }

    // What the Qt driver makes of a column of the type.
    QMetaType ValueTypeOf(Oid type)
    {
        switch (type) {
        case Int2Type:
        case Int4Type:
            return QMetaType::fromType<int>();
        case Int8Type:
            return QMetaType::fromType<qlonglong>();
        case Float4Type:
        case Float8Type:
            return QMetaType::fromType<double>();
        default:
            return QMetaType::fromType<QString>();
        }
    }

    // The statement with its "?" placeholders numbered as the server takes them ($1, $2, ...); a question mark inside
    // quotes is text.
    QByteArray NumberedPlaceholders(const QString& sql)
    {
        QString numbered;
        QChar quote;
        int next = 1;
        for (const QChar c : sql) {
            if (!quote.isNull()) {
                quote = c == quote ? QChar() : quote;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'?') {
                numbered += u'$' + QString::number(next++);
                continue;
            }
            numbered += c;
        }
        return numbered.toUtf8();
    }

    // The values as the server's text; none when one is of a kind the reader does not send.
    std::optional<std::vector<std::optional<QByteArray>>> ParameterTexts(const QVariantList& values)
    {
        std::vector<std::optional<QByteArray>> texts;
        for (const QVariant& value : values) {
            if (value.isNull()) {
                texts.emplace_back();
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::Bool:
                texts.emplace_back(value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                texts.emplace_back(value.toString().toUtf8());
                break;
            case QMetaType::Double:
                texts.emplace_back(QByteArray::number(value.toDouble(), 'g', 17));
                break;
            case QMetaType::QString:
                texts.emplace_back(value.toString().toUtf8());
                break;
            default:
                return std::nullopt;
            }
        }
        return texts;
    }

    // A connection made with the options of the driver's, in UTF-8 and with every digit of a floating-point value,
    // as the driver reads them; none when it cannot be made. It takes the name the driver's session goes by now (the
    // server reports it as it changes), so that other sessions see it as the same user's, not as another program.
    PGconn* ConnectBeside(PGconn* driver)
    {
        PQconninfoOption* options = PQconninfo(driver);
        if (options == nullptr) {
            return nullptr;
        }
        const char* const sessionName = PQparameterStatus(driver, "application_name");
        std::vector<const char*> keywords;
        std::vector<const char*> values;
        for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            if (sessionName != nullptr && std::strcmp(option->keyword, "application_name") == 0) {
                continue;
            }
            if (option->val != nullptr && option->val[0] != 0) {
                keywords.push_back(option->keyword);
                values.push_back(option->val);
            }
        }
        if (sessionName != nullptr) {
            keywords.push_back("application_name");
            values.push_back(sessionName);
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        PGconn* own = PQconnectdbParams(keywords.data(), values.data(), 0);
        PQconninfoFree(options);
        if (PQstatus(own) != CONNECTION_OK || PQsetClientEncoding(own, "UTF8") != 0) {
            PQfinish(own);
            return nullptr;
        }
        PGresult* set = PQexec(own, "SET extra_float_digits = 3");
        const bool digits = PQresultStatus(set) == PGRES_COMMAND_OK;
        PQclear(set);
        if (!digits) {
            PQfinish(own);
            return nullptr;
        }
        return own;
    }

    // Why the connection failed, in libpq's words where it has some.
    QString ConnectionFailure(PGconn* connection)
    {
        const QString message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return message.isEmpty() ? QStringLiteral("The connection to the database server ended before the last row.")
                                 : message;
    }

    // Reads the results that remain, so that the connection ends in a known state.
    void Drain(PGconn* connection)
    {
        while (PGresult* rest = PQgetResult(connection)) {
            PQclear(rest);
        }
    }
} // namespace

std::unique_ptr<TPostgresRowReader>
TPostgresRowReader::OpenBeside(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    PGconn* driver = PostgresDriverHandle(db.driver());
    if (driver == nullptr || PQtransactionStatus(driver) != PQTRANS_IDLE) {
        return nullptr;
    }
    const auto texts = ParameterTexts(values);
    if (!texts) {
        return nullptr;
    }
    PGconn* own = ConnectBeside(driver);
    if (own == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TPostgresRowReader> reader(new TPostgresRowReader(own, sql));
    std::vector<const char*> parameters;
    for (const std::optional<QByteArray>& text : *texts) {
        parameters.push_back(text ? text->constData() : nullptr);
    }
    const QByteArray statement = NumberedPlaceholders(sql);
    if (PQsendQueryParams(
            own, statement.constData(), int(parameters.size()), nullptr, parameters.data(), nullptr, nullptr, 0)
            == 0
        || PQsetSingleRowMode(own) == 0) {
        return nullptr;
    }
    // What the own connection cannot run (a temporary table of the driver's connection, say) runs on the driver's,
    // which reports what fails there.
    try {
        if (!reader->TakeResult() && reader->FRow == nullptr) {
            return reader; // no rows, and no columns to judge: nothing is read either way
        }
    } catch (const ESqlError&) {
        return nullptr;
    }
    const PGresult* first = reader->FRow;
    reader->FColumns = PQnfields(first);
    reader->FKinds = std::make_unique<TColumnKind[]>(std::size_t(reader->FColumns));
    reader->FValueTypes = std::make_unique<QMetaType[]>(std::size_t(reader->FColumns));
    for (int column = 0; column < reader->FColumns; ++column) {
        const std::optional<TColumnKind> kind = KindOfType(PQftype(first, column));
        if (!kind) {
            // A column of another type reads as the driver reads it, on its connection.
            return nullptr;
        }
        reader->FKinds[std::size_t(column)] = *kind;
        reader->FValueTypes[std::size_t(column)] = ValueTypeOf(PQftype(first, column));
    }
    return reader;
}

TPostgresRowReader::TPostgresRowReader(pg_conn* connection, QString sql)
    : FConnection(connection)
    , FSql(std::move(sql))
{}

TPostgresRowReader::~TPostgresRowReader()
{
    PQclear(FRow);
    // Finishing the connection ends a query still running on the server.
    PQfinish(FConnection);
}

bool TPostgresRowReader::TakeResult()
{
    PGresult* result = PQgetResult(FConnection);
    if (result == nullptr) {
        // The server reports the end of the rows with a result of its own, taken below: none at all means the
        // connection gave up first, which must not pass for the end.
        FDone = true;
        throw ESqlError(ConnectionFailure(FConnection), FSql);
    }
    switch (PQresultStatus(result)) {
    case PGRES_SINGLE_TUPLE:
        FRow = result;
        return true;
    case PGRES_TUPLES_OK:
        // The end of the rows, which still names the columns.
        FRow = result;
        Drain(FConnection);
        FDone = true;
        return false;
    default: {
        QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        if (message.isEmpty()) {
            message = ConnectionFailure(FConnection);
        }
        PQclear(result);
        Drain(FConnection);
        FDone = true;
        throw ESqlError(message, FSql);
    }
    }
}

bool TPostgresRowReader::Next()
{
    if (!FFirstTaken) {
        FFirstTaken = true;
        if (FRow != nullptr && PQresultStatus(FRow) == PGRES_SINGLE_TUPLE) {
            return true;
        }
    }
    PQclear(FRow);
    FRow = nullptr;
    if (FDone) {
        return false;
    }
    if (TakeResult()) {
        return true;
    }
    PQclear(FRow);
    FRow = nullptr;
    return false;
}

int TPostgresRowReader::ColumnCount() const
{
    return FColumns;
}

TPostgresRowReader::TColumnKind TPostgresRowReader::Kind(int column) const
{
    return FKinds[std::size_t(column)];
}

QMetaType TPostgresRowReader::ValueType(int column) const
{
    return FValueTypes[std::size_t(column)];
}

bool TPostgresRowReader::IsNull(int column) const
{
    return PQgetisnull(FRow, 0, column) != 0;
}

const char* TPostgresRowReader::Text(int column) const
{
    return PQgetvalue(FRow, 0, column);
}

int TPostgresRowReader::Length(int column) const
{
    return PQgetlength(FRow, 0, column);
}
