/*
 * Gives typed access to one column of a dataset without holding a value itself. A read asks the
 * dataset for the value at the field's index and then converts it; a write converts first and ends
 * in SetValue, which hands the result to the dataset's WriteValue. Visibility and labels live in
 * the dataset's parts under the field's name, so they do not depend on this object. The field
 * refers to its dataset and must not be used after it is gone.
 */
#include "data/twField.h"

#include <cmath>
#include <limits>

#include "platform/sql/SqlDialect.h"
#include "foundation/AnsiCodec.h"
#include "data/DatasetParts.h"
#include "data/FieldValue.h"
#include "data/twDataset.h"

TtwField::TtwField(TtwDataset& dataset, int index, const QString& name, QMetaType::Type dataType, TFieldKind kind)
    : FDataset(dataset)
    , FIndex(index)
    , FName(name)
    , FDataType(dataType)
    , FKind(kind)
{}

QString TtwField::FieldName() const
{
    return FName;
}

int TtwField::Index() const
{
    return FIndex;
}

QMetaType::Type TtwField::DataType() const
{
    return FDataType;
}

TtwField::TFieldKind TtwField::FieldKind() const
{
    return FKind;
}

bool TtwField::IsCalculated() const
{
    return FKind == fkCalculated;
}

bool TtwField::Visible() const
{
    return FDataset.FParts->Fields.Visible(FName);
}

void TtwField::SetVisible(bool visible)
{
    FDataset.SetFieldVisible(FName, visible);
}

QString TtwField::DisplayLabel() const
{
    return FDataset.FParts->Fields.DisplayLabel(FName);
}

void TtwField::SetDisplayLabel(const QString& label)
{
    FDataset.FParts->Fields.SetDisplayLabel(FName, label);
}

QVariant TtwField::Value() const
{
    return FDataset.ReadValue(FIndex);
}

bool TtwField::IsNull() const
{
    return FDataset.ReadValue(FIndex).isNull();
}

QString TtwField::AsString() const
{
    return FieldValueAsString(FDataset.ReadValue(FIndex));
}

int TtwField::AsInteger() const
{
    // Keeps only what fits an int; a column with larger numbers has to be read through AsLargeInt.
    return int(AsLargeInt());
}

qint64 TtwField::AsLargeInt() const
{
    return FieldValueAsLargeInt(FDataset.ReadValue(FIndex));
}

double TtwField::AsFloat() const
{
    return FieldValueAsFloat(FDataset.ReadValue(FIndex));
}

double TtwField::AsFloatOrNaN() const
{
    // Lets a caller tell NULL from a stored 0, which AsFloat gives alike. SetAsFloat turns the NaN
    // back into NULL, so a value read here can be written back unchanged.
    return IsNull() ? std::numeric_limits<double>::quiet_NaN() : AsFloat();
}

bool TtwField::AsBoolean() const
{
    const QVariant value = FDataset.ReadValue(FIndex);
    if (value.isNull()) {
        return false;
    }
    // Only the first character of a text counts: "Yes" and "t" are true, "No", "1" and the empty
    // text are false.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    return value.toDouble() != 0.0;
}

QDateTime TtwField::AsDateTime() const
{
    const QVariant value = FDataset.ReadValue(FIndex);
    if (value.isNull()) {
        return {};
    }
    // Legacy tables give dates and date-times as such; SQL columns as the dialect stores them.
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime();
    }
    // A date without a time becomes midnight at its start, in local time.
    if (value.typeId() == QMetaType::QDate) {
        return QDateTime(value.toDate(), QTime(0, 0));
    }
    return FDataset.Dialect().ToDateTime(value);
}

QByteArray TtwField::AsBytes() const
{
    const QVariant value = FDataset.ReadValue(FIndex);
    // Text goes through the ANSI codec because QVariant's own conversion to bytes would give
    // UTF-8.
    if (value.typeId() == QMetaType::QString) {
        return StringToAnsi(value.toString());
    }
    return value.toByteArray();
}

void TtwField::SetValue(const QVariant& value)
{
    FDataset.WriteValue(FIndex, value.isValid() ? value : QVariant());
}

void TtwField::Clear()
{
    SetValue(QVariant());
}

void TtwField::SetAsString(const QString& value)
{
    SetValue(value);
}

void TtwField::SetAsInteger(qint64 value)
{
    SetValue(value);
}

void TtwField::SetAsFloat(double value)
{
    SetValue(std::isnan(value) ? QVariant() : QVariant(value));
}

void TtwField::SetAsBoolean(bool value)
{
    // Flag columns are integers on some databases: store 1 and 0 there.
    SetValue(FDataType == QMetaType::Bool ? QVariant(value) : QVariant(value ? 1 : 0));
}

void TtwField::SetAsDateTime(const QDateTime& value)
{
    // The dialect picks the stored form, the counterpart of its ToDateTime in AsDateTime.
    SetValue(value.isValid() ? FDataset.Dialect().DateTimeValue(value) : QVariant());
}

void TtwField::SetAsBytes(const QByteArray& value)
{
    SetValue(value);
}
