#pragma once

#include <vector>

#include <QtGlobal>

class QSqlQuery;
class TDatasetRows;

// Reads the rows of a forward-only query run on a PostgreSQL connection straight from the driver's results into the
// rows, without the QVariant the driver makes of every value: each value stored as the driver gives it (a small
// integer as an int, a large one as a 64-bit integer, unsigned where it is not negative, a floating-point number as
// a double, a text as a QString, NULL as a null of the column's type). Row slot i takes the result's column
// columns[i], or stays unset (an invalid value) where that is -1; each row takes the next serial. False, with nothing
// read, when the query cannot be read so (another driver, a column of another type, a client encoding other than
// UTF-8, rows already read); it is then read through the query as before. Raises ESqlError when a row cannot be read,
// the rows already added kept.
bool FetchPostgresRows(QSqlQuery& query, TDatasetRows& rows, const std::vector<int>& columns, quint64& nextSerial);
