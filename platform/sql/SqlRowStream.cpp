#include "platform/sql/SqlRowStream.h"

#include <algorithm>
#include <cstdlib>

#include <sqlite3.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/base/Utf8Text.h"
#include "platform/sql/PostgresRowReader.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqliteDialect.h"
#include "platform/sql/SqliteHandles.h"

namespace
{
    // A read-only connection to the file of the driver's connection, or none where it would not read the same rows:
    // a database in memory or a temporary one has no file another connection could open, and a transaction open on
    // the driver's connection holds changes that are not in the file yet. Its waits for a writer's lock are as long
    // as the driver's.
    sqlite3* OpenBeside(sqlite3* native)
    {
        const char* fileName = sqlite3_db_filename(native, "main");
        if (sqlite3_threadsafe() == 0 || fileName == nullptr || fileName[0] == 0
            || sqlite3_get_autocommit(native) == 0) {
            return nullptr;
        }
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(fileName, &own, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // Where the file cannot be opened again, the driver's connection reads it as before.
            sqlite3_close(own);
            return nullptr;
        }
        sqlite3_busy_timeout(own, TSqliteDialect::BusyTimeoutMs);
        return own;
    }

    // Whether the byte is one of the characters: a plain loop over a few bytes, taken for every row read, where
    // Qt's general string search, or even a library call, costs more than the rest of the value's reading.
    bool IsOneOf(char byte, QLatin1StringView characters)
    {
        return std::find(characters.begin(), characters.end(), byte) != characters.end();
    }

    [[noreturn]] void RaiseStreamError(sqlite3* db, const QString& sql)
    {
        throw ESqlError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
    }

    void BindStreamValue(sqlite3* db, sqlite3_stmt* statement, int at, const QVariant& value, const QString& sql)
    {
        int result = SQLITE_OK;
        if (value.isNull()) {
            result = sqlite3_bind_null(statement, at);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool:
                result = sqlite3_bind_int64(statement, at, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                result = sqlite3_bind_double(statement, at, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                result = sqlite3_bind_blob64(
                    statement, at, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text64(
                    statement, at, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (result != SQLITE_OK) {
            RaiseStreamError(db, sql);
        }
    }
} // namespace

TSqlRowStream::TSqlRowStream(QSqlDatabase& db, const QString& sql, const QVariantList& values, TConnectionUse use)
    : FSql(sql)
{
    sqlite3* native = SqliteDriverHandle(db);
    // The row's values are read straight from SQLite where its connection has no mutex of its own (the Qt driver
    // opens its connections so), which spares every value read the statement's checks; a serialized connection's
    // values may only be read through the statement, and a query reads them as well.
    if (native == nullptr || sqlite3_db_mutex(native) != nullptr) {
        if (native == nullptr && use == cuOwnWherePossible) {
            FPostgres = TPostgresRowReader::OpenBeside(db, sql, values);
            if (FPostgres) {
                return;
            }
        }
        FQuery = std::make_unique<QSqlQuery>(ExecSql(db, sql, values));
        FRow.resize(FQuery->record().count());
        return;
    }
    if (use == cuOwnWherePossible) {
        FOwnConnection = OpenBeside(native);
        if (FOwnConnection != nullptr) {
            try {
                Prepare(FOwnConnection, values);
                return;
            } catch (const ESqlError&) {
                // What the own connection cannot run (a temporary table of the database's connection, say) runs
                // on the database's, which reports what fails there.
                sqlite3_close(FOwnConnection);
                FOwnConnection = nullptr;
            }
        }
    }
    Prepare(native, values);
}

void TSqlRowStream::Prepare(sqlite3* native, const QVariantList& values)
{
    const QByteArray text = FSql.toUtf8();
    if (sqlite3_prepare_v2(native, text.constData(), int(text.size()), &FStatement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        RaiseStreamError(native, FSql);
    }
    if (const int placeholders = sqlite3_bind_parameter_count(FStatement); placeholders != values.size()) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        throw ESqlError(
            QStringLiteral("The statement has %1 placeholders for %2 values.").arg(placeholders).arg(values.size()),
            FSql);
    }
    try {
        for (qsizetype i = 0; i < values.size(); ++i) {
            BindStreamValue(native, FStatement, int(i) + 1, values.at(i), FSql);
        }
    } catch (...) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        throw;
    }
}

TSqlRowStream::~TSqlRowStream()
{
    sqlite3_finalize(FStatement);
    sqlite3_close(FOwnConnection);
}

bool TSqlRowStream::HasOwnConnection() const
{
    return FOwnConnection != nullptr || FPostgres != nullptr;
}

bool TSqlRowStream::Next()
{
    if (FPostgres) {
        return FPostgres->Next();
    }
    if (FQuery) {
        // Some drivers convert a value again on every call: each is taken once per row.
        if (!NextSqlRow(*FQuery)) {
            return false;
        }
        for (qsizetype column = 0; column < FRow.size(); ++column) {
            FRow[column] = FQuery->value(int(column));
        }
        return true;
    }
    // A statement stepped again after its last row would start over.
    if (FDone) {
        return false;
    }
    switch (sqlite3_step(FStatement)) {
    case SQLITE_ROW:
        // The columns are known once the first row is there (a statement made again for a changed schema may have
        // others than when it was prepared) and stay the same for the rows after it.
        if (FValues.empty()) {
            FValues.resize(std::size_t(sqlite3_column_count(FStatement)));
        }
        {
            // Taken once into locals: every call into SQLite could change what a member holds, as far as the
            // compiler knows, and the vector's ends would be loaded again for every column of every row.
            sqlite3_stmt* const statement = FStatement;
            sqlite3_value** const values = FValues.data();
            const int count = int(FValues.size());
            for (int column = 0; column < count; ++column) {
                values[column] = sqlite3_column_value(statement, column);
            }
        }
        return true;
    case SQLITE_DONE:
        FDone = true;
        return false;
    default:
        RaiseStreamError(sqlite3_db_handle(FStatement), FSql);
    }
}

int TSqlRowStream::ColumnCount() const
{
    if (FPostgres) {
        return FPostgres->ColumnCount();
    }
    return FQuery ? int(FRow.size()) : sqlite3_column_count(FStatement);
}

TSqlRowStream::TValueKind TSqlRowStream::Kind(int column) const
{
    // A statement of SQLite's own, the stream's common case, is asked first.
    if (FStatement != nullptr) {
        switch (sqlite3_value_type(FValues[std::size_t(column)])) {
        case SQLITE_NULL:
            return vkNull;
        case SQLITE_INTEGER:
            return vkInteger;
        case SQLITE_FLOAT:
            return vkFloat;
        case SQLITE_TEXT:
            return vkText;
        default:
            return vkOther;
        }
    }
    if (FPostgres) {
        if (FPostgres->IsNull(column)) {
            return vkNull;
        }
        switch (FPostgres->Kind(column)) {
        case TPostgresRowReader::ckInteger:
            return vkInteger;
        case TPostgresRowReader::ckFloat:
            return vkFloat;
        default:
            return vkText;
        }
    }
    if (FQuery) {
        const QVariant& value = FRow.at(column);
        if (value.isNull()) {
            return vkNull;
        }
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return vkInteger;
        case QMetaType::Double:
            return vkFloat;
        case QMetaType::QString:
            return vkText;
        default:
            return vkOther;
        }
    }
    return vkNull;
}

qint64 TSqlRowStream::Integer(int column) const
{
    if (FPostgres) {
        return std::strtoll(FPostgres->Text(column), nullptr, 10);
    }
    return FQuery ? FRow.at(column).toLongLong() : sqlite3_value_int64(FValues[column]);
}

bool TSqlRowStream::IntegersInto(int first, int count, qint64* values) const
{
    if (FStatement == nullptr) {
        for (int i = 0; i < count; ++i) {
            if (Kind(first + i) != vkInteger) {
                return false;
            }
            values[i] = Integer(first + i);
        }
        return true;
    }
    for (int i = 0; i < count; ++i) {
        sqlite3_value* value = FValues[std::size_t(first + i)];
        if (sqlite3_value_type(value) != SQLITE_INTEGER) {
            return false;
        }
        values[i] = sqlite3_value_int64(value);
    }
    return true;
}

double TSqlRowStream::Float(int column) const
{
    if (FPostgres) {
        // The server writes NaN and the infinities as strtod reads them.
        return std::strtod(FPostgres->Text(column), nullptr);
    }
    return FQuery ? FRow.at(column).toDouble() : sqlite3_value_double(FValues[column]);
}

void TSqlRowStream::TextInto(int column, QString& text) const
{
    if (FPostgres) {
        Utf8Into(FPostgres->Text(column), FPostgres->Length(column), text);
        return;
    }
    if (FQuery) {
        text = FRow.at(column).toString();
        return;
    }
    sqlite3_value* value = FValues[column];
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (bytes == nullptr) {
        text.clear();
        return;
    }
    const QByteArrayView utf8(bytes, sqlite3_value_bytes(value));
    if (IsPlainUtf8(utf8)) {
        Utf8Into(utf8.data(), utf8.size(), text);
        return;
    }
    // Bytes a UTF-8 decoder would not read as SQLite does: SQLite's own reading, as the driver and the datasets give.
    const auto* units = static_cast<const char16_t*>(sqlite3_value_text16(value));
    text = QString(reinterpret_cast<const QChar*>(units), units != nullptr ? sqlite3_value_bytes16(value) / 2 : 0);
}

bool TSqlRowStream::TextBytes(int column, QByteArrayView& bytes) const
{
    if (FPostgres) {
        bytes = QByteArrayView(FPostgres->Text(column), FPostgres->Length(column));
        return true;
    }
    if (FQuery) {
        return false;
    }
    // The text first, then its length: asked the other way round, SQLite would count the bytes of a value it still had
    // to convert.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(FValues[column]));
    bytes = QByteArrayView(text, text != nullptr ? sqlite3_value_bytes(FValues[column]) : 0);
    // Bytes SQLite reads otherwise than a UTF-8 decoder are not given as they are: TextInto reads them as SQLite does.
    return IsPlainUtf8(bytes);
}

bool TSqlRowStream::TextStartsWithAnyOf(int column, QLatin1StringView characters) const
{
    if (FPostgres) {
        const char first = FPostgres->Text(column)[0];
        return first != 0 && (first & 0x80) == 0 && IsOneOf(first, characters);
    }
    if (FQuery) {
        const QString text = FRow.at(column).toString();
        return !text.isEmpty() && characters.contains(text.at(0));
    }
    const auto* bytes = sqlite3_value_text(FValues[column]);
    if (bytes == nullptr || bytes[0] == 0 || bytes[0] >= 0x80) {
        return false;
    }
    return IsOneOf(char(bytes[0]), characters);
}

QVariant TSqlRowStream::Value(int column) const
{
    if (FPostgres) {
        const QMetaType type = FPostgres->ValueType(column);
        if (FPostgres->IsNull(column)) {
            return QVariant(type);
        }
        switch (Kind(column)) {
        case vkInteger:
            return type == QMetaType::fromType<int>() ? QVariant(int(Integer(column))) : QVariant(Integer(column));
        case vkFloat:
            return QVariant(Float(column));
        default: {
            QString text;
            TextInto(column, text);
            return text;
        }
        }
    }
    if (FQuery) {
        return FRow.at(column);
    }
    sqlite3_value* value = FValues[column];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        QString text;
        TextInto(column, text);
        return text;
    }
    default: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(bytes, sqlite3_value_bytes(value));
    }
    }
}
