/*
 * Finds, loads and writes the columns that a question's row holds. FindQuestion places the bound
 * table on a row, and loading takes the number, version and language from that current row before
 * reading the record again through a query of its own. Saving fills the current row and contains
 * no Edit or Post, so both are left to the caller.
 */
#include "model/CustomBaseQuestion.h"

#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "data/twQuery.h"
#include "model/ModelFields.h"
#include "model/StationFields.h"

namespace
{
    // The width a bank's item separator keeps when the question table is not known.
    constexpr int ItemSeparatorWidth = 10;
} // namespace

bool TCustomBaseQuestion::IsHeaderOnly(int level)
{
    // The levels are single values, not a range: 12 gives true, while 13 falls to the default and
    // has its texts loaded.
    switch (level) {
    case 5:
    case 6:
    case 10:
    case 11:
    case 12:
    case 20:
    case 30:
        return true;
    default:
        return false;
    }
}

bool TCustomBaseQuestion::FindQuestion(TtwDataset* questionTable, int questionNo, int version, int language)
{
    if (questionTable == nullptr) {
        return false;
    }
    try {
        SetBaseTable(questionTable);
        // The bank is not part of this key, so the table should already be restricted to one bank;
        // otherwise another bank's question with the same number, version and language could
        // match.
        return FBinding.Table != nullptr
               && FBinding.Table->Locate(QStringLiteral("qnnumber;version;language"),
                                         QVariantList {questionNo, version, language});
    } catch (const ETwError&) {
        // A dataset error gives the same answer as a question that does not exist.
        return false;
    }
}

bool TCustomBaseQuestion::LoadFromFile(TtwDataset* questionTable, const QString& bankName)
{
    return PartialLoadFromFile(questionTable, bankName, LevelAll);
}

bool TCustomBaseQuestion::PartialLoadFromFile(TtwDataset* questionTable, const QString& bankName, int level)
{
    if (questionTable == nullptr) {
        return false;
    }
    try {
        SetBaseTable(questionTable);
        if (FBinding.Table == nullptr) {
            return false;
        }
        TtwDataset& current = *FBinding.Table;
        // The key comes from wherever the table stands, so the caller must have placed it on the
        // wanted row.
        fNumber = current.FieldByName(QStringLiteral("qnnumber")).AsInteger();
        fVersion = current.FieldByName(QStringLiteral("version")).AsInteger();
        fLanguage = current.FieldByName(QStringLiteral("language")).AsInteger();
        fBankName = current.FieldByName(QStringLiteral("bank")).AsString();
        // A name set beforehand wins over that of the bound table. Once filled, it also stays for
        // later loads, even when another table is bound.
        if (FBaseTableName.isEmpty()) {
            FBaseTableName = FBinding.TableName;
        }
        if (FBaseTableName.isEmpty()) {
            return false;
        }
        const bool headerOnly = IsHeaderOnly(level);
        TtwQuery query;
        CopyDatasetConnection(current, query);
        query.SQL() = QStringList {
            QStringLiteral("SELECT qnnumber, version, language, bank")
                + (headerOnly ? QString() : QStringLiteral(", text, feedback, negfeedback, itemstyle, itemsep")),
            QStringLiteral("FROM ") + current.Dialect().QuoteIdentifier(FBaseTableName),
            QStringLiteral("WHERE qnnumber = ? AND bank = ? AND version = ? AND language = ?")};
        // The bank asked for decides here, not the one in the table's row. If they differ, the
        // query can come back empty and the load fails, although the key members already hold the
        // table's values.
        query.Params() = QVariantList {fNumber, bankName, fVersion, fLanguage};
        query.Open();
        if (query.IsEmpty()) {
            return false;
        }
        fNumber = query.FieldByName(QStringLiteral("qnnumber")).AsInteger();
        fVersion = query.FieldByName(QStringLiteral("version")).AsInteger();
        fLanguage = query.FieldByName(QStringLiteral("language")).AsInteger();
        fBankName = query.FieldByName(QStringLiteral("bank")).AsString();
        // A header-only load leaves the texts, item numbering and separator of an earlier load as
        // they were.
        if (!headerOnly) {
            ReadRowTexts(query, fText, fFeedback, fNegFeedback);
            fItemNumbering = static_cast<TNumberStyle>(query.FieldByName(QStringLiteral("itemstyle")).AsInteger());
            fItemSeparator = query.FieldByName(QStringLiteral("itemsep")).AsString();
        }
    } catch (const ETwError&) {
        return false;
    }
    return true;
}

void TCustomBaseQuestion::SaveToFile(TtwDataset* questionTable)
{
    if (questionTable == nullptr) {
        return;
    }
    SetBaseTable(questionTable);
    // Binding can leave no table even for a dataset that is not null, hence this second test.
    if (FBinding.Table == nullptr) {
        return;
    }
    TtwDataset& row = *FBinding.Table;
    WriteRowKey(row, fNumber, fVersion, fLanguage, fBankName);
    WriteRowTexts(row, fText, fFeedback, fNegFeedback);
    row.FieldByName(QStringLiteral("itemstyle")).SetAsInteger(fItemNumbering);
    row.FieldByName(QStringLiteral("itemsep"))
        .SetAsString(CutToColumn(row, QStringLiteral("itemsep"), fItemSeparator, ItemSeparatorWidth));
}

TtwDataset* TCustomBaseQuestion::BaseTable() const
{
    return FBinding.Table;
}

void TCustomBaseQuestion::SetBaseTable(TtwDataset* value)
{
    FBinding.Bind(value);
}

QString TCustomBaseQuestion::BaseTableName() const
{
    return FBaseTableName;
}

// Setting an empty name makes the next load take the bound table's name again.
void TCustomBaseQuestion::SetBaseTableName(const QString& value)
{
    FBaseTableName = value;
}
