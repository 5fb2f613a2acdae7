/*
 * Reads a bank's row into memory, writes it back, and opens the five question tables filtered to
 * that bank's key. The constructor, loading and saving all bind their dataset through SetDataset,
 * which also takes the database type and directory from it. A bound dataset belongs to the caller,
 * except for the query that LoadFromDatabase creates and the bank then keeps. The question tables
 * take their connection from the bound dataset and their filter from fFileName, so both must be in
 * place before OpenQuestionTables is called.
 */
#include "model/CustomBank.h"

#include "data/DatasetRoutines.h"
#include "data/FilterExpression.h"
#include "data/SchemaDefinition.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "model/ModelFields.h"

namespace
{
    bool SameBankScore(float a, float b)
    {
        return a == b;
    }
} // namespace

// The five tables are created once and not replaced later, so references from accessors such as
// Questions stay valid for the bank's life. Opening and closing work on these same objects.
TCustomBank::TCustomBank(TtwDataset* dataset)
    : fQuestions(std::make_unique<TtwTable>())
    , fCategories(std::make_unique<TtwTable>())
    , fQuestionCategories(std::make_unique<TtwTable>())
    , fQuestionLinks(std::make_unique<TtwTable>())
    , fKeywords(std::make_unique<TtwTable>())
{
    SetDataset(dataset);
}

TCustomBank::~TCustomBank() = default;

bool TBankValues::operator==(const TBankValues& other) const
{
    return fDatabaseType == other.fDatabaseType && fFileName == other.fFileName && fName == other.fName
           && fDescription == other.fDescription && fDirectory == other.fDirectory
           && fDefaultQnStyle == other.fDefaultQnStyle && fStatus == other.fStatus && fCreateDate == other.fCreateDate
           && fCreator == other.fCreator && fChangedDate == other.fChangedDate && fChanger == other.fChanger
           && fQnNumbering == other.fQnNumbering && fItemNumbering == other.fItemNumbering
           && fQnSeparator == other.fQnSeparator && fItemSeparator == other.fItemSeparator
           && fDefaultNoItems == other.fDefaultNoItems && fDefaultNoOptions == other.fDefaultNoOptions
           && fKeepOldVersions == other.fKeepOldVersions && SameBankScore(fCorrectScore, other.fCorrectScore)
           && SameBankScore(fIncorrectScore, other.fIncorrectScore) && SameBankScore(fVoidScore, other.fVoidScore);
}

void TCustomBank::Assign(const TCustomBank* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    // The values include the source's key, database type and directory, but the dataset binding
    // and the question tables are not copied. Tables opened afterwards are filtered to the
    // source's key over this bank's own connection.
    fValues = other->fValues;
    fBorderDetail.Assign(&other->fBorderDetail);
    fScoreDetail.Assign(&other->fScoreDetail);
}

bool TCustomBank::Compare(const TCustomBank* other) const
{
    return other != nullptr && fValues == other->fValues && fBorderDetail.Compare(&other->fBorderDetail)
           && fScoreDetail.Compare(&other->fScoreDetail);
}

bool TCustomBank::LoadFromDatabase(const QSqlDatabase& connection, const QString& bankName)
{
    // Set before the lookup, so a bank that is not found still carries the requested name.
    fValues.fFileName = bankName;
    auto query = std::make_unique<TtwQuery>();
    query->SetDatabaseName(connection.connectionName());
    query->SQL() << QStringLiteral("SELECT * FROM banks WHERE filename = ?");
    query->Params() << bankName;
    query->Open();
    if (query->IsEmpty()) {
        return false;
    }
    if (!LoadFromFile(query.get())) {
        return false;
    }
    // LoadFromFile has bound the bank to this query, so the bank must keep it alive. Moving the
    // pointer does not move the query itself, and the binding stays valid.
    fOwnedDataset = std::move(query);
    return true;
}

bool TCustomBank::LoadFromFile(TtwDataset* bankTable)
{
    // SetDataset ignores nullptr, so a call without a table reads the current row of the dataset
    // bound earlier; the result is false only when none is bound.
    SetDataset(bankTable);
    if (fDataset == nullptr) {
        return false;
    }
    TtwDataset& row = *fDataset;
    const auto field = [&row](const char* column) -> TtwField& { return row.FieldByName(QLatin1String(column)); };
    fValues.fFileName = field("filename").AsString().trimmed();
    fValues.fName = field("name").AsString().trimmed();
    fValues.fDescription = field("description").AsString().trimmed();
    // SetDataset has just put the connection's name into fDirectory; for a Paradox bank the folder
    // stored in the row replaces it.
    if (fValues.fDatabaseType == dtParadox) {
        fValues.fDirectory = field("datadirectory").AsString().trimmed();
    }
    fValues.fDefaultQnStyle = static_cast<TQuestionStyle>(field("qnstyle").AsInteger());
    fValues.fStatus = static_cast<TBankStatus>(field("status").AsInteger());
    fValues.fCreateDate = field("created").AsDateTime();
    fValues.fCreator = field("createdby").AsString().trimmed();
    fValues.fChangedDate = field("changed").AsDateTime();
    fValues.fChanger = field("changedby").AsString().trimmed();
    fValues.fQnNumbering = static_cast<TNumberStyle>(field("qnnumbering").AsInteger());
    fValues.fItemNumbering = static_cast<TNumberStyle>(field("itemnumbering").AsInteger());
    // Taken without the trim the other texts get, so blanks count as part of this separator.
    fValues.fQnSeparator = field("qnsep").AsString();
    fValues.fItemSeparator = field("itemsep").AsString().trimmed();
    fValues.fDefaultNoItems = field("numitems").AsInteger();
    fValues.fDefaultNoOptions = field("numoptions").AsInteger();
    fValues.fKeepOldVersions = ReadFlag(field("keepold"));
    fValues.fCorrectScore = float(field("correct").AsFloat());
    fValues.fIncorrectScore = float(field("incorrect").AsFloat());
    fValues.fVoidScore = float(field("void").AsFloat());
    fBorderDetail.LoadFromFile(&row);
    fScoreDetail.LoadFromFile(&row);
    return true;
}

void TCustomBank::SaveToFile(TtwDataset* bankTable)
{
    // A null table means saving to the dataset already bound.
    if (bankTable != nullptr) {
        SetDataset(bankTable);
    }
    if (fDataset == nullptr || fValues.fFileName.isEmpty()) {
        return;
    }
    TtwDataset& row = *fDataset;
    const auto field = [&row](const char* column) -> TtwField& { return row.FieldByName(QLatin1String(column)); };
    // Text goes through CutToColumn with the schema's width for that column of banks, so the
    // stored text can be shorter than the value in memory, which is not changed.
    const auto text = [&row](const char* column, const QString& value) {
        const QString name = QLatin1String(column);
        row.FieldByName(name).SetAsString(
            CutToColumn(row, name, value, Schema::ColumnWidth(QStringLiteral("banks"), name)));
    };
    text("filename", fValues.fFileName);
    text("name", fValues.fName);
    text("description", fValues.fDescription);
    if (fValues.fDatabaseType == dtParadox) {
        text("datadirectory", fValues.fDirectory);
    }
    field("qnstyle").SetAsInteger(fValues.fDefaultQnStyle);
    field("status").SetAsInteger(fValues.fStatus);
    field("created").SetAsDateTime(fValues.fCreateDate);
    text("createdby", fValues.fCreator);
    field("changed").SetAsDateTime(fValues.fChangedDate);
    text("changedby", fValues.fChanger);
    field("qnnumbering").SetAsInteger(fValues.fQnNumbering);
    field("itemnumbering").SetAsInteger(fValues.fItemNumbering);
    text("qnsep", fValues.fQnSeparator);
    text("itemsep", fValues.fItemSeparator);
    field("numitems").SetAsInteger(fValues.fDefaultNoItems);
    field("numoptions").SetAsInteger(fValues.fDefaultNoOptions);
    WriteFlag(field("keepold"), fValues.fKeepOldVersions);
    field("correct").SetAsFloat(fValues.fCorrectScore);
    field("incorrect").SetAsFloat(fValues.fIncorrectScore);
    field("void").SetAsFloat(fValues.fVoidScore);
    // Both records fill the same edited row, so they have to write before the single Post below.
    fBorderDetail.SaveToFile(&row);
    fScoreDetail.SaveToFile(&row);
    row.Post();
}

bool TCustomBank::OpenQuestionTable(TtwDataset* table, const QString& tableName)
{
    // No table counts as nothing to do, not as a failure, so it does not stop a caller that opens
    // several.
    if (table == nullptr) {
        return true;
    }
    auto* bankTable = qobject_cast<TtwTable*>(table);
    if (bankTable == nullptr) {
        return false;
    }
    // Closed first because the connection, table name and filter are about to change; this also
    // lets the same table be reopened for another bank.
    bankTable->Close();
    if (fDataset != nullptr) {
        CopyDatasetConnection(*fDataset, *bankTable);
    }
    bankTable->SetTableName(tableName);
    // The filter holds the key as it is now. After a change of fFileName the table must be opened
    // again to show the new bank's rows.
    bankTable->SetFilter(QStringLiteral("bank = ") + FilterLiteral(fValues.fFileName));
    bankTable->SetFiltered(true);
    bankTable->Open();
    return true;
}

bool TCustomBank::OpenQuestionTables()
{
    const std::pair<TtwTable*, const char*> tables[] = {{fQuestions.get(), "qn"},
                                                        {fCategories.get(), "cat"},
                                                        {fQuestionCategories.get(), "qncat"},
                                                        {fQuestionLinks.get(), "qnqn"},
                                                        {fKeywords.get(), "kwd"}};
    for (const auto& [table, name] : tables) {
        // The base OpenQuestionTable accepts all five tables, so a false result here comes from an
        // override. Tables opened before it stay open, and fQuestionTable keeps its earlier value.
        if (!OpenQuestionTable(table, QLatin1String(name))) {
            return false;
        }
    }
    // Set before the hook runs, so an override of AfterOpenQuestionTables can already use
    // QuestionTable.
    fQuestionTable = fQuestions.get();
    return AfterOpenQuestionTables();
}

void TCustomBank::CloseQuestionTable(TtwDataset* table)
{
    if (table != nullptr && table->Active()) {
        table->Close();
    }
}

void TCustomBank::CloseQuestionTables()
{
    for (TtwTable* table :
         {fQuestions.get(), fCategories.get(), fQuestionCategories.get(), fQuestionLinks.get(), fKeywords.get()}) {
        CloseQuestionTable(table);
    }
    // The hook runs once the tables are closed. fQuestionTable is not reset, so a QuestionTable
    // that is not null need not be open.
    AfterCloseQuestionTables();
}

bool TCustomBank::AfterOpenQuestionTables()
{
    return true;
}

void TCustomBank::AfterCloseQuestionTables() {}

TtwDataset* TCustomBank::Dataset() const
{
    return fDataset;
}

void TCustomBank::SetDataset(TtwDataset* value)
{
    // The owned query is freed only when another dataset takes its place; nullptr or the query
    // itself leaves it alone. Until the assignment below, fDataset may still point at the freed
    // query, so it must not be used in between.
    if (fOwnedDataset != nullptr && value != nullptr && value != fOwnedDataset.get()) {
        fOwnedDataset.reset();
    }
    if (value == nullptr) {
        return;
    }
    const TDatasetDatabase database = GetDatasetDatabase(value);
    fDataset = database.Dataset;
    // Each binding overwrites the type and directory, including those that Assign copied from
    // another bank.
    fValues.fDatabaseType = static_cast<TDatabaseType>(database.Type);
    fValues.fDirectory = database.DatabaseName;
    if (fDataset != nullptr && !fDataset->Active()) {
        fDataset->Open();
    }
}

bool TCustomBank::OwnsDataset() const
{
    return fOwnedDataset != nullptr;
}

// Null until OpenQuestionTables has opened the tables for the first time.
TtwDataset* TCustomBank::QuestionTable() const
{
    return fQuestionTable;
}

TtwTable& TCustomBank::Questions() const
{
    return *fQuestions;
}

TtwTable& TCustomBank::Categories() const
{
    return *fCategories;
}

TtwTable& TCustomBank::QuestionCategories() const
{
    return *fQuestionCategories;
}

TtwTable& TCustomBank::QuestionLinks() const
{
    return *fQuestionLinks;
}

TtwTable& TCustomBank::Keywords() const
{
    return *fKeywords;
}

TOSCEBorderDetail& TCustomBank::BorderDetail()
{
    return fBorderDetail;
}

const TOSCEBorderDetail& TCustomBank::BorderDetail() const
{
    return fBorderDetail;
}

TOSCEScoreDetail& TCustomBank::ScoreDetail()
{
    return fScoreDetail;
}

const TOSCEScoreDetail& TCustomBank::ScoreDetail() const
{
    return fScoreDetail;
}

TBankValues& TCustomBank::Values()
{
    return fValues;
}

const TBankValues& TCustomBank::Values() const
{
    return fValues;
}
