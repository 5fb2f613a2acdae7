#pragma once

#include <QVariant>

class QCollator;

// How a dataset compares the values of its fields for sorting rows and for finding them: NULL before everything,
// numbers (and Booleans) by value, date-times by time, anything else as text.

// Negative, zero or positive as a sorts before, with or after b; texts in the order of names, the collator's
// (NameCollator, platform/base/NameOrder.h), where case tells apart only texts otherwise the same.
int CompareDatasetValues(const QVariant& a, const QVariant& b, const QCollator& collator);

// Whether a field's value matches a key a row is searched by; with partial, a text matches a key it begins with.
// Texts compare as cs says, letter by letter.
bool DatasetValueMatches(const QVariant& value, const QVariant& key, Qt::CaseSensitivity cs, bool partial);
