#pragma once

#include <memory>

#include <QMetaType>
#include <QString>
#include <QVariantList>

class QSqlDatabase;
struct pg_conn;
struct pg_result;

// The rows of one query read a row at a time on a PostgreSQL connection of the reader's own, beside the Qt
// driver's connection to the same database, so that they can be read on another thread than the one that made the
// reader (never at once on two). Values come as the server's text, by position.
class TPostgresRowReader final
{
public:
    enum TColumnKind
    {
        ckInteger,
        ckFloat,
        ckText
    };

    // Runs the query with the values bound to its "?" placeholders in order, where a connection beside the
    // database's reads the same rows: the database's connection is a PostgreSQL one with no transaction open (whose
    // changes another session would not see), a connection beside it can be made, and every column of the result
    // is an integer, floating-point or text column. None otherwise, also when the query fails there.
    static std::unique_ptr<TPostgresRowReader>
    OpenBeside(const QSqlDatabase& db, const QString& sql, const QVariantList& values);

    ~TPostgresRowReader();
    TPostgresRowReader(const TPostgresRowReader&) = delete;
    TPostgresRowReader& operator=(const TPostgresRowReader&) = delete;

    // Moves to the next row; false after the last. Raises ESqlError when reading fails.
    bool Next();

    int ColumnCount() const;
    TColumnKind Kind(int column) const;
    // The type of the value the Qt driver gives for the column.
    QMetaType ValueType(int column) const;
    bool IsNull(int column) const;
    // The value's text (UTF-8) and its length in bytes; valid until the next call of Next.
    const char* Text(int column) const;
    int Length(int column) const;

private:
    TPostgresRowReader(pg_conn* connection, QString sql);
    // Takes the next result of the query; false once the rows have ended.
    bool TakeResult();

    pg_conn* FConnection;
    QString FSql;
    // The current row's result, or the first result before the first call of Next.
    pg_result* FRow = nullptr;
    bool FFirstTaken = false;
    bool FDone = false;
    std::unique_ptr<TColumnKind[]> FKinds;
    std::unique_ptr<QMetaType[]> FValueTypes;
    int FColumns = 0;
};
