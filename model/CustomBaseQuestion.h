#pragma once

#include <QByteArray>
#include <QString>

#include "model/DatasetBinding.h"
#include "model/ModelDefs.h"

class TtwDataset;

// The text part of a bank question: one row of a bank's question table per person type (column language),
// with the rich texts and the item numbering. Used only to carry a station to and from a bank.
class TCustomBaseQuestion final
{
public:
    static constexpr int LevelAll = 999;

    TCustomBaseQuestion() = default;
    TCustomBaseQuestion(const TCustomBaseQuestion&) = delete;
    TCustomBaseQuestion& operator=(const TCustomBaseQuestion&) = delete;

    // Binds the dataset and locates the row of that key, which becomes the current row; any failure gives false.
    bool FindQuestion(TtwDataset* questionTable, int questionNo, int version, int language);
    bool LoadFromFile(TtwDataset* questionTable, const QString& bankName);
    // Takes the key of the current row, then reads that question's row of the bank from BaseTableName on the
    // same connection: at the header-only levels (5, 6, 10, 11, 12, 20, 30) only the key, otherwise also the
    // texts and numbering. Any failure (no such row included) gives false.
    bool PartialLoadFromFile(TtwDataset* questionTable, const QString& bankName, int level);
    // Writes the key, the own bank name (trimmed, NULL when empty), the texts and the numbering into the current
    // row, which the caller has in edit or insert state and posts. Nothing without a dataset.
    void SaveToFile(TtwDataset* questionTable);

    TtwDataset* BaseTable() const;
    void SetBaseTable(TtwDataset* value);
    // The bank table the question's rows are in (set by the program, never by a user's text).
    QString BaseTableName() const;
    void SetBaseTableName(const QString& value);

    // Question number in the bank.
    int fNumber = 0;
    QString fBankName;
    int fVersion = 0;
    // Person type of the row.
    int fLanguage = 0;
    // Rich texts.
    QByteArray fText;
    QByteArray fFeedback;
    QByteArray fNegFeedback;
    TNumberStyle fItemNumbering = nsNone;
    // Text written after item numbers.
    QString fItemSeparator;

private:
    static bool IsHeaderOnly(int level);

    TDatasetBinding FBinding;
    QString FBaseTableName;
};
