#include "reporting/BankStatsRecords.h"

#include <cmath>
#include <functional>

#include "foundation/NumberFormat.h"
#include "data/twQuery.h"

namespace
{
    const QString ItemTable = QStringLiteral("osceitst");
    const QString ResponseTable = QStringLiteral("oscerespst");

    float Float(TtwDataset& table, const char* column)
    {
        return float(table.FieldByName(QLatin1String(column)).AsFloatOrNaN());
    }

    void SetFloat(TtwDataset& table, const char* column, float value)
    {
        table.FieldByName(QLatin1String(column)).SetValue(std::isnan(value) ? QVariant() : QVariant(double(value)));
    }

    int Int(TtwDataset& table, const char* column)
    {
        return table.FieldByName(QLatin1String(column)).AsInteger();
    }

    void SetInt(TtwDataset& table, const char* column, int value)
    {
        table.FieldByName(QLatin1String(column)).SetAsInteger(value);
    }

    QString Text(TtwDataset& table, const char* column)
    {
        return table.FieldByName(QLatin1String(column)).AsString().trimmed();
    }

    void SetText(TtwDataset& table, const char* column, const QString& value)
    {
        table.FieldByName(QLatin1String(column)).SetAsString(value);
    }

    // The conditions of the child rows of a record, each value bound.
    class TChildKey
    {
    public:
        TChildKey& Equal(const char* column, const QVariant& value)
        {
            FConditions << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            FParams << value;
            return *this;
        }

        // An empty text matches both '' and NULL.
        TChildKey& Text(const char* column, const QString& value)
        {
            if (value.isEmpty()) {
                FConditions << QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(QLatin1String(column));
            } else {
                Equal(column, value);
            }
            return *this;
        }

        TChildKey& Sheet(int sheetNo)
        {
            FConditions << QStringLiteral("COALESCE(sheetno, 0) = ?");
            FParams << sheetNo;
            return *this;
        }

        // Opens the child rows of the table in the order given, ready to be appended to.
        void Open(TtwQuery& query, const QString& table, const QString& order) const
        {
            query.SQL() =
                QStringList {QStringLiteral("SELECT * FROM ") + table, Where(), QStringLiteral("ORDER BY ") + order};
            query.Params() = FParams;
            query.SetUpdateTable(table);
            query.Open();
        }

        void Delete(TtwQuery& query, const QString& table) const
        {
            query.SQL() = QStringList {QStringLiteral("DELETE FROM ") + table, Where()};
            query.Params() = FParams;
            query.ExecSQL();
        }

    private:
        QString Where() const
        {
            return QStringLiteral("WHERE ") + FConditions.join(QStringLiteral(" AND "));
        }

        QStringList FConditions;
        QVariantList FParams;
    };

    // A query on the record's connection.
    std::unique_ptr<TtwQuery> ChildQuery(const TtwDataset& table)
    {
        auto query = std::make_unique<TtwQuery>();
        query->SetDatabaseName(table.DatabaseName());
        return query;
    }

    // Reads the row; a column that cannot be read answers false.
    bool Read(const std::function<void()>& read)
    {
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
        if (wanted.typeId() == QMetaType::QString) {
            return stored.toString().trimmed() == wanted.toString();
        }
        return !stored.isNull() && stored.toInt() == wanted.toInt();
    }

    // Moves the table to the first row with the key; false when there is none.
    bool FindRow(TtwDataset* table, const QStringList& columns, const QVariantList& values)
    {
        if (table == nullptr || !table->Active()) {
            return false;
        }
        for (table->First(); !table->Eof(); table->Next()) {
            bool same = true;
            for (qsizetype i = 0; i < columns.size() && same; ++i) {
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

void TOSCERespStats::SetTable(TtwDataset* table)
{
    fTable = table;
}

bool TOSCERespStats::LoadFromFile()
{
    if (fTable == nullptr) {
        return false;
    }
    TtwDataset& t = *fTable;
    return Read([&] {
        fBankName = Text(t, "bank");
        fNumber = Int(t, "qnnumber");
        fVersion = Int(t, "version");
        fItemNo = Int(t, "itemnumber");
        fRespNo = Int(t, "respnumber");
        fTestNo = Int(t, "testno");
        fSubject = Text(t, "subject");
        fFilter = Text(t, "filter");
        fCandCount = Int(t, "cands");
        fNoPassed = Int(t, "passed");
        fMean = Float(t, "mean");
        fFacility = Float(t, "facility");
        fStdDev = Float(t, "stddev");
        fCorrCoeff = Float(t, "corrcoeff");
        fSheetNo = Int(t, "sheetno");
    });
}

void TOSCERespStats::SaveToFile() const
{
    if (fTable == nullptr) {
        return;
    }
    TtwDataset& t = *fTable;
    SetText(t, "bank", fBankName);
    SetInt(t, "qnnumber", fNumber);
    SetInt(t, "version", fVersion);
    SetInt(t, "itemnumber", fItemNo);
    SetInt(t, "respnumber", fRespNo);
    SetInt(t, "testno", fTestNo);
    SetText(t, "subject", fSubject);
    SetText(t, "filter", fFilter);
    SetInt(t, "cands", fCandCount);
    SetInt(t, "passed", fNoPassed);
    SetFloat(t, "mean", fMean);
    SetFloat(t, "facility", fFacility);
    SetFloat(t, "stddev", fStdDev);
    SetFloat(t, "corrcoeff", fCorrCoeff);
    SetInt(t, "sheetno", fSheetNo);
}

void TOSCERespStats::Assign(const TOSCERespStats& source)
{
    TtwDataset* const table = fTable;
    *this = source;
    fTable = table;
}

bool TOSCERespStats::Compare(const TOSCERespStats* other) const
{
    return other != nullptr && fBankName == other->fBankName && fNumber == other->fNumber && fVersion == other->fVersion
           && fTestNo == other->fTestNo && fSheetNo == other->fSheetNo && fItemNo == other->fItemNo
           && fRespNo == other->fRespNo && fSubject == other->fSubject && fFilter == other->fFilter
           && fCandCount == other->fCandCount && fNoPassed == other->fNoPassed && SameFloat(fMean, other->fMean)
           && SameFloat(fStdDev, other->fStdDev) && SameFloat(fFacility, other->fFacility)
           && SameFloat(fCorrCoeff, other->fCorrCoeff);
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
    return other != nullptr && fBankName == other->fBankName && fNumber == other->fNumber && fVersion == other->fVersion
           && fTestNo == other->fTestNo && fItemNo == other->fItemNo && fSubject == other->fSubject
           && fFilter == other->fFilter && fCandCount == other->fCandCount;
}

bool TItemStats::FindItemStats(int number,
                               int version,
                               int testNo,
                               int itemNo,
                               const QString& subject,
                               const QString& filter)
{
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
    TtwDataset& t = *fTable;
    return Read([&] {
        fBankName = Text(t, "bank");
        fNumber = Int(t, "qnnumber");
        fVersion = Int(t, "version");
        fItemNo = Int(t, "itemnumber");
        fTestNo = Int(t, "testno");
        fSubject = Text(t, "subject");
        fFilter = Text(t, "filter");
        fCandCount = Int(t, "cands");
    });
}

void TItemStats::Assign(const TItemStats& source)
{
    fBankName = source.fBankName;
    fNumber = source.fNumber;
    fVersion = source.fVersion;
    fTestNo = source.fTestNo;
    fItemNo = source.fItemNo;
    fSubject = source.fSubject;
    fFilter = source.fFilter;
    fCandCount = source.fCandCount;
}

void TItemStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    TtwDataset& t = *fTable;
    SetText(t, "bank", fBankName);
    SetInt(t, "qnnumber", fNumber);
    SetInt(t, "version", fVersion);
    SetInt(t, "itemnumber", fItemNo);
    SetInt(t, "testno", fTestNo);
    SetText(t, "subject", fSubject);
    SetText(t, "filter", fFilter);
    SetInt(t, "cands", fCandCount);
}

TOSCEItemStats::TOSCEItemStats(const QString& bankName, TtwDataset* table)
    : TItemStats(table)
{
    fBankName = bankName;
}

TOSCEItemStats::~TOSCEItemStats() = default;

bool TOSCEItemStats::Compare(const TItemStats* other) const
{
    const auto* item = dynamic_cast<const TOSCEItemStats*>(other);
    return item != nullptr && TItemStats::Compare(other) && SameFloat(fCorrCoeff, item->fCorrCoeff)
           && SameFloat(fFacility, item->fFacility) && SameFloat(fMean, item->fMean)
           && SameFloat(fStdDev, item->fStdDev) && fNoPassed == item->fNoPassed && fSheetNo == item->fSheetNo
           && SameList(fResps, item->fResps);
}

bool TOSCEItemStats::LoadFromFile()
{
    if (!TItemStats::LoadFromFile()) {
        return false;
    }
    TtwDataset& t = *fTable;
    fNoPassed = Int(t, "passed");
    fMean = Float(t, "mean");
    fFacility = Float(t, "facility");
    fStdDev = Float(t, "stddev");
    fCorrCoeff = Float(t, "corrcoeff");
    fSheetNo = Int(t, "sheetno");
    fResps.clear();
    const auto query = ChildQuery(t);
    TChildKey()
        .Equal("qnnumber", fNumber)
        .Equal("version", fVersion)
        .Equal("testno", fTestNo)
        .Equal("itemnumber", fItemNo)
        .Equal("bank", fBankName)
        .Sheet(fSheetNo)
        .Text("subject", fSubject)
        .Text("\"filter\"", fFilter)
        .Open(*query, ResponseTable, QStringLiteral("respnumber"));
    for (query->First(); !query->Eof(); query->Next()) {
        auto response = std::make_unique<TOSCERespStats>(query.get());
        response->LoadFromFile();
        response->SetTable(nullptr);
        fResps.push_back(std::move(response));
    }
    return true;
}

void TOSCEItemStats::Assign(const TItemStats& source)
{
    TItemStats::Assign(source);
    const auto* item = dynamic_cast<const TOSCEItemStats*>(&source);
    if (item == nullptr) {
        return;
    }
    fCorrCoeff = item->fCorrCoeff;
    fFacility = item->fFacility;
    fMean = item->fMean;
    fStdDev = item->fStdDev;
    fNoPassed = item->fNoPassed;
    fSheetNo = item->fSheetNo;
    fResps.clear();
    for (const auto& response : item->fResps) {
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
    TtwDataset& t = *fTable;
    SetInt(t, "passed", fNoPassed);
    SetFloat(t, "mean", fMean);
    SetFloat(t, "facility", fFacility);
    SetFloat(t, "stddev", fStdDev);
    SetFloat(t, "corrcoeff", fCorrCoeff);
    SetInt(t, "sheetno", fSheetNo);

    TChildKey key;
    key.Equal("qnnumber", fNumber)
        .Equal("version", fVersion)
        .Equal("testno", fTestNo)
        .Equal("itemnumber", fItemNo)
        .Equal("bank", fBankName)
        .Sheet(fSheetNo)
        .Text("subject", fSubject)
        .Text("\"filter\"", fFilter);
    const auto query = ChildQuery(t);
    key.Delete(*query, ResponseTable);
    if (fResps.empty()) {
        return;
    }
    key.Open(*query, ResponseTable, QStringLiteral("respnumber"));
    for (const auto& response : fResps) {
        response->fBankName = fBankName;
        response->fNumber = fNumber;
        response->fVersion = fVersion;
        response->fTestNo = fTestNo;
        response->fSheetNo = fSheetNo;
        response->fItemNo = fItemNo;
        response->fSubject = fSubject;
        response->fFilter = fFilter;
        response->SetTable(query.get());
        query->Append();
        response->SaveToFile();
        query->Post();
        response->SetTable(nullptr);
    }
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
    return other != nullptr && fBankName == other->fBankName && fNumber == other->fNumber && fVersion == other->fVersion
           && fTestNo == other->fTestNo && fTestDate == other->fTestDate && fTestName == other->fTestName
           && fTestQnNo == other->fTestQnNo && fSubject == other->fSubject && fFilter == other->fFilter
           && fNoOfCands == other->fNoOfCands && SameFloat(fMean, other->fMean) && SameFloat(fStdDev, other->fStdDev)
           && SameList(fItems, other->fItems);
}

bool TQnStats::FindQnStats(const QString& bankName,
                           int number,
                           int version,
                           int testNo,
                           const QString& subject,
                           const QString& filter)
{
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
    return PartialLoadFromFile(999);
}

bool TQnStats::PartialLoadFromFile(int)
{
    if (fTable == nullptr) {
        return false;
    }
    TtwDataset& t = *fTable;
    fItems.clear();
    return Read([&] {
        fBankName = Text(t, "bank");
        fNumber = Int(t, "qnnumber");
        fVersion = Int(t, "version");
        fTestNo = Int(t, "testno");
        fTestDate = t.FieldByName(QStringLiteral("testdate")).AsDateTime();
        fTestName = Text(t, "testname");
        fSubject = Text(t, "subject");
        fFilter = Text(t, "filter");
        fTestQnNo = Int(t, "testqnno");
        fNoOfCands = Int(t, "cands");
        fMean = Float(t, "mean");
        fStdDev = Float(t, "stddev");
    });
}

void TQnStats::Assign(const TQnStats& source)
{
    fBankName = source.fBankName;
    fNumber = source.fNumber;
    fVersion = source.fVersion;
    fTestNo = source.fTestNo;
    fTestDate = source.fTestDate;
    fTestName = source.fTestName;
    fTestQnNo = source.fTestQnNo;
    fSubject = source.fSubject;
    fFilter = source.fFilter;
    fNoOfCands = source.fNoOfCands;
    fMean = source.fMean;
    fStdDev = source.fStdDev;
    fItems.clear();
    for (const auto& item : source.fItems) {
        fItems.push_back(NewItem());
        fItems.back()->Assign(*item);
    }
}

void TQnStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    TtwDataset& t = *fTable;
    SetText(t, "bank", fBankName);
    SetInt(t, "qnnumber", fNumber);
    SetInt(t, "version", fVersion);
    SetInt(t, "testno", fTestNo);
    t.FieldByName(QStringLiteral("testdate")).SetAsDateTime(fTestDate);
    SetText(t, "testname", fTestName);
    SetText(t, "subject", fSubject);
    SetText(t, "filter", fFilter);
    SetInt(t, "testqnno", fTestQnNo);
    SetInt(t, "cands", fNoOfCands);
    SetFloat(t, "mean", fMean);
    SetFloat(t, "stddev", fStdDev);
}

std::unique_ptr<TItemStats> TQnStats::NewItem() const
{
    return std::make_unique<TItemStats>();
}

bool TOSCEQnStats::Compare(const TQnStats* other) const
{
    const auto* question = dynamic_cast<const TOSCEQnStats*>(other);
    return question != nullptr && TQnStats::Compare(other) && SameFloat(fCorrCoeff, question->fCorrCoeff)
           && SameFloat(fFacility, question->fFacility) && SameFloat(fPassMark, question->fPassMark)
           && fNoPassed == question->fNoPassed;
}

bool TOSCEQnStats::PartialLoadFromFile(int options)
{
    if (!TQnStats::PartialLoadFromFile(options)) {
        return false;
    }
    TtwDataset& t = *fTable;
    fNoPassed = Int(t, "passed");
    fFacility = Float(t, "facility");
    fCorrCoeff = Float(t, "corrcoeff");
    if (t.HasField(QStringLiteral("passmark"))) {
        fPassMark = Float(t, "passmark");
    }
    if (options <= 30) {
        return true;
    }
    const auto query = ChildQuery(t);
    TChildKey()
        .Equal("qnnumber", fNumber)
        .Equal("version", fVersion)
        .Equal("testno", fTestNo)
        .Equal("bank", fBankName)
        .Text("subject", fSubject)
        .Text("\"filter\"", fFilter)
        .Open(*query, ItemTable, QStringLiteral("sheetno, itemnumber"));
    for (query->First(); !query->Eof(); query->Next()) {
        auto item = std::make_unique<TOSCEItemStats>(fBankName, query.get());
        item->LoadFromFile();
        item->SetTable(nullptr);
        fItems.push_back(std::move(item));
    }
    return true;
}

void TOSCEQnStats::Assign(const TQnStats& source)
{
    TQnStats::Assign(source);
    if (const auto* question = dynamic_cast<const TOSCEQnStats*>(&source)) {
        fCorrCoeff = question->fCorrCoeff;
        fFacility = question->fFacility;
        fPassMark = question->fPassMark;
        fNoPassed = question->fNoPassed;
    }
}

void TOSCEQnStats::SaveToFile()
{
    if (fTable == nullptr) {
        return;
    }
    TQnStats::SaveToFile();
    TtwDataset& t = *fTable;
    SetInt(t, "passed", fNoPassed);
    SetFloat(t, "facility", fFacility);
    SetFloat(t, "corrcoeff", fCorrCoeff);
    if (t.HasField(QStringLiteral("passmark"))) {
        SetFloat(t, "passmark", fPassMark);
    }

    TChildKey key;
    key.Equal("qnnumber", fNumber)
        .Equal("version", fVersion)
        .Equal("testno", fTestNo)
        .Equal("bank", fBankName)
        .Text("subject", fSubject)
        .Text("\"filter\"", fFilter);
    const auto query = ChildQuery(t);
    key.Delete(*query, ItemTable);
    if (fItems.empty()) {
        return;
    }
    key.Open(*query, ItemTable, QStringLiteral("sheetno, itemnumber"));
    for (const auto& item : fItems) {
        item->fBankName = fBankName;
        item->fNumber = fNumber;
        item->fVersion = fVersion;
        item->fTestNo = fTestNo;
        item->fSubject = fSubject;
        item->fFilter = fFilter;
        item->SetTable(query.get());
        query->Append();
        item->SaveToFile();
        query->Post();
        item->SetTable(nullptr);
    }
}

std::unique_ptr<TItemStats> TOSCEQnStats::NewItem() const
{
    return std::make_unique<TOSCEItemStats>(fBankName, nullptr);
}
