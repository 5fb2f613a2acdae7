#pragma once

#include <QVariant>

// How a dataset compares the values of its fields, the same way for sorting rows and for finding them: NULL before
// everything, numbers (and Booleans) by value, date-times by time, anything else as text.

// Negative, zero or positive as a sorts before, with or after b; texts ignore case.
int CompareDatasetValues(const QVariant& a, const QVariant& b);

// Whether a field's value matches a key a row is searched by; with partial, a text matches a key it begins with.
bool DatasetValueMatches(const QVariant& value, const QVariant& key, Qt::CaseSensitivity cs, bool partial);
