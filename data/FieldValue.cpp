/*
 * Converts a raw column value to text, integer or floating point by switching on the type the
 * QVariant holds. Each function settles null first, so the conversions after it see only real
 * values.
 */
#include "data/FieldValue.h"

#include <QDateTime>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"

QString FieldValueAsString(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return AnsiToString(value.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 reads "0.3".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

qint64 FieldValueAsLargeInt(const QVariant& value)
{
    if (value.isNull()) {
        return 0;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return RoundHalfEvenToInt(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        // Text is not rounded as a double is: "2.5" raises, and so does an empty text, although
        // NULL gives 0.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        }
        return number;
    }
    default:
        return value.toLongLong();
    }
}

double FieldValueAsFloat(const QVariant& value)
{
    if (value.isNull()) {
        return 0.0;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        // An empty text raises here too; only NULL reads as 0.
        if (!ok) {
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        }
        return number;
    }
    return value.toDouble();
}
