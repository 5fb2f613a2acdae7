#pragma once

#include <memory>
#include <vector>

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlDatabase;
class QSqlQuery;
class TPostgresRowReader;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// The rows of one query read once, forward, each value taken by its position as it is, without the copy of every
// value of every row that a QSqlQuery makes: on SQLite straight from the statement (text stays in the database's
// bytes until asked for), on PostgreSQL from libpq's rows where the stream has a connection of its own, otherwise
// through a forward-only QSqlQuery. For long reads whose values are taken apart at once, row by row; the values of a
// row are valid until the next call of Next.
class TSqlRowStream final
{
public:
    enum TValueKind
    {
        vkNull,
        vkInteger,
        vkFloat,
        vkText,
        vkOther // bytes, or a type the driver gives as another value
    };

    // Where the rows are read: on the database's connection, or on a connection of the stream's own to the same
    // database (read-only on SQLite) where that reads the same rows, so that the stream can be read on another thread
    // than the one that made it (never at once on two). A SQLite database in memory, a connection with a transaction
    // open (whose changes a second connection would not see) and a PostgreSQL result with a column of another type
    // than integer, floating-point or text read on the database's connection.
    enum TConnectionUse
    {
        cuDatabases,
        cuOwnWherePossible
    };

    // Runs the query with the values bound to its "?" placeholders in order; raises ESqlError when it fails.
    TSqlRowStream(QSqlDatabase& db,
                  const QString& sql,
                  const QVariantList& values = {},
                  TConnectionUse use = cuDatabases);
    ~TSqlRowStream();
    TSqlRowStream(const TSqlRowStream&) = delete;
    TSqlRowStream& operator=(const TSqlRowStream&) = delete;

    // Whether the rows are read on a connection of the stream's own.
    bool HasOwnConnection() const;

    // Moves to the next row; false after the last. Raises ESqlError when reading fails.
    bool Next();

    int ColumnCount() const;
    TValueKind Kind(int column) const;
    // A vkInteger value.
    qint64 Integer(int column) const;
    // The values of count columns from first into values when all of them are vkInteger, in one call where Kind
    // and Integer take two a column; false, values unspecified, when any is of another kind.
    bool IntegersInto(int first, int count, qint64* values) const;
    // A vkFloat or vkInteger value.
    double Float(int column) const;
    // A vkText value into the text, read as the Qt driver reads it, whose own buffer is written again when no one else
    // shares it, so that reading the same column row after row allocates only when the text grows or was kept
    // elsewhere.
    void TextInto(int column, QString& text) const;
    // A vkText value's UTF-8 bytes, valid until the next row, where the stream reads them itself (SQLite, and
    // PostgreSQL on a connection of its own); false on a Qt query, whose texts are QStrings already, and for SQLite's
    // bytes that a UTF-8 decoder would read otherwise than SQLite does (IsPlainUtf8): TextInto takes those.
    bool TextBytes(int column, QByteArrayView& bytes) const;
    // Whether a vkText value starts with one of the Latin-1 characters given.
    bool TextStartsWithAnyOf(int column, QLatin1StringView characters) const;
    // The value as the Qt driver would give it (a null QString for NULL).
    QVariant Value(int column) const;

private:
    void Prepare(sqlite3* native, const QVariantList& values);

    // The stream's own connection, when it has one.
    sqlite3* FOwnConnection = nullptr;
    // One of these: the SQLite statement, or the query of another dialect.
    sqlite3_stmt* FStatement = nullptr;
    std::unique_ptr<QSqlQuery> FQuery;
    // Or the rows of a PostgreSQL connection of the stream's own.
    std::unique_ptr<TPostgresRowReader> FPostgres;
    // The query's values of the current row.
    QVariantList FRow;
    // SQLite's values of the current row.
    std::vector<sqlite3_value*> FValues;
    QString FSql;
    bool FDone = false;
};
