/*
 * Lets Qt views show and change a TtwDataset without holding a copy of its rows. FColumns maps
 * view columns to dataset fields and is rebuilt by Reload, which runs on each signal that can
 * change the number of rows; a change inside one row only repaints that row. Reads go straight to
 * the dataset by row and mapped field. A cell edit is first converted to the column's type, then
 * taken through SetRecNo, Edit, SetValue and Post. What goes wrong there is kept in FLastError,
 * which a view can read through TwEditErrorRole.
 */
#include "data/DatasetTableModel.h"

#include <optional>

#include "platform/sql/SqlTransaction.h"
#include "foundation/DateText.h"
#include "foundation/Exceptions.h"
#include "foundation/GridRoles.h"
#include "data/twField.h"

namespace
{
    // A grid's cell editor hands back text; a number column takes it only as a number. SQLite keeps whatever text
    // reaches a number column, and every later read of the row then fails on it.
    QVariant TypedCellEdit(const TtwField& field, const QVariant& value)
    {
        // A value that is not text already has a type of its own, so it passes unchanged.
        if (value.typeId() != QMetaType::QString) {
            return value;
        }
        const QString text = value.toString().trimmed();
        bool ok = true;
        switch (field.DataType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            // A cleared number cell becomes an invalid QVariant, not 0 and not an empty text.
            if (text.isEmpty()) {
                return QVariant();
            }
            // Only a whole number passes: " 42 " gives 42, while "3.5" and "12a" are refused.
            const qlonglong number = text.toLongLong(&ok);
            if (!ok) {
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
            return number;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            if (text.isEmpty()) {
                return QVariant();
            }
            const double number = text.toDouble(&ok);
            if (!ok) {
                throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
            }
            return number;
        }
        default:
            // Other columns get the value as typed, with its outer spaces, since the trimmed text
            // serves only the number cases.
            return value;
        }
    }
} // namespace

TDatasetTableModel::TDatasetTableModel(TtwDataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
{
    SetDataset(dataset);
}

TtwDataset* TDatasetTableModel::Dataset() const
{
    return FDataset;
}

void TDatasetTableModel::SetDataset(TtwDataset* dataset)
{
    // Without the disconnect the former dataset would go on resetting this model, and setting the
    // same dataset again would run each slot twice per signal.
    if (FDataset != nullptr) {
        disconnect(FDataset, nullptr, this, nullptr);
    }
    FDataset = dataset;
    if (dataset != nullptr) {
        connect(dataset, &TtwDataset::DataReset, this, &TDatasetTableModel::Reload);
        connect(dataset, &TtwDataset::RowInserted, this, &TDatasetTableModel::Reload);
        connect(dataset, &TtwDataset::RowRemoved, this, &TDatasetTableModel::Reload);
        connect(dataset, &TtwDataset::RowChanged, this, &TDatasetTableModel::OnRowChanged);
        // Entering and leaving insert state adds and removes the row being inserted.
        connect(dataset, &TtwDataset::StateChanged, this, &TDatasetTableModel::Reload);
    }
    Reload();
}

void TDatasetTableModel::Reload()
{
    // The columns may change along with the rows, so the whole model is reset. FColumns must
    // change only between the begin and end calls, as views ask for the new layout at the end.
    beginResetModel();
    FColumns.clear();
    if (FDataset != nullptr) {
        for (int i = 0; i < FDataset->FieldCount(); ++i) {
            if (FDataset->Fields(i).Visible()) {
                FColumns << i;
            }
        }
    }
    endResetModel();
}

void TDatasetTableModel::OnRowChanged(int row)
{
    // With three columns the changed range runs from column 0 to 2; with none it would end at
    // column -1, which is no valid index.
    if (!FColumns.isEmpty()) {
        emit dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
    }
}

int TDatasetTableModel::FieldIndex(int column) const
{
    // With fields 0 to 3 and field 1 hidden, FColumns is {0, 2, 3}, so column 1 gives field 2. The
    // column of an invalid index is -1 and gives -1, which flags, setData and sort rely on to turn
    // such an index away.
    return column >= 0 && column < FColumns.size() ? FColumns.at(column) : -1;
}

int TDatasetTableModel::ColumnOf(const QString& fieldName) const
{
    for (int column = 0; column < FColumns.size(); ++column) {
        if (FDataset->Fields(FColumns.at(column)).FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return -1;
}

QString TDatasetTableModel::LastError() const
{
    return FLastError;
}

int TDatasetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || FDataset == nullptr) {
        return 0;
    }
    // A row being inserted is not yet in RecordCount, so five records show as six rows while the
    // dataset is in dsInsert.
    return FDataset->RecordCount() + (FDataset->State() == dsInsert ? 1 : 0);
}

int TDatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDatasetTableModel::data(const QModelIndex& index, int role) const
{
    // Answered before the index is looked at, because the error belongs to the model and not to a
    // cell.
    if (role == TwEditErrorRole) {
        return FLastError;
    }
    if (!index.isValid() || FDataset == nullptr || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const QVariant value = FDataset->ValueAt(index.row(), FieldIndex(index.column()));
    // Shown in the program's one date format; an editor takes the value itself.
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDateTime) {
        return DateTimeText(value.toDateTime());
    }
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDate) {
        return DateText(value.toDate());
    }
    return value;
}

QVariant TDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool ours = role == Qt::DisplayRole || role == TwFieldNameRole || role == TwIsDataFieldRole;
    // Row headers and the remaining roles keep Qt's default, which numbers the sections from 1.
    if (orientation != Qt::Horizontal || !ours || FDataset == nullptr) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const int field = FieldIndex(section);
    if (field < 0) {
        return QVariant();
    }
    const TtwField& column = FDataset->Fields(field);
    switch (role) {
    case TwFieldNameRole:
        return column.FieldName();
    case TwIsDataFieldRole:
        return !column.IsCalculated();
    default:
        return column.DisplayLabel();
    }
}

Qt::ItemFlags TDatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const int field = FieldIndex(index.column());
    // Calculated fields stay read-only even when the dataset can be modified.
    if (FDataset != nullptr && field >= 0 && FDataset->CanModify() && !FDataset->Fields(field).IsCalculated()) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

bool TDatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The field is resolved before the edit starts, since signals sent during it may run Reload
    // and rebuild FColumns.
    const int field = FieldIndex(index.column());
    if (role != Qt::EditRole || FDataset == nullptr || field < 0) {
        return false;
    }
    FLastError.clear();
    try {
        // Converted before the dataset is touched, so a text that is no number never starts an
        // edit of the row.
        const QVariant typed = TypedCellEdit(FDataset->Fields(field), value);
        // Each edit in a savepoint of its own when a window holds its edits in a transaction: a refused edit then
        // leaves that transaction usable (on PostgreSQL it would otherwise refuse everything up to its end).
        QSqlDatabase db = FDataset->Database();
        std::optional<TSqlTransaction> edit;
        // A dataset without an open connection is edited without a savepoint.
        if (db.isValid() && db.isOpen()) {
            edit.emplace(db);
        }
        // Record numbers start at 1 and view rows at 0, so row 0 is record 1. The record must be
        // current before Edit, which works on the current one.
        FDataset->SetRecNo(index.row() + 1);
        FDataset->Edit();
        FDataset->Fields(field).SetValue(typed);
        FDataset->Post();
        // Commit comes only after Post has succeeded. When something throws earlier, edit is
        // destroyed uncommitted while the stack unwinds, before the handler below cancels the
        // dataset's edit.
        if (edit) {
            edit->Commit();
        }
        return true;
    } catch (const ETwError& e) {
        FLastError = e.Message();
        FDataset->Cancel();
        return false;
    }
}

void TDatasetTableModel::sort(int column, Qt::SortOrder order)
{
    const int field = FieldIndex(column);
    // Qt uses column -1 to mean no sort column; here it leaves the dataset's order as it is.
    if (FDataset == nullptr || field < 0) {
        return;
    }
    FLastError.clear();
    try {
        // The dataset takes its order as text, for example "name DESC", so the field's name is
        // passed and not its display label.
        FDataset->SetSort(FDataset->Fields(field).FieldName()
                          + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    } catch (const ETwError& e) {
        FLastError = e.Message();
    }
}
