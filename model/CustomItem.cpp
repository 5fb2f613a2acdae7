/*
 * Moves the common part of an item between memory and the current row of a dataset. Methods that
 * take a dataset bind it through SetTable and then work on FBinding.Table, which they test for
 * nullptr before use. Loading runs from LoadFromFile through PartialLoadFromFile to ReadRow;
 * ReadRow lets the dataset's errors pass, and PartialLoadFromFile turns ETwError into false.
 * Saving only fills the row's fields, so edit state and posting stay with the caller.
 */
#include "model/CustomItem.h"

#include <cmath>

#include <QtNumeric>

#include "foundation/Exceptions.h"
#include "data/twDataset.h"
#include "model/RichTextTools.h"
#include "model/StationFields.h"

void TCustomItem::Assign(const TCustomItem* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    fNumber = other->fNumber;
    fBankName = other->fBankName;
    fVersion = other->fVersion;
    fLanguage = other->fLanguage;
    fItemNo = other->fItemNo;
    fScore = other->fScore;
    fText = other->fText;
    fFeedback = other->fFeedback;
    fNegFeedback = other->fNegFeedback;
}

bool TCustomItem::Compare(const TCustomItem* other) const
{
    if (other == nullptr) {
        return false;
    }
    // NaN is unequal to itself, so without the isnan test two items without a score would never
    // compare equal.
    const bool sameScore = (std::isnan(fScore) && std::isnan(other->fScore)) || fScore == other->fScore;
    // && stops at the first difference, so SameRichText runs only when the keys and all three byte
    // sizes agree. The size test also makes two texts with the same words unequal when their
    // formatting takes a different number of bytes.
    return fNumber == other->fNumber && fBankName == other->fBankName && fVersion == other->fVersion
           && fLanguage == other->fLanguage && fItemNo == other->fItemNo && fText.size() == other->fText.size()
           && fFeedback.size() == other->fFeedback.size() && fNegFeedback.size() == other->fNegFeedback.size()
           && SameRichText(fText, other->fText) && SameRichText(fFeedback, other->fFeedback)
           && SameRichText(fNegFeedback, other->fNegFeedback) && sameScore;
}

bool TCustomItem::FindItem(TtwDataset* itemTable, int questionNo, int version, int language, int itemNo)
{
    if (itemTable == nullptr) {
        return false;
    }
    try {
        SetTable(itemTable);
        // The values must stand in the order of the field names. Neither bank nor examination is
        // part of this key, so the dataset passed in decides whose items are searched.
        return FBinding.Table != nullptr
               && FBinding.Table->Locate(QStringLiteral("qnnumber;version;language;itemnumber"),
                                         QVariantList {questionNo, version, language, itemNo});
    } catch (const ETwError&) {
        return false;
    }
}

bool TCustomItem::LoadFromFile(TtwDataset* itemTable)
{
    return PartialLoadFromFile(itemTable, LevelAll);
}

bool TCustomItem::PartialLoadFromFile(TtwDataset* itemTable, int level)
{
    try {
        // The members are filled one by one, so after a failure those read before the error
        // already hold the new row's values.
        return ReadRow(itemTable, level);
    } catch (const ETwError&) {
        return false;
    }
}

bool TCustomItem::ReadRow(TtwDataset* itemTable, int level)
{
    if (itemTable == nullptr) {
        return false;
    }
    SetTable(itemTable);
    if (FBinding.Table == nullptr) {
        return false;
    }
    TtwDataset& row = *FBinding.Table;
    fNumber = row.FieldByName(QStringLiteral("qnnumber")).AsInteger();
    fVersion = row.FieldByName(QStringLiteral("version")).AsInteger();
    fLanguage = row.FieldByName(QStringLiteral("language")).AsInteger();
    fBankName = row.FieldByName(QStringLiteral("bank")).AsString();
    fItemNo = row.FieldByName(QStringLiteral("itemnumber")).AsInteger();
    // When skipped, the three texts keep what they held before; they are not cleared.
    if (level != LevelWithoutTexts) {
        ReadRowTexts(row, fText, fFeedback, fNegFeedback);
    }
    fScore = static_cast<float>(row.FieldByName(QStringLiteral("score")).AsFloatOrNaN());
    return true;
}

// Key and texts stay as they are; the caller fills them in.
void TCustomItem::CreateItem(int itemNo)
{
    fItemNo = itemNo;
    fScore = qQNaN();
}

void TCustomItem::FindReplace(const QString& findText,
                              const QString& withText,
                              TFindReplaceOptions options,
                              bool& result)
{
    // The two options are independent, and both may apply in one call. The leading :: is needed
    // because the member of the same name hides the free function here.
    if (options.Contains(froMainTexts)) {
        ::FindReplace(fText, findText, withText, options, result);
    }
    if (options.Contains(froFeedbackTexts)) {
        ::FindReplace(fFeedback, findText, withText, options, result);
        ::FindReplace(fNegFeedback, findText, withText, options, result);
    }
}

void TCustomItem::SaveToFile(TtwDataset* itemTable)
{
    if (itemTable == nullptr) {
        return;
    }
    SetTable(itemTable);
    if (FBinding.Table == nullptr) {
        return;
    }
    TtwDataset& row = *FBinding.Table;
    WriteRowKey(row, fNumber, fVersion, fLanguage, fBankName);
    row.FieldByName(QStringLiteral("itemnumber")).SetAsInteger(fItemNo);
    WriteRowTexts(row, fText, fFeedback, fNegFeedback);
    row.FieldByName(QStringLiteral("score")).SetAsFloat(fScore);
}

TtwDataset* TCustomItem::Table() const
{
    return FBinding.Table;
}

void TCustomItem::SetTable(TtwDataset* value)
{
    FBinding.Bind(value);
}

TDatabaseType TCustomItem::DatabaseType() const
{
    return FBinding.DatabaseType;
}

QString TCustomItem::DatabaseName() const
{
    return FBinding.DatabaseName;
}

QString TCustomItem::TableName() const
{
    return FBinding.TableName;
}
