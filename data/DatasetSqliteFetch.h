#pragma once

#include <vector>

#include <QtGlobal>

class QSqlQuery;
class TDatasetRows;

// Reads the rows of a query run on a SQLite connection straight from its statement into the rows, without the
// QVariant the driver makes of every value: each value stored as the driver would have given it (an integer as a
// 64-bit integer, a number as a double, a text as a QString, bytes as a QByteArray, NULL as a null text). Row slot i
// takes the statement's column columns[i], or stays unset (an invalid value) where that is -1; each row takes the
// next serial. False, with nothing read, when the query cannot be read so (another driver, no rows, a precision
// policy that changes numbers); it is then read through the query as before. Raises ESqlError when a row cannot be
// read, the rows already added kept.
bool FetchSqliteRows(QSqlQuery& query, TDatasetRows& rows, const std::vector<int>& columns, quint64& nextSerial);
