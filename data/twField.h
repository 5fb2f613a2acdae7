#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

class TtwDataset;

// One column of a dataset, read and written in the dataset's current row (or its edit buffer while the
// dataset is in edit or insert state). Fields belong to their dataset and live until it closes or changes
// its columns; callers keep a reference only while the dataset stays open.
class TtwField final
{
public:
    enum TFieldKind
    {
        fkData,      // a column of the statement
        fkCalculated // computed for each row by the dataset's OnCalcFields handler
    };

    TtwField(TtwDataset& dataset, int index, const QString& name, QMetaType::Type dataType, TFieldKind kind);
    TtwField(const TtwField&) = delete;
    TtwField& operator=(const TtwField&) = delete;

    QString FieldName() const;
    int Index() const;
    QMetaType::Type DataType() const;
    TFieldKind FieldKind() const;
    bool IsCalculated() const;

    // Shown by grids; kept by name while the dataset reopens.
    bool Visible() const;
    void SetVisible(bool visible);
    // The column title for grids (the field name unless set); kept by name while the dataset reopens.
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);

    // Reads. NULL gives an invalid QVariant, the empty text, 0, false, an invalid date-time or no bytes,
    // except AsFloatOrNaN, which gives NaN.
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsFloatOrNaN() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Writes, allowed in edit or insert state (calculated fields: inside OnCalcFields).
    // An invalid QVariant and a NaN float store NULL.
    void SetValue(const QVariant& value);
    void Clear();
    void SetAsString(const QString& value);
    void SetAsInteger(qint64 value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsBytes(const QByteArray& value);

private:
    TtwDataset& FDataset;
    int FIndex;
    QString FName;
    QMetaType::Type FDataType;
    TFieldKind FKind;
};
