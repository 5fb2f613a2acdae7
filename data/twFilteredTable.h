#pragma once

#include "data/twTable.h"

// A table with a fixed restriction (the base filter, set by the subclasses: one examination, one bank) and
// the caller's own filter on top (the custom filter, which Filter reads and writes). The filter in force is
// the composite of the two; it is applied when the table opens, or at once when the table is open, and only
// when it really changed (ignoring case), so writing the same filter again does not reopen the table.
class TtwFilteredTable : public TtwTable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwFilteredTable)

public:
    explicit TtwFilteredTable(TDatasetType type = dtADO, QObject* parent = nullptr);

    QString BaseFilter() const;
    void SetBaseFilter(const QString& filter);
    QString CustomFilter() const;
    void SetCustomFilter(const QString& filter);
    // The filter in force: "base AND custom", or the one of them that is set.
    QString CompositeFilter() const;

    // The custom filter. Writing a text equal (case-sensitively) to the current one changes nothing.
    QString Filter() const override;
    void SetFilter(const QString& filter) override;
    // Whether a custom filter is in force. Switching it off lifts the custom filter but keeps the base one.
    bool Filtered() const override;
    void SetFiltered(bool filtered) override;

    void Open() override;
    void SetTableName(const QString& name) override;

protected:
    void UpdateComposite();
    void ApplyFilter();

private:
    QString FBaseFilter;
    QString FCustomFilter;
    QString FCompositeFilter;
    bool FCustomFilterOn = true;
    bool FFilterChanged = false;
};
