#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFlags>
#include <QHash>
#include <QLatin1String>
#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/twField.h"

class ISqlDialect;
struct TDatasetFilter;
class TDatasetSort;
struct TDatasetParts;

// Which data engine is behind a dataset. The program's database type is passed here member by member:
// its dtParadox (0) gives dtBDE, dtMSDE (1) gives dtADO, and its dtNone (2) gives a dataset without an
// inner dataset, on which every operation does nothing.
enum TDatasetType : int
{
    dtBDE = 0, // legacy Paradox tables, read only: the connection name is their folder
    dtADO = 1  // the SQL database (SQLite or PostgreSQL)
};

enum TDatasetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields
};

enum TDatasetLocateOption
{
    loCaseInsensitive = 0x1,
    loPartialKey = 0x2
};
Q_DECLARE_FLAGS(TDatasetLocateOptions, TDatasetLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDatasetLocateOptions)

// A remembered row. It finds its row again after a refresh or a filter change when the row has an identity.
struct TBookmark
{
    QVariantList Identity;
    quint64 Serial = 0;

    bool IsValid() const;
};

// The one dataset interface of the program: a cursor over the rows of a table or a statement, fetched into
// memory when it opens. Fields are read and written by name; Edit/Append/Insert, then Post, write the row
// back to its table by the row's identity (the primary key, else a unique index, else SQLite's rowid or
// PostgreSQL's ctid).
// Grids show a dataset through TDatasetTableModel, which follows the signals below.
//
// This class is the cursor and the editing protocol; its parts live apart, behind it (TDatasetParts): the fields
// (TDatasetFields), the rows in memory (TDatasetRows), the row being edited (TDatasetEditBuffer), what finds a row in
// its table (TRowIdentity), the statements that write it (TRowWriteStatements), the order and the filter
// (TDatasetSort, TDatasetFilter).
//
// Database failures raise EDatabaseError with the driver's words. A dtBDE table reads the rows of a legacy
// Paradox table (the connection name names its folder) and cannot write, filter or run statements.
class TtwDataset : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwDataset)

public:
    using TDatasetNotifyEvent = std::function<void(TtwDataset&)>;

    ~TtwDataset() override;

    TDatasetType DatasetType() const;
    virtual void SetDatasetType(TDatasetType type);
    // This dataset when it works on the SQL database, else none (what grids and data sources attach to).
    TtwDataset* Dataset();

    // The Qt SQL connection the dataset runs on (the main connection unless set). Changing it closes the dataset.
    QString DatabaseName() const;
    void SetDatabaseName(const QString& connectionName);
    QSqlDatabase Database() const;
    const ISqlDialect& Dialect() const;

    // --- opening and the cursor ------------------------------------------------------------------------------
    virtual void Open();
    void Close();
    bool Active() const;
    void SetActive(bool active);
    // Fetches the rows again, keeping the current row when it still exists. Posts a pending edit first. A read that
    // fails keeps the rows held, whole, and raises; it closes the dataset only where the statement's columns changed.
    void Refresh();
    // Reads the rows again after a write the database may have taken back, where the rows held may no longer be its
    // own: a pending edit is cancelled, and a read that fails closes the dataset instead of keeping them. Never
    // raises, as it runs in scope guards while the write's error is on its way.
    void RefreshOrClose() noexcept;

    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof() const;
    bool Eof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    // The current row from 1; 0 when there is none. Setting it moves the cursor (posting a pending edit).
    int RecNo() const;
    void SetRecNo(int recNo);

    // --- fields --------------------------------------------------------------------------------------------------
    int FieldCount() const;
    TtwField& Fields(int index);
    // Raises EDatabaseError "Field 'x' not found" for a column the dataset lacks; names compare ignoring case.
    TtwField& FieldByName(const QString& name);
    TtwField& FieldByName(QLatin1String name);
    TtwField* FindField(const QString& name);
    bool HasField(const QString& name) const;
    QStringList FieldNames() const;
    // A calculated field, added to the fields the next time the dataset opens and kept until removed.
    void AddCalculatedField(const QString& name, QMetaType::Type type);
    void RemoveCalculatedField(const QString& name);
    bool HasCalculatedField(const QString& name) const;
    // Shows or hides a field in grids by name, also before the dataset opens (kept while it reopens).
    void SetFieldVisible(const QString& name, bool visible);
    // The value of a field in any row (from 0), without moving the cursor; the edit buffer for the row being edited.
    QVariant ValueAt(int row, int field) const;

    // --- editing -------------------------------------------------------------------------------------------------
    TDatasetState State() const;
    bool Modified() const;
    // Edit on an empty dataset inserts a row, as the platform's datasets do.
    void Edit();
    void Append();
    void Insert();
    // Writes the edit buffer to the table, then refreshes the row from what the database stored.
    virtual void Post();
    // Reads the current row again from its table, found as a post finds it, so that an edit starts from what is stored
    // now rather than from what the rows held when they were fetched (another user may have changed it since). False
    // when the table no longer holds the row, which then stays as held. Posts a pending edit first.
    bool RefreshRecord();
    // Off: a new row takes back only its key (or hidden identity) and keeps the values sent, not what defaults or
    // triggers stored; for rows written whole, where reading back every column costs most of the insert. On by default.
    void SetReadsBackInserts(bool readsBack);
    void Cancel();
    void Delete();
    // Whether rows can be written back (a table, or a query given an update table whose key it selects).
    bool CanModify() const;

    // --- finding -------------------------------------------------------------------------------------------------
    // keyFields "a;b;c"; keyValues one value, or a QVariantList with one value per field. Searches from the first
    // row; the row found becomes the current row. loPartialKey matches text fields by their beginning.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TDatasetLocateOptions options = {});
    TBookmark GetBookmark() const;
    bool GotoBookmark(const TBookmark& bookmark);

    // --- order and filter ----------------------------------------------------------------------------------------
    // "a;b": the rows sorted ascending on those fields (empty: the natural order of the statement).
    QString IndexFieldNames() const;
    void SetIndexFieldNames(const QString& fields);
    // "a ASC, b DESC": the same with directions; the two views describe one order.
    QString Sort() const;
    void SetSort(const QString& sort);

    // A condition on the rows ("examno='3' AND candref='9'"), applied by the database with its values bound.
    virtual QString Filter() const;
    virtual void SetFilter(const QString& filter);
    virtual bool Filtered() const;
    virtual void SetFiltered(bool filtered);

    // --- events and controls -------------------------------------------------------------------------------------
    TDatasetNotifyEvent BeforeOpen() const;
    void SetBeforeOpen(const TDatasetNotifyEvent& handler);
    void SetAfterPost(const TDatasetNotifyEvent& handler);
    // Called once per row with the dataset in dsCalcFields state: read the row's fields, set the calculated ones.
    void SetOnCalcFields(const TDatasetNotifyEvent& handler);
    // While disabled (counted), grids are not told about changes; enabling the last time tells them to reload.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

signals:
    // The rows were replaced (opened, closed, refreshed, sorted, refiltered, controls enabled again).
    void DataReset();
    void RowChanged(int row);
    void RowInserted(int row);
    void RowRemoved(int row);
    void CurrentRowChanged(int row);
    void StateChanged(TDatasetState state);

protected:
    struct TStatement
    {
        QString Sql;
        QVariantList Values;
    };

    explicit TtwDataset(TDatasetType type, QObject* parent = nullptr);

    // The SELECT that gives the rows, with the filter in force applied.
    virtual TStatement SelectStatement() = 0;
    // The table rows are written to; empty when the dataset cannot write.
    virtual QString UpdateTableName() const = 0;
    // True when the statement selects the update table's rows straight ("SELECT * FROM t"), so that a table
    // without a key over NOT NULL columns can add the database's hidden row identity (IdentitySelect).
    virtual bool SelectsWholeTable() const;
    // ", <hidden identity>" to append to the select list, or "" when the table's key names every row.
    QString IdentitySelect() const;
    // The key columns (else the hidden identity) for ORDER BY, the natural order of a table; "" when there is none.
    QString IdentityOrder() const;

    bool HasInnerDataset() const;
    // Raises for a legacy table, which statements cannot reach.
    void CheckInnerDataset() const;
    // dtBDE: the legacy table's file name in the folder ("admin.db"); empty where a dataset is no table.
    virtual QString LegacyTableFile() const;
    // Closes and opens again when open (a changed statement); the position is lost.
    void Reopen();
    // Closes, keeping what the catalogue said about the tables (Close forgets it).
    void CloseCursor();
    // The columns of a table as the catalogue spells them (cached per connection and table).
    QStringList TableColumnNames(const QString& table) const;
    QString QuoteName(const QString& name) const;
    // The filter text when filtering is on and the text is not blank, else "".
    QString FilterInForce() const;
    // A filter text as a condition with bound values, its names checked against the columns given.
    TStatement TranslateFilter(const QString& filter, const QStringList& columns) const;

private:
    friend class TtwField;

    // The value in the current row (the edit buffer while editing).
    QVariant ReadValue(int field) const;
    void WriteValue(int field, const QVariant& value);

    void FetchRows();
    void FetchLegacyRows();
    void BuildFields(const QSqlRecord& record);
    void DiscoverIdentity();
    int RowWidth() const;
    void ResetWriteStatements();
    void CalculateRow(QVariant* row);
    void SortChanged(const TDatasetSort& before);
    void ChangeFilter(const TDatasetFilter& filter);
    void CheckBrowseMode();
    void CheckActive() const;
    void CheckCanModify() const;
    void SetState(TDatasetState state);
    void MoveTo(int row);
    int FindRow(const TBookmark& bookmark) const;
    bool Notifying() const;
    void ClearRows();

    TDatasetType FDatasetType = dtADO;
    QString FConnectionName;
    TDatasetState FState = dsInactive;

    std::unique_ptr<TDatasetParts> FParts;
    int FCurrent = -1;
    bool FBof = true;
    bool FEof = true;
    quint64 FNextSerial = 1;

    QString FWriteTable;
    QVariant* FCalcRow = nullptr;

    TDatasetNotifyEvent FBeforeOpen;
    TDatasetNotifyEvent FAfterPost;
    TDatasetNotifyEvent FOnCalcFields;
    int FDisableCount = 0;
};
