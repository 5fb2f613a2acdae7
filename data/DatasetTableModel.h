#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "data/twDataset.h"

// The rows of a dataset for a grid: one column per visible field, titled by its display label. Editing a
// cell edits and posts the dataset's row; sorting sorts the dataset; changes made through the dataset
// elsewhere (posts, deletes, refreshes) show at once. Errors of an edit are kept in LastError, never thrown
// through the view.
class TDatasetTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDatasetTableModel)

public:
    explicit TDatasetTableModel(TtwDataset* dataset = nullptr, QObject* parent = nullptr);

    TtwDataset* Dataset() const;
    void SetDataset(TtwDataset* dataset);
    // The dataset's field shown in a column, or -1.
    int FieldIndex(int column) const;
    // The column that shows a field (by name, ignoring case), or -1.
    int ColumnOf(const QString& fieldName) const;
    QString LastError() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void Reload();
    void OnRowChanged(int row);

    QPointer<TtwDataset> FDataset;
    QList<int> FColumns; // field index per column
    QString FLastError;
};
