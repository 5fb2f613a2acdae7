#include "model/CustomBank.h"

#include "data/DatasetRoutines.h"
#include "data/FilterExpression.h"
#include "data/SchemaDefinition.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "model/ModelFields.h"

namespace
{
    bool SameScore(float a, float b)
    {
        return a == b;
    }
} // namespace

TCustomBank::TCustomBank(TtwDataset* dataset)
    : fName(QStringLiteral("New Bank"))
    , fDescription(QStringLiteral("New Bank"))
    , fQnSeparator(QStringLiteral("."))
    , fItemSeparator(QStringLiteral("."))
    , fFileName(QStringLiteral("new"))
    , fQuestions(std::make_unique<TtwTable>())
    , fCategories(std::make_unique<TtwTable>())
    , fQuestionCategories(std::make_unique<TtwTable>())
    , fQuestionLinks(std::make_unique<TtwTable>())
    , fKeywords(std::make_unique<TtwTable>())
{
    SetDataset(dataset);
}

TCustomBank::~TCustomBank() = default;

void TCustomBank::Assign(const TCustomBank* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    fDatabaseType = other->fDatabaseType;
    fFileName = other->fFileName;
    fName = other->fName;
    fDescription = other->fDescription;
    fDirectory = other->fDirectory;
    fDefaultQnStyle = other->fDefaultQnStyle;
    fStatus = other->fStatus;
    fCreateDate = other->fCreateDate;
    fCreator = other->fCreator;
    fChangedDate = other->fChangedDate;
    fChanger = other->fChanger;
    fQnNumbering = other->fQnNumbering;
    fItemNumbering = other->fItemNumbering;
    fQnSeparator = other->fQnSeparator;
    fItemSeparator = other->fItemSeparator;
    fDefaultNoItems = other->fDefaultNoItems;
    fDefaultNoOptions = other->fDefaultNoOptions;
    fKeepOldVersions = other->fKeepOldVersions;
    fCorrectScore = other->fCorrectScore;
    fIncorrectScore = other->fIncorrectScore;
    fVoidScore = other->fVoidScore;
    fBorderDetail.Assign(&other->fBorderDetail);
    fScoreDetail.Assign(&other->fScoreDetail);
}

bool TCustomBank::Compare(const TCustomBank* other) const
{
    return other != nullptr && fDatabaseType == other->fDatabaseType && fFileName == other->fFileName
           && fName == other->fName && fDescription == other->fDescription && fDirectory == other->fDirectory
           && fDefaultQnStyle == other->fDefaultQnStyle && fStatus == other->fStatus
           && fCreateDate == other->fCreateDate && fCreator == other->fCreator && fChangedDate == other->fChangedDate
           && fChanger == other->fChanger && fQnNumbering == other->fQnNumbering
           && fItemNumbering == other->fItemNumbering && fQnSeparator == other->fQnSeparator
           && fItemSeparator == other->fItemSeparator && fDefaultNoItems == other->fDefaultNoItems
           && fDefaultNoOptions == other->fDefaultNoOptions && fKeepOldVersions == other->fKeepOldVersions
           && SameScore(fCorrectScore, other->fCorrectScore) && SameScore(fIncorrectScore, other->fIncorrectScore)
           && SameScore(fVoidScore, other->fVoidScore) && fBorderDetail.Compare(&other->fBorderDetail)
           && fScoreDetail.Compare(&other->fScoreDetail);
}

bool TCustomBank::LoadFromDatabase(const QSqlDatabase& connection, const QString& bankName)
{
    fFileName = bankName;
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
    fOwnedDataset = std::move(query);
    return true;
}

bool TCustomBank::LoadFromFile(TtwDataset* bankTable)
{
    SetDataset(bankTable);
    if (fDataset == nullptr) {
        return false;
    }
    TtwDataset& row = *fDataset;
    const auto field = [&row](const char* column) -> TtwField& { return row.FieldByName(QLatin1String(column)); };
    fFileName = field("filename").AsString().trimmed();
    fName = field("name").AsString().trimmed();
    fDescription = field("description").AsString().trimmed();
    if (fDatabaseType == dtParadox) {
        fDirectory = field("datadirectory").AsString().trimmed();
    }
    fDefaultQnStyle = static_cast<TQuestionStyle>(field("qnstyle").AsInteger());
    fStatus = static_cast<TBankStatus>(field("status").AsInteger());
    fCreateDate = field("created").AsDateTime();
    fCreator = field("createdby").AsString().trimmed();
    fChangedDate = field("changed").AsDateTime();
    fChanger = field("changedby").AsString().trimmed();
    fQnNumbering = static_cast<TNumberStyle>(field("qnnumbering").AsInteger());
    fItemNumbering = static_cast<TNumberStyle>(field("itemnumbering").AsInteger());
    fQnSeparator = field("qnsep").AsString();
    fItemSeparator = field("itemsep").AsString().trimmed();
    fDefaultNoItems = field("numitems").AsInteger();
    fDefaultNoOptions = field("numoptions").AsInteger();
    fKeepOldVersions = ReadFlag(field("keepold"));
    fCorrectScore = float(field("correct").AsFloat());
    fIncorrectScore = float(field("incorrect").AsFloat());
    fVoidScore = float(field("void").AsFloat());
    fBorderDetail.LoadFromFile(&row);
    fScoreDetail.LoadFromFile(&row);
    return true;
}

void TCustomBank::SaveToFile(TtwDataset* bankTable)
{
    if (bankTable != nullptr) {
        SetDataset(bankTable);
    }
    if (fDataset == nullptr || fFileName.isEmpty()) {
        return;
    }
    TtwDataset& row = *fDataset;
    const auto field = [&row](const char* column) -> TtwField& { return row.FieldByName(QLatin1String(column)); };
    const auto text = [&row](const char* column, const QString& value) {
        const QString name = QLatin1String(column);
        row.FieldByName(name).SetAsString(
            CutToColumn(row, name, value, Schema::ColumnWidth(QStringLiteral("banks"), name)));
    };
    text("filename", fFileName);
    text("name", fName);
    text("description", fDescription);
    if (fDatabaseType == dtParadox) {
        text("datadirectory", fDirectory);
    }
    field("qnstyle").SetAsInteger(fDefaultQnStyle);
    field("status").SetAsInteger(fStatus);
    field("created").SetAsDateTime(fCreateDate);
    text("createdby", fCreator);
    field("changed").SetAsDateTime(fChangedDate);
    text("changedby", fChanger);
    field("qnnumbering").SetAsInteger(fQnNumbering);
    field("itemnumbering").SetAsInteger(fItemNumbering);
    text("qnsep", fQnSeparator);
    text("itemsep", fItemSeparator);
    field("numitems").SetAsInteger(fDefaultNoItems);
    field("numoptions").SetAsInteger(fDefaultNoOptions);
    WriteFlag(field("keepold"), fKeepOldVersions);
    field("correct").SetAsFloat(fCorrectScore);
    field("incorrect").SetAsFloat(fIncorrectScore);
    field("void").SetAsFloat(fVoidScore);
    fBorderDetail.SaveToFile(&row);
    fScoreDetail.SaveToFile(&row);
    row.Post();
}

bool TCustomBank::OpenQuestionTable(TtwDataset* table, const QString& tableName)
{
    if (table == nullptr) {
        return true;
    }
    auto* bankTable = qobject_cast<TtwTable*>(table);
    if (bankTable == nullptr) {
        return false;
    }
    bankTable->Close();
    if (fDataset != nullptr) {
        CopyDatasetConnection(*fDataset, *bankTable);
    }
    bankTable->SetTableName(tableName);
    bankTable->SetFilter(QStringLiteral("bank = ") + FilterLiteral(fFileName));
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
        if (!OpenQuestionTable(table, QLatin1String(name))) {
            return false;
        }
    }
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
    if (fOwnedDataset != nullptr && value != nullptr && value != fOwnedDataset.get()) {
        fOwnedDataset.reset();
    }
    if (value == nullptr) {
        return;
    }
    const TDatasetDatabase database = GetDatasetDatabase(value);
    fDataset = database.Dataset;
    fDatabaseType = static_cast<TDatabaseType>(database.Type);
    fDirectory = database.DatabaseName;
    if (fDataset != nullptr && !fDataset->Active()) {
        fDataset->Open();
    }
}

bool TCustomBank::OwnsDataset() const
{
    return fOwnedDataset != nullptr;
}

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

QString TCustomBank::Name() const
{
    return fName;
}

void TCustomBank::SetName(const QString& value)
{
    fName = value;
}

QString TCustomBank::Description() const
{
    return fDescription;
}

void TCustomBank::SetDescription(const QString& value)
{
    fDescription = value;
}

TQuestionStyle TCustomBank::DefaultQnStyle() const
{
    return fDefaultQnStyle;
}

void TCustomBank::SetDefaultQnStyle(TQuestionStyle value)
{
    fDefaultQnStyle = value;
}

TBankStatus TCustomBank::Status() const
{
    return fStatus;
}

void TCustomBank::SetStatus(TBankStatus value)
{
    fStatus = value;
}

QDateTime TCustomBank::CreateDate() const
{
    return fCreateDate;
}

void TCustomBank::SetCreateDate(const QDateTime& value)
{
    fCreateDate = value;
}

QString TCustomBank::Creator() const
{
    return fCreator;
}

void TCustomBank::SetCreator(const QString& value)
{
    fCreator = value;
}

QDateTime TCustomBank::ChangedDate() const
{
    return fChangedDate;
}

void TCustomBank::SetChangedDate(const QDateTime& value)
{
    fChangedDate = value;
}

QString TCustomBank::Changer() const
{
    return fChanger;
}

void TCustomBank::SetChanger(const QString& value)
{
    fChanger = value;
}

TNumberStyle TCustomBank::QnNumbering() const
{
    return fQnNumbering;
}

void TCustomBank::SetQnNumbering(TNumberStyle value)
{
    fQnNumbering = value;
}

TNumberStyle TCustomBank::ItemNumbering() const
{
    return fItemNumbering;
}

void TCustomBank::SetItemNumbering(TNumberStyle value)
{
    fItemNumbering = value;
}

QString TCustomBank::QnSeparator() const
{
    return fQnSeparator;
}

void TCustomBank::SetQnSeparator(const QString& value)
{
    fQnSeparator = value;
}

QString TCustomBank::ItemSeparator() const
{
    return fItemSeparator;
}

void TCustomBank::SetItemSeparator(const QString& value)
{
    fItemSeparator = value;
}

int TCustomBank::DefaultNoItems() const
{
    return fDefaultNoItems;
}

void TCustomBank::SetDefaultNoItems(int value)
{
    fDefaultNoItems = value;
}

int TCustomBank::DefaultNoOptions() const
{
    return fDefaultNoOptions;
}

void TCustomBank::SetDefaultNoOptions(int value)
{
    fDefaultNoOptions = value;
}

bool TCustomBank::KeepOldVersions() const
{
    return fKeepOldVersions;
}

void TCustomBank::SetKeepOldVersions(bool value)
{
    fKeepOldVersions = value;
}

float TCustomBank::CorrectScore() const
{
    return fCorrectScore;
}

void TCustomBank::SetCorrectScore(float value)
{
    fCorrectScore = value;
}

float TCustomBank::IncorrectScore() const
{
    return fIncorrectScore;
}

void TCustomBank::SetIncorrectScore(float value)
{
    fIncorrectScore = value;
}

float TCustomBank::VoidScore() const
{
    return fVoidScore;
}

void TCustomBank::SetVoidScore(float value)
{
    fVoidScore = value;
}

TDatabaseType TCustomBank::DatabaseType() const
{
    return fDatabaseType;
}

void TCustomBank::SetDatabaseType(TDatabaseType value)
{
    fDatabaseType = value;
}

QString TCustomBank::Directory() const
{
    return fDirectory;
}

void TCustomBank::SetDirectory(const QString& value)
{
    fDirectory = value;
}

QString TCustomBank::FileName() const
{
    return fFileName;
}

void TCustomBank::SetFileName(const QString& value)
{
    fFileName = value;
}

TBorder TCustomBank::HeaderBorder() const
{
    return fBorderDetail.HeaderBorder();
}

void TCustomBank::SetHeaderBorder(TBorder value)
{
    fBorderDetail.SetHeaderBorder(value);
}

TBorderLine TCustomBank::HeaderBorderLine() const
{
    return fBorderDetail.HeaderBorderLine();
}

void TCustomBank::SetHeaderBorderLine(TBorderLine value)
{
    fBorderDetail.SetHeaderBorderLine(value);
}

TBorderLineWidth TCustomBank::HeaderBorderWidth() const
{
    return fBorderDetail.HeaderBorderWidth();
}

void TCustomBank::SetHeaderBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.SetHeaderBorderWidth(value);
}

TBorder TCustomBank::QuestionBorder() const
{
    return fBorderDetail.QuestionBorder();
}

void TCustomBank::SetQuestionBorder(TBorder value)
{
    fBorderDetail.SetQuestionBorder(value);
}

TResponseBorderStyle TCustomBank::ResponseBorder() const
{
    return fBorderDetail.ResponseBorder();
}

void TCustomBank::SetResponseBorder(TResponseBorderStyle value)
{
    fBorderDetail.SetResponseBorder(value);
}

TBorderLine TCustomBank::RespBorderLine() const
{
    return fBorderDetail.RespBorderLine();
}

void TCustomBank::SetRespBorderLine(TBorderLine value)
{
    fBorderDetail.SetRespBorderLine(value);
}

TBorderLineWidth TCustomBank::RespBorderWidth() const
{
    return fBorderDetail.RespBorderWidth();
}

void TCustomBank::SetRespBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.SetRespBorderWidth(value);
}

float TCustomBank::BonusMarks() const
{
    return fScoreDetail.BonusMarks();
}

void TCustomBank::SetBonusMarks(float value)
{
    fScoreDetail.SetBonusMarks(value);
}

float TCustomBank::MaxScore() const
{
    return fScoreDetail.MaxScore();
}

void TCustomBank::SetMaxScore(float value)
{
    fScoreDetail.SetMaxScore(value);
}

float TCustomBank::PassMark() const
{
    return fScoreDetail.PassMark();
}

void TCustomBank::SetPassMark(float value)
{
    fScoreDetail.SetPassMark(value);
}

float TCustomBank::WeightedScore() const
{
    return fScoreDetail.WeightedScore();
}

void TCustomBank::SetWeightedScore(float value)
{
    fScoreDetail.SetWeightedScore(value);
}

float TCustomBank::QnMaxScore() const
{
    return fScoreDetail.QnMaxScore();
}

void TCustomBank::SetQnMaxScore(float value)
{
    fScoreDetail.SetQnMaxScore(value);
}

float TCustomBank::QnPassMark() const
{
    return fScoreDetail.QnPassMark();
}

void TCustomBank::SetQnPassMark(float value)
{
    fScoreDetail.SetQnPassMark(value);
}

float TCustomBank::QnWeightedScore() const
{
    return fScoreDetail.QnWeightedScore();
}

void TCustomBank::SetQnWeightedScore(float value)
{
    fScoreDetail.SetQnWeightedScore(value);
}

int TCustomBank::ImportanceDefault() const
{
    return fScoreDetail.ImportanceDefault();
}

void TCustomBank::SetImportanceDefault(int value)
{
    fScoreDetail.SetImportanceDefault(value);
}

bool TCustomBank::PrintGrade() const
{
    return fScoreDetail.PrintGrade();
}

void TCustomBank::SetPrintGrade(bool value)
{
    fScoreDetail.SetPrintGrade(value);
}

bool TCustomBank::GradeFirstOnly() const
{
    return fScoreDetail.GradeFirstOnly();
}

void TCustomBank::SetGradeFirstOnly(bool value)
{
    fScoreDetail.SetGradeFirstOnly(value);
}

bool TCustomBank::PrintGradeScore() const
{
    return fScoreDetail.PrintGradeScore();
}

void TCustomBank::SetPrintGradeScore(bool value)
{
    fScoreDetail.SetPrintGradeScore(value);
}

bool TCustomBank::PrintResponse() const
{
    return fScoreDetail.PrintResponse();
}

void TCustomBank::SetPrintResponse(bool value)
{
    fScoreDetail.SetPrintResponse(value);
}

bool TCustomBank::RespFirstOnly() const
{
    return fScoreDetail.RespFirstOnly();
}

void TCustomBank::SetRespFirstOnly(bool value)
{
    fScoreDetail.SetRespFirstOnly(value);
}

bool TCustomBank::PrintRespScore() const
{
    return fScoreDetail.PrintRespScore();
}

void TCustomBank::SetPrintRespScore(bool value)
{
    fScoreDetail.SetPrintRespScore(value);
}

bool TCustomBank::PrintStation() const
{
    return fScoreDetail.PrintStation();
}

void TCustomBank::SetPrintStation(bool value)
{
    fScoreDetail.SetPrintStation(value);
}

bool TCustomBank::StationFirstOnly() const
{
    return fScoreDetail.StationFirstOnly();
}

void TCustomBank::SetStationFirstOnly(bool value)
{
    fScoreDetail.SetStationFirstOnly(value);
}

bool TCustomBank::PrintStationScore() const
{
    return fScoreDetail.PrintStationScore();
}

void TCustomBank::SetPrintStationScore(bool value)
{
    fScoreDetail.SetPrintStationScore(value);
}

QStringList& TCustomBank::GradeScore()
{
    return fScoreDetail.GradeScore();
}

void TCustomBank::SetGradeScore(const QStringList& value)
{
    fScoreDetail.SetGradeScore(value);
}

QStringList& TCustomBank::GradeText()
{
    return fScoreDetail.GradeText();
}

void TCustomBank::SetGradeText(const QStringList& value)
{
    fScoreDetail.SetGradeText(value);
}

QStringList& TCustomBank::ResponseScore()
{
    return fScoreDetail.ResponseScore();
}

void TCustomBank::SetResponseScore(const QStringList& value)
{
    fScoreDetail.SetResponseScore(value);
}

QStringList& TCustomBank::ResponseText()
{
    return fScoreDetail.ResponseText();
}

void TCustomBank::SetResponseText(const QStringList& value)
{
    fScoreDetail.SetResponseText(value);
}

QStringList& TCustomBank::StationScore()
{
    return fScoreDetail.StationScore();
}

void TCustomBank::SetStationScore(const QStringList& value)
{
    fScoreDetail.SetStationScore(value);
}

QStringList& TCustomBank::StationText()
{
    return fScoreDetail.StationText();
}

void TCustomBank::SetStationText(const QStringList& value)
{
    fScoreDetail.SetStationText(value);
}

QStringList& TCustomBank::ImportanceScore()
{
    return fScoreDetail.ImportanceScore();
}

void TCustomBank::SetImportanceScore(const QStringList& value)
{
    fScoreDetail.SetImportanceScore(value);
}

QStringList& TCustomBank::ImportanceText()
{
    return fScoreDetail.ImportanceText();
}

void TCustomBank::SetImportanceText(const QStringList& value)
{
    fScoreDetail.SetImportanceText(value);
}
