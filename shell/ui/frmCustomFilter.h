#pragma once

#include <memory>

#include <QPointer>

#include "foundation/ui/frmBaseDialog.h"

namespace Ui
{
    class frmCustomFilter;
}

class TtwFilteredTable;

// "Custom Filter": one or two conditions on a column of the candidate list (equals, begins with, ...) joined by
// And or Or, the values picked from the column's values under the filter in force or typed. FilterString is the
// condition for the column's filter.
class TfrmCustomFilter final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCustomFilter)

public:
    explicit TfrmCustomFilter(QWidget* parent = nullptr);
    ~TfrmCustomFilter() override;

    // The table whose column is filtered (not owned): its database table gives the values.
    void SetTable(TtwFilteredTable* table);
    // The column's field name and the title it shows under.
    void SetField(const QString& fieldName, const QString& displayName);
    // The filter in force on the table, which the values offered meet.
    void SetListFilter(const QString& filter);
    QString FilterString() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadValues();

    std::unique_ptr<Ui::frmCustomFilter> FUi;
    QPointer<TtwFilteredTable> FTable;
    QString FFieldName;
    QString FListFilter;
};
