#pragma once

#include <QString>
#include <QVariant>

// A column's value as a dataset's field reads it (TtwField), for rows read without a dataset: NULL as empty text or
// 0, bytes as Windows-1252 text, numbers kept as text with 15 significant digits, numbers rounded half to even to
// integers, and text that is no number raising EConvertError where a number is asked for.
QString FieldValueAsString(const QVariant& value);
qint64 FieldValueAsLargeInt(const QVariant& value);
double FieldValueAsFloat(const QVariant& value);
