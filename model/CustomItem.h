#pragma once

#include <QByteArray>
#include <QString>

#include "model/CustomItemBase.h"
#include "model/DatasetBinding.h"
#include "model/RichTextTools.h"

class TtwDataset;

// The key, rich texts and score that every item has: a row of an item table (osceit, or a bank's essay items)
// in the examination copy or a bank's copy.
class TCustomItem : public TCustomItemBase
{
public:
    // The load levels: everything, and everything but the three rich texts.
    static constexpr int LevelAll = 999;
    static constexpr int LevelWithoutTexts = 20;

    TCustomItem() = default;

    // Copies the key, the score and the three rich texts (not the binding); nothing for nullptr.
    virtual void Assign(const TCustomItem* other);
    // True when the key and score are equal (NaN equals NaN; the bank name case-sensitively) and the rich texts
    // have the same sizes and plain texts.
    virtual bool Compare(const TCustomItem* other) const;
    // Binds the dataset and locates the item's row, which becomes the current row; any failure gives false.
    virtual bool FindItem(TtwDataset* itemTable, int questionNo, int version, int language, int itemNo);
    virtual bool LoadFromFile(TtwDataset* itemTable);
    // The values of a new item: its number and no score.
    virtual void CreateItem(int itemNo);
    // Finds or replaces in the item's text (option froMainTexts) and in its feedback texts (froFeedbackTexts);
    // result is set when something was found or replaced.
    virtual void
    FindReplace(const QString& findText, const QString& withText, TFindReplaceOptions options, bool& result);
    // Writes the key, bank, rich texts and score into the current row, which the caller has put in edit or
    // insert state and posts; nothing without a dataset.
    virtual void SaveToFile(TtwDataset* itemTable);

    // Binds the dataset and reads its current row (the rich texts unless the level is LevelWithoutTexts); any
    // failure gives false.
    bool PartialLoadFromFile(TtwDataset* itemTable, int level);

    TtwDataset* Table() const;
    void SetTable(TtwDataset* value);
    TDatabaseType DatabaseType() const;
    QString DatabaseName() const;
    QString TableName() const;

    // Bank of a bank copy; empty for the examination copy.
    QString fBankName;
    // Rich texts.
    QByteArray fFeedback;
    QByteArray fNegFeedback;
    QByteArray fText;
    // Number of the item within its station and person type, from 0.
    int fItemNo = 0;
    // Person type of the item's sheet (column language).
    int fLanguage = 0;
    // Station number.
    int fNumber = 0;
    // NaN when not set.
    float fScore = 0;
    int fVersion = 0;

protected:
    // Binds the dataset and reads its current row; raises the dataset's errors. False without a dataset.
    bool ReadRow(TtwDataset* itemTable, int level);

private:
    TDatasetBinding FBinding;
};
