/*
 * Orders and matches field values by testing the same cases in the same sequence: nulls first,
 * then pairs of numbers, then text as the fallback. Ordering also has a case for pairs of
 * date-times and leaves texts to the caller's collator, while matching compares texts by case
 * sensitivity alone.
 */
#include "data/DatasetValueCompare.h"

#include <QCollator>
#include <QDateTime>

namespace
{
    // Both values must pass for a comparison by number, so 2 sorts before 10 although "10" comes
    // before "2" letter by letter.
    bool IsNumber(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    }
} // namespace

int CompareDatasetValues(const QVariant& a, const QVariant& b, const QCollator& collator)
{
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    if (aNull || bNull) {
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    }
    if (IsNumber(a) && IsNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return collator.compare(a.toString(), b.toString());
}

bool DatasetValueMatches(const QVariant& value, const QVariant& key, Qt::CaseSensitivity cs, bool partial)
{
    // A null key finds only null values, with partial too.
    if (key.isNull() || value.isNull()) {
        return key.isNull() && value.isNull();
    }
    // Tested before partial is considered: the number 1 does not match 12, but the text "1" does
    // as a beginning.
    if (IsNumber(key) && IsNumber(value)) {
        return value.toDouble() == key.toDouble();
    }
    const QString text = value.toString();
    const QString wanted = key.toString();
    if (partial) {
        return text.startsWith(wanted, cs);
    }
    return text.compare(wanted, cs) == 0;
}
