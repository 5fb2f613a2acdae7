/*
 * Loads, saves, compares and copies stored statistics of questions, their items and the items'
 * responses. Column lists tie table columns to record members, and small templates walk them for
 * all four operations. A record works on the current row of the table it is given; loading a
 * station question reads its own row first, then uses the key just read to query its items, which
 * load their responses the same way. Saving runs down the same path, replacing the child rows and
 * handing each child its parent's key.
 */
#include "reporting/BankStatsRecords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <variant>

#include "foundation/NumberFormat.h"
#include "data/twQuery.h"

namespace
{
    // One column of a statistics row and the member of the record that holds it. A record's columns are listed
    // once, in the order they are read and written; loading, saving, comparing and copying all walk that list.
    template <typename TRecord> struct TStatsColumn
    {
        // Put into a QLatin1String wherever it is used, so it must be plain Latin-1 text that
        // outlives the column list, as a string literal does.
        const char* Name;
        // std::visit unpacks the member pointer and overload resolution picks the matching read or
        // write function. A member of another type needs a new alternative here and a
        // ReadStatsValue and WriteStatsValue overload.
        std::variant<QString TRecord::*, int TRecord::*, float TRecord::*, QDateTime TRecord::*> Member;
        // Read and written only where the table has it: statistics tables made before the column was added.
        bool Optional = false;
    };

    void ReadStatsValue(TtwDataset& table, const char* column, QString& value)
    {
        // Trimmed, so padding from fixed-width text columns does not reach the record or the keys
        // later built from it.
        value = table.FieldByName(QLatin1String(column)).AsString().trimmed();
    }

    void ReadStatsValue(TtwDataset& table, const char* column, int& value)
    {
        value = table.FieldByName(QLatin1String(column)).AsInteger();
    }

    void ReadStatsValue(TtwDataset& table, const char* column, float& value)
    {
        // NULL becomes NaN, which keeps a missing figure apart from a real 0; WriteStatsValue
        // turns NaN back into NULL.
        value = float(table.FieldByName(QLatin1String(column)).AsFloatOrNaN());
    }

    void ReadStatsValue(TtwDataset& table, const char* column, QDateTime& value)
    {
        value = table.FieldByName(QLatin1String(column)).AsDateTime();
    }

    void WriteStatsValue(TtwDataset& table, const char* column, const QString& value)
    {
        table.FieldByName(QLatin1String(column)).SetAsString(value);
    }

    void WriteStatsValue(TtwDataset& table, const char* column, int value)
    {
        table.FieldByName(QLatin1String(column)).SetAsInteger(value);
    }

    void WriteStatsValue(TtwDataset& table, const char* column, float value)
    {
        // An empty QVariant stores NULL. The conversion to double is exact for every float, so no
        // precision is lost here.
        table.FieldByName(QLatin1String(column)).SetValue(std::isnan(value) ? QVariant() : QVariant(double(value)));
    }

    void WriteStatsValue(TtwDataset& table, const char* column, const QDateTime& value)
    {
        table.FieldByName(QLatin1String(column)).SetAsDateTime(value);
    }

    // Preferred over the template below for floats, because a non-template wins an equal match.
    // With plain == a record holding a NaN would never equal its own copy.
    bool SameStatsValue(float a, float b)
    {
        return SameFloat(a, b);
    }

    template <typename T> bool SameStatsValue(const T& a, const T& b)
    {
        return a == b;
    }

    template <typename TRecord> bool StatsColumnPresent(const TtwDataset& table, const TStatsColumn<TRecord>& column)
    {
        // A missing optional column is skipped without an error: reading leaves the member at its
        // former value, and writing drops the value.
        return !column.Optional || table.HasField(QLatin1String(column.Name));
    }

    // The record's static type must be exactly the type the list was declared for, since TRecord
    // is deduced from both. That is why a derived class walks its base's list through the base
    // method and its own list separately.
    template <typename TRecord, std::size_t N>
    void ReadStatsColumns(TtwDataset& table, TRecord& record, const TStatsColumn<TRecord> (&columns)[N])
    {
        for (const auto& column : columns) {
            if (StatsColumnPresent(table, column)) {
                std::visit([&](auto member) { ReadStatsValue(table, column.Name, record.*member); }, column.Member);
            }
        }
    }

    template <typename TRecord, std::size_t N>
    void WriteStatsColumns(TtwDataset& table, const TRecord& record, const TStatsColumn<TRecord> (&columns)[N])
    {
        for (const auto& column : columns) {
            if (StatsColumnPresent(table, column)) {
                std::visit([&](auto member) { WriteStatsValue(table, column.Name, record.*member); }, column.Member);
            }
        }
    }

    // Every column equal, two NaNs as equal.
    template <typename TRecord, std::size_t N>
    bool SameStatsColumns(const TRecord& a, const TRecord& b, const TStatsColumn<TRecord> (&columns)[N])
    {
        // Works on the members alone, so an optional column counts in the comparison even when no
        // table has it. It stops at the first difference.
        return std::all_of(std::begin(columns), std::end(columns), [&](const TStatsColumn<TRecord>& column) {
            return std::visit([&](auto member) { return SameStatsValue(a.*member, b.*member); }, column.Member);
        });
    }

    // Copies the listed members and nothing else, so the target keeps its table pointer and its
    // child list.
    template <typename TRecord, std::size_t N>
    void CopyStatsColumns(TRecord& target, const TRecord& source, const TStatsColumn<TRecord> (&columns)[N])
    {
        for (const auto& column : columns) {
            std::visit([&](auto member) { target.*member = source.*member; }, column.Member);
        }
    }

    // One added line here makes a column take part in reading, writing, comparing and copying at
    // once. Except for optional entries, the table must have each listed column.
    const TStatsColumn<TOSCERespStats> ResponseColumns[] = {{"bank", &TOSCERespStats::fBankName},
                                                            {"qnnumber", &TOSCERespStats::fNumber},
                                                            {"version", &TOSCERespStats::fVersion},
                                                            {"itemnumber", &TOSCERespStats::fItemNo},
                                                            {"respnumber", &TOSCERespStats::fRespNo},
                                                            {"testno", &TOSCERespStats::fTestNo},
                                                            {"subject", &TOSCERespStats::fSubject},
                                                            {"filter", &TOSCERespStats::fFilter},
                                                            {"cands", &TOSCERespStats::fCandCount},
                                                            {"passed", &TOSCERespStats::fNoPassed},
                                                            {"mean", &TOSCERespStats::fMean},
                                                            {"facility", &TOSCERespStats::fFacility},
                                                            {"stddev", &TOSCERespStats::fStdDev},
                                                            {"corrcoeff", &TOSCERespStats::fCorrCoeff},
                                                            {"sheetno", &TOSCERespStats::fSheetNo}};

    const TStatsColumn<TItemStats> ItemColumns[] = {{"bank", &TItemStats::fBankName},
                                                    {"qnnumber", &TItemStats::fNumber},
                                                    {"version", &TItemStats::fVersion},
                                                    {"itemnumber", &TItemStats::fItemNo},
                                                    {"testno", &TItemStats::fTestNo},
                                                    {"subject", &TItemStats::fSubject},
                                                    {"filter", &TItemStats::fFilter},
                                                    {"cands", &TItemStats::fCandCount}};

    // The columns of a station question's item beyond those every style shares.
    const TStatsColumn<TOSCEItemStats> OSCEItemColumns[] = {{"passed", &TOSCEItemStats::fNoPassed},
                                                            {"mean", &TOSCEItemStats::fMean},
                                                            {"facility", &TOSCEItemStats::fFacility},
                                                            {"stddev", &TOSCEItemStats::fStdDev},
                                                            {"corrcoeff", &TOSCEItemStats::fCorrCoeff},
                                                            {"sheetno", &TOSCEItemStats::fSheetNo}};

    const TStatsColumn<TQnStats> QuestionColumns[] = {{"bank", &TQnStats::fBankName},
                                                      {"qnnumber", &TQnStats::fNumber},
                                                      {"version", &TQnStats::fVersion},
                                                      {"testno", &TQnStats::fTestNo},
                                                      {"testdate", &TQnStats::fTestDate},
                                                      {"testname", &TQnStats::fTestName},
                                                      {"subject", &TQnStats::fSubject},
                                                      {"filter", &TQnStats::fFilter},
                                                      {"testqnno", &TQnStats::fTestQnNo},
                                                      {"cands", &TQnStats::fNoOfCands},
                                                      {"mean", &TQnStats::fMean},
                                                      {"stddev", &TQnStats::fStdDev}};

    // The columns of a station question beyond those every style shares.
    const TStatsColumn<TOSCEQnStats> OSCEQuestionColumns[] = {{"passed", &TOSCEQnStats::fNoPassed},
                                                              {"facility", &TOSCEQnStats::fFacility},
                                                              {"corrcoeff", &TOSCEQnStats::fCorrCoeff},
                                                              {"passmark", &TOSCEQnStats::fPassMark, true}};

    // A query on the record's connection.
    std::unique_ptr<TtwQuery> ChildQuery(const TtwDataset& table)
    {
        // Rows of the child tables are reached on the parent's database, through a query of their
        // own, so the parent's current row does not move.
        auto query = std::make_unique<TtwQuery>();
        query->SetDatabaseName(table.DatabaseName());
        return query;
    }

    // The child rows of a record: their table, their order and the conditions of the record's key, each value bound.
    class TChildRows
    {
    public:
        // Table and column names go into the SQL text as they are and only values are bound, so
        // names must come from the code, not from data.
        TChildRows(const QString& table, const QString& order)
            : FTable(table)
            , FOrder(order)
        {}

        TChildRows& Equal(const char* column, const QVariant& value)
        {
            // Each "?" needs its value appended to FParams in the same step, because the values
            // are bound by position.
            FConditions << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            FParams << value;
            return *this;
        }

        // An empty text matches both '' and NULL.
        TChildRows& Text(const char* column, const QString& value)
        {
            if (value.isEmpty()) {
                // Adds a condition but no parameter. Equal("qnnumber", 5) followed by
                // Text("subject", "") gives "qnnumber = ? AND (subject = '' OR subject IS NULL)"
                // with the single value 5.
                FConditions << QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(QLatin1String(column));
            } else {
                Equal(column, value);
            }
            return *this;
        }

        TChildRows& Sheet(int sheetNo)
        {
            // A row whose sheet number is NULL counts as sheet 0, so asking for sheet 0 finds both
            // kinds.
            FConditions << QStringLiteral("COALESCE(sheetno, 0) = ?");
            FParams << sheetNo;
            return *this;
        }

        // Appends one child per row, in order, made on the row by make and read from it.
        template <typename TChild, typename TMakeChild>
        void Load(const TtwDataset& parent, std::vector<std::unique_ptr<TChild>>& children, TMakeChild make) const
        {
            // The list is not emptied here, so a caller that loads again must have cleared it or
            // the children would appear twice.
            const auto query = ChildQuery(parent);
            Open(*query);
            for (query->First(); !query->Eof(); query->Next()) {
                auto child = make(query.get());
                // An item opens a further query here for its responses, while this one stays on
                // the item's row.
                child->LoadFromFile();
                // The query ends with this method; a child still pointing to it would be left with
                // a dangling pointer.
                child->SetTable(nullptr);
                children.push_back(std::move(child));
            }
        }

        // Deletes the rows and writes one per child, in order, each child given the record's key by takeKey first.
        template <typename TChild, typename TTakeKey>
        void
        Replace(const TtwDataset& parent, const std::vector<std::unique_ptr<TChild>>& children, TTakeKey takeKey) const
        {
            // The vector is const but the children are not: saving overwrites their key members
            // with the parent's.
            const auto query = ChildQuery(parent);
            query->SQL() = QStringList {QStringLiteral("DELETE FROM ") + FTable, Where()};
            query->Params() = FParams;
            query->ExecSQL();
            // The delete has already run, so saving an empty list removes the stored children.
            if (children.empty()) {
                return;
            }
            Open(*query);
            for (const auto& child : children) {
                // The key must be set before SaveToFile, because an item uses its own key there to
                // replace its responses; with a stale key they would be stored under another
                // question.
                takeKey(*child);
                child->SetTable(query.get());
                // SaveToFile only fills fields of the current row, so a new row must be open
                // before it and posted after it. An item's responses are therefore written before
                // the item's own row is posted.
                query->Append();
                child->SaveToFile();
                query->Post();
                child->SetTable(nullptr);
            }
        }

    private:
        // Opens the rows in their order, ready to be appended to.
        void Open(TtwQuery& query) const
        {
            query.SQL() =
                QStringList {QStringLiteral("SELECT * FROM ") + FTable, Where(), QStringLiteral("ORDER BY ") + FOrder};
            query.Params() = FParams;
            // Names the table that appended rows are written to, which Replace needs; Load only
            // reads.
            query.SetUpdateTable(FTable);
            query.Open();
        }

        QString Where() const
        {
            // Used by both the DELETE and the SELECT, so the rows replaced are exactly those that
            // would be loaded. At least one condition must have been added, or the clause would be
            // incomplete.
            return QStringLiteral("WHERE ") + FConditions.join(QStringLiteral(" AND "));
        }

        QString FTable;
        QString FOrder;
        QStringList FConditions;
        QVariantList FParams;
    };

    // The response rows of a station question's item.
    TChildRows ResponseRows(const TOSCEItemStats& item)
    {
        TChildRows rows(QStringLiteral("oscerespst"), QStringLiteral("respnumber"));
        // Every value comes from the item's current members, so the item must have been read, or
        // given its key, before this is called.
        rows.Equal("qnnumber", item.fNumber)
            .Equal("version", item.fVersion)
            .Equal("testno", item.fTestNo)
            .Equal("itemnumber", item.fItemNo)
            .Equal("bank", item.fBankName)
            .Sheet(item.fSheetNo)
            .Text("subject", item.fSubject)
            .Text("\"filter\"", item.fFilter);
        return rows;
    }

    // The item rows of a station question.
    TChildRows ItemRows(const TOSCEQnStats& question)
    {
        // No condition on sheet or item number: the items of all sheets belong to the question and
        // are loaded and replaced together, in sheet order.
        TChildRows rows(QStringLiteral("osceitst"), QStringLiteral("sheetno, itemnumber"));
        rows.Equal("qnnumber", question.fNumber)
            .Equal("version", question.fVersion)
            .Equal("testno", question.fTestNo)
            .Equal("bank", question.fBankName)
            .Text("subject", question.fSubject)
            .Text("\"filter\"", question.fFilter);
        return rows;
    }

    // Reads the row; a column that cannot be read answers false.
    bool Read(const std::function<void()>& read)
    {
        // Columns read before the failing one have already been stored, so after false the record
        // may be a mixture of old and new values.
        try {
            read();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The texts of a key compare as the statistics match them: NULL as empty.
    bool SameKeyValue(const QVariant& stored, const QVariant& wanted)
    {
        // The type of the wanted value decides the comparison. Only the stored text is trimmed:
        // stored "ABC  " matches "ABC", but a wanted "ABC " matches nothing, so callers pass
        // trimmed texts.
        if (wanted.typeId() == QMetaType::QString) {
            return stored.toString().trimmed() == wanted.toString();
        }
        // toInt() would turn NULL into 0, so it is excluded first; a NULL number matches no wanted
        // number, not even 0.
        return !stored.isNull() && stored.toInt() == wanted.toInt();
    }

    // Moves the table to the first row with the key; false when there is none.
    bool FindRow(TtwDataset* table, const QStringList& columns, const QVariantList& values)
    {
        if (table == nullptr || !table->Active()) {
            return false;
        }
        // Walks the rows in the table's own order and moves its cursor: it stays on the match, or
        // past the last row when there is none. An absent or closed table is not touched.
        for (table->First(); !table->Eof(); table->Next()) {
            bool same = true;
            for (qsizetype i = 0; i < columns.size() && same; ++i) {
                // Columns and values are paired by index, so both lists need the same length and
                // order. The first difference ends the row's comparison.
                same = SameKeyValue(table->FieldByName(columns[i]).Value(), values[i]);
            }
            if (same) {
                return true;
            }
        }
        return false;
    }

    template <typename T>
    bool SameList(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b)
    {
        // Children are compared position by position, so equal children in another order count as
        // different. The size check also keeps b[i] in range.
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i]->Compare(b[i].get())) {
                return false;
            }
        }
        return true;
    }
} // namespace

// --- response ------------------------------------------------------------------------------------------------------

TOSCERespStats::TOSCERespStats(TtwDataset* table)
    : fTable(table)
{}

TtwDataset* TOSCERespStats::Table() const
{
    return fTable;
}

// The pointer is only borrowed: Load and Replace set it to a query they own and clear it again
// before that query goes.
void TOSCERespStats::SetTable(TtwDataset* table)
{
    fTable = table;
}

bool TOSCERespStats::LoadFromFile()
{
    if (fTable == nullptr) {
        return false;
    }
    // Reads the row the table stands on; moving there is up to the caller, through FindRespStats
    // or a loop as in TChildRows::Load.
    return Read([&] { ReadStatsColumns(*fTable, *this, ResponseColumns); });
}

void TOSCERespStats::SaveToFile() const
{
    if (fTable == nullptr) {
        return;
    }
    // Fills the fields of the current row without posting it, as Replace expects.
    WriteStatsColumns(*fTable, *this, ResponseColumns);
}

void TOSCERespStats::Assign(const TOSCERespStats& source)
{
    // The assignment copies every member, the table pointer included, so the target's own table is
    // kept aside and put back. Otherwise a later save would go to the source's table.
    TtwDataset* const table = fTable;
    *this = source;
    fTable = table;
}

bool TOSCERespStats::Compare(const TOSCERespStats* other) const
{
    return other != nullptr && SameStatsColumns(*this, *other, ResponseColumns);
}

bool TOSCERespStats::FindRespStats(int number,
                                   int version,
                                   int testNo,
                                   int sheetNo,
                                   int itemNo,
                                   int respNo,
                                   const QString& subject,
                                   const QString& filter)
{
    // Only positions the table; the members change when LoadFromFile is called afterwards. The
    // bank is not part of the search, so the table should hold the rows of one bank.
    return FindRow(fTable,
                   {QStringLiteral("qnnumber"),
                    QStringLiteral("version"),
                    QStringLiteral("testno"),
                    QStringLiteral("sheetno"),
                    QStringLiteral("itemnumber"),
                    QStringLiteral("respnumber"),
                    QStringLiteral("subject"),
                    QStringLiteral("filter")},
                   {number, version, testNo, sheetNo, itemNo, respNo, subject, filter});
}

// --- item ----------------------------------------------------------------------------------------------------------

TItemStats::TItemStats(TtwDataset* table)
    : fTable(table)
{}

// Defaulted here, as for the other classes; an item does not delete its table.
TItemStats::~TItemStats() = default;

TtwDataset* TItemStats::Table() const
{
    return fTable;
}

void TItemStats::SetTable(TtwDataset* table)
{
    fTable = table;
}

bool TItemStats::Compare(const TItemStats* other) const
{
    return other != nullptr && SameStatsColumns(*this, *other, ItemColumns);
}

bool TItemStats::FindItemStats(int number,
                               int version,
                               int testNo,
                               int itemNo,
                               const QString& subject,
                               const QString& filter)
{
    // Neither bank nor sheet number is compared, so the first row that agrees in the other six
    // values is taken.
    return FindRow(fTable,
                   {QStringLiteral("qnnumber"),
                    QStringLiteral("version"),
                    QStringLiteral("testno"),
                    QStringLiteral("itemnumber"),
                    QStringLiteral("subject"),
                    QStringLiteral("filter")},
                   {number, version, testNo, itemNo, subject, filter});
}

bool TItemStats::LoadFromFile()
{
    if (fTable == nullptr) {
        return false;
    }
    return Read([&] { ReadStatsColumns(*fTable, *this, ItemColumns); });
}

void TItemStats::Assign(const TItemStats& source)
{
    // Goes through the column list rather than plain assignment, so fTable stays as it was.
    CopyStatsColumns(*this, source, ItemColumns);
}

void TItemStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    WriteStatsColumns(*fTable, *this, ItemColumns);
}

TOSCEItemStats::TOSCEItemStats(const QString& bankName, TtwDataset* table)
    : TItemStats(table)
{
    // A starting value only: LoadFromFile replaces it with the row's "bank" column, and saving
    // through a question replaces it with the question's bank.
    fBankName = bankName;
}

TOSCEItemStats::~TOSCEItemStats() = default;

bool TOSCEItemStats::Compare(const TItemStats* other) const
{
    // The cast gives null both for a null argument and for an item of another class, so either
    // compares as different. The responses come last, after the cheaper column checks.
    const auto* item = dynamic_cast<const TOSCEItemStats*>(other);
    return item != nullptr && TItemStats::Compare(other) && SameStatsColumns(*this, *item, OSCEItemColumns)
           && SameList(fResps, item->fResps);
}

bool TOSCEItemStats::LoadFromFile()
{
    // Must come first: it fills the number, version, test, item and text members from which
    // ResponseRows builds its conditions.
    if (!TItemStats::LoadFromFile()) {
        return false;
    }
    ReadStatsColumns(*fTable, *this, OSCEItemColumns);
    // Load appends, so without this a second load would double the responses.
    fResps.clear();
    ResponseRows(*this).Load(*fTable, fResps, [](TtwQuery* row) { return std::make_unique<TOSCERespStats>(row); });
    return true;
}

void TOSCEItemStats::Assign(const TItemStats& source)
{
    TItemStats::Assign(source);
    const auto* item = dynamic_cast<const TOSCEItemStats*>(&source);
    // From an item of another class only the shared columns are taken; this item's own figures and
    // responses stay as they were.
    if (item == nullptr) {
        return;
    }
    CopyStatsColumns(*this, *item, OSCEItemColumns);
    fResps.clear();
    for (const auto& response : item->fResps) {
        // Each response is copied into a new object, so the two items share none and can be
        // changed or saved independently.
        fResps.push_back(std::make_unique<TOSCERespStats>());
        fResps.back()->Assign(*response);
    }
}

void TOSCEItemStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    TItemStats::SaveToFile();
    WriteStatsColumns(*fTable, *this, OSCEItemColumns);

    // The stored responses under the item's current key are replaced as a whole. Each response
    // takes the item's key but keeps its own fRespNo, which tells the responses of one item apart.
    ResponseRows(*this).Replace(*fTable, fResps, [this](TOSCERespStats& response) {
        response.fBankName = fBankName;
        response.fNumber = fNumber;
        response.fVersion = fVersion;
        response.fTestNo = fTestNo;
        response.fSheetNo = fSheetNo;
        response.fItemNo = fItemNo;
        response.fSubject = fSubject;
        response.fFilter = fFilter;
    });
}

// --- question ------------------------------------------------------------------------------------------------------

TQnStats::TQnStats(const QString& bankName, TtwDataset* table)
    : fBankName(bankName)
    , fTable(table)
{}

TQnStats::~TQnStats() = default;

TtwDataset* TQnStats::Table() const
{
    return fTable;
}

void TQnStats::SetTable(TtwDataset* table)
{
    fTable = table;
}

bool TQnStats::Compare(const TQnStats* other) const
{
    // The items are compared as well, in order, so two questions with the same figures but
    // different items are not equal.
    return other != nullptr && SameStatsColumns(*this, *other, QuestionColumns) && SameList(fItems, other->fItems);
}

bool TQnStats::FindQnStats(const QString& bankName,
                           int number,
                           int version,
                           int testNo,
                           const QString& subject,
                           const QString& filter)
{
    // Tables without a subject column are searched by bank, number, version and test number alone.
    // A null table also ends up in the shorter search, where FindRow answers false.
    if (fTable != nullptr && fTable->HasField(QStringLiteral("subject"))) {
        return FindRow(fTable,
                       {QStringLiteral("bank"),
                        QStringLiteral("qnnumber"),
                        QStringLiteral("version"),
                        QStringLiteral("testno"),
                        QStringLiteral("subject"),
                        QStringLiteral("filter")},
                       {bankName, number, version, testNo, subject, filter});
    }
    return FindRow(
        fTable,
        {QStringLiteral("bank"), QStringLiteral("qnnumber"), QStringLiteral("version"), QStringLiteral("testno")},
        {bankName, number, version, testNo});
}

bool TQnStats::LoadFromFile()
{
    // The value lies above the limit of 30 tested in TOSCEQnStats::PartialLoadFromFile, so a full
    // load includes the items.
    return PartialLoadFromFile(999);
}

// The option is ignored at this level, where only the question's own row is read. The items are
// cleared even if reading then fails, so old items never stay beside a newly read row; without a
// table nothing changes.
bool TQnStats::PartialLoadFromFile(int)
{
    if (fTable == nullptr) {
        return false;
    }
    fItems.clear();
    return Read([&] { ReadStatsColumns(*fTable, *this, QuestionColumns); });
}

void TQnStats::Assign(const TQnStats& source)
{
    CopyStatsColumns(*this, source, QuestionColumns);
    fItems.clear();
    for (const auto& item : source.fItems) {
        // NewItem makes an item of the kind this question holds, whatever kind the source has; the
        // item's Assign then takes over what the two kinds share.
        fItems.push_back(NewItem());
        fItems.back()->Assign(*item);
    }
}

void TQnStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    // Writes the question's row only; the items are stored by TOSCEQnStats::SaveToFile.
    WriteStatsColumns(*fTable, *this, QuestionColumns);
}

std::unique_ptr<TItemStats> TQnStats::NewItem() const
{
    return std::make_unique<TItemStats>();
}

bool TOSCEQnStats::Compare(const TQnStats* other) const
{
    const auto* question = dynamic_cast<const TOSCEQnStats*>(other);
    // The base comparison already covers the items, so only the additional columns are left to
    // check.
    return question != nullptr && TQnStats::Compare(other) && SameStatsColumns(*this, *question, OSCEQuestionColumns);
}

bool TOSCEQnStats::PartialLoadFromFile(int options)
{
    // Fills the key that ItemRows needs and empties fItems, to which Load then appends.
    if (!TQnStats::PartialLoadFromFile(options)) {
        return false;
    }
    ReadStatsColumns(*fTable, *this, OSCEQuestionColumns);
    // With 30 the question comes back with its figures and an empty item list; with 31 its items
    // and their responses are loaded too.
    if (options <= 30) {
        return true;
    }
    ItemRows(*this).Load(
        *fTable, fItems, [this](TtwQuery* row) { return std::make_unique<TOSCEItemStats>(fBankName, row); });
    return true;
}

void TOSCEQnStats::Assign(const TQnStats& source)
{
    TQnStats::Assign(source);
    // A source of another class leaves the additional columns of this question unchanged, while
    // the shared columns and the items have been copied.
    if (const auto* question = dynamic_cast<const TOSCEQnStats*>(&source)) {
        CopyStatsColumns(*this, *question, OSCEQuestionColumns);
    }
}

void TOSCEQnStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    // Like the other saves, this fills the table's current row and leaves the posting to the
    // caller; the child rows, by contrast, are posted inside Replace.
    TQnStats::SaveToFile();
    WriteStatsColumns(*fTable, *this, OSCEQuestionColumns);

    // Rows are replaced under the key the question has now. If fTestNo was changed from 3 to 4
    // after loading, the items and responses are written with test 4, and the child rows of test 3
    // stay stored. Each item keeps its own sheet and item number and passes the key on to its
    // responses.
    ItemRows(*this).Replace(*fTable, fItems, [this](TItemStats& item) {
        item.fBankName = fBankName;
        item.fNumber = fNumber;
        item.fVersion = fVersion;
        item.fTestNo = fTestNo;
        item.fSubject = fSubject;
        item.fFilter = fFilter;
    });
}

std::unique_ptr<TItemStats> TOSCEQnStats::NewItem() const
{
    // Created without a table; Replace lends it one while it is saved.
    return std::make_unique<TOSCEItemStats>(fBankName, nullptr);
}
