#pragma once

#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>

class TtwDataset;

// The statistics an examination hands to the bank product, as rows of its statistics tables: one per station
// question (oscest, or the statistics table of the bank question's style), one per item (osceitst) and one per
// response (oscerespst), keyed by bank, question number, version and test, and by subject and filter (the subset of
// candidates; empty for the whole examination). Each record reads itself from, and writes itself into, the current
// row of its table (the caller puts the row into edit or append state and posts it); a question record replaces its
// item rows and an item record its response rows when saved. Missing figures are NaN in a record and NULL in a row.
// An empty subject or filter matches both '' and NULL. Every value reaches the database bound.

// A response row (oscerespst).
class TOSCERespStats final
{
public:
    explicit TOSCERespStats(TtwDataset* table = nullptr);

    TtwDataset* Table() const;
    void SetTable(TtwDataset* table);

    // False without a table or when a column cannot be read.
    bool LoadFromFile();
    // Nothing without a table.
    void SaveToFile() const;
    void Assign(const TOSCERespStats& source);
    // Every field equal (two NaNs equal); none: false.
    bool Compare(const TOSCERespStats* other) const;
    // Moves the table to the row of that key; false without a table or when there is none.
    bool FindRespStats(int number,
                       int version,
                       int testNo,
                       int sheetNo,
                       int itemNo,
                       int respNo,
                       const QString& subject,
                       const QString& filter);

    QString fBankName;
    int fNumber = 0;
    int fVersion = 0;
    int fTestNo = 0;
    int fSheetNo = 0;
    int fItemNo = 0;
    int fRespNo = 0;
    QString fSubject;
    QString fFilter;
    int fCandCount = 0;
    int fNoPassed = 0;
    float fMean = 0;
    float fStdDev = 0;
    float fFacility = 0;
    float fCorrCoeff = 0;

private:
    TtwDataset* fTable = nullptr;
};

// An item row (osceitst): the columns every question style shares.
class TItemStats
{
public:
    explicit TItemStats(TtwDataset* table = nullptr);
    virtual ~TItemStats();
    TItemStats(const TItemStats&) = delete;
    TItemStats& operator=(const TItemStats&) = delete;

    TtwDataset* Table() const;
    void SetTable(TtwDataset* table);

    virtual bool Compare(const TItemStats* other) const;
    virtual bool
    FindItemStats(int number, int version, int testNo, int itemNo, const QString& subject, const QString& filter);
    virtual bool LoadFromFile();
    virtual void Assign(const TItemStats& source);
    virtual void SaveToFile();

    QString fBankName;
    int fNumber = 0;
    int fVersion = 0;
    int fTestNo = 0;
    int fItemNo = 0;
    QString fSubject;
    QString fFilter;
    int fCandCount = 0;

protected:
    TtwDataset* fTable = nullptr;
};

// An item of a station question, with its responses.
class TOSCEItemStats final : public TItemStats
{
public:
    TOSCEItemStats(const QString& bankName, TtwDataset* table);
    ~TOSCEItemStats() override;

    bool Compare(const TItemStats* other) const override;
    // Also its response rows, in response order.
    bool LoadFromFile() override;
    void Assign(const TItemStats& source) override;
    // Also replaces its response rows (those of its key, sheet, subject and filter) with its responses.
    void SaveToFile() override;

    float fCorrCoeff = 0;
    float fFacility = 0;
    float fMean = 0;
    float fStdDev = 0;
    int fNoPassed = 0;
    // The person whose sheet holds the item: 0 candidate, 1 examiner, 2 role player.
    int fSheetNo = 0;
    std::vector<std::unique_ptr<TOSCERespStats>> fResps;
};

// A question row: the columns every question style shares.
class TQnStats
{
public:
    TQnStats(const QString& bankName, TtwDataset* table);
    virtual ~TQnStats();
    TQnStats(const TQnStats&) = delete;
    TQnStats& operator=(const TQnStats&) = delete;

    TtwDataset* Table() const;
    void SetTable(TtwDataset* table);

    virtual bool Compare(const TQnStats* other) const;
    // With a subject column the key includes subject and filter.
    virtual bool FindQnStats(const QString& bankName,
                             int number,
                             int version,
                             int testNo,
                             const QString& subject,
                             const QString& filter);
    bool LoadFromFile();
    // Options above 30 also load the item rows.
    virtual bool PartialLoadFromFile(int options);
    virtual void Assign(const TQnStats& source);
    virtual void SaveToFile();

    QString fBankName;
    int fNumber = 0;
    int fVersion = 0;
    int fTestNo = 0;
    QDateTime fTestDate;
    QString fTestName;
    int fTestQnNo = 0;
    QString fSubject;
    QString fFilter;
    int fNoOfCands = 0;
    float fMean = 0;
    float fStdDev = 0;
    std::vector<std::unique_ptr<TItemStats>> fItems;

protected:
    // An empty item of the record's kind.
    virtual std::unique_ptr<TItemStats> NewItem() const;

    TtwDataset* fTable = nullptr;
};

// A station question, with its items.
class TOSCEQnStats final : public TQnStats
{
public:
    using TQnStats::TQnStats;

    bool Compare(const TQnStats* other) const override;
    bool PartialLoadFromFile(int options) override;
    void Assign(const TQnStats& source) override;
    // Also replaces the item rows of its key, subject and filter with its items (none: they are only deleted).
    void SaveToFile() override;

    float fCorrCoeff = 0;
    float fFacility = 0;
    float fPassMark = 0;
    int fNoPassed = 0;

protected:
    std::unique_ptr<TItemStats> NewItem() const override;
};
