/*
 * Owns the bank side's datasets and moves them together between two connections: its own,
 * dbADOMain, or one borrowed from its owner. SetDatabase and ShareConnection both close what is in
 * use and then go through Serve, which needs the schema check to pass before it binds the datasets
 * and opens the user table. FConnectionName records which connection is in use, and the remembered
 * bank connection text decides which of the two routes ConnectAgain takes.
 */
#include "data/dmBNADOData.h"

#include "platform/sql/SqlDialect.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "data/ConnectionString.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/twQuery.h"
#include "data/twTable.h"

namespace
{
    TdmBNADOData* CurrentBNADOData = nullptr;

    // Banks that are active (status 2), each with its number of questions that are not deleted (status 3).
    constexpr int ActiveBankStatus = 2;
    constexpr int DeletedQuestionStatus = 3;
} // namespace

TdmBNADOData::TdmBNADOData(QObject* parent)
    : QObject(parent)
    , FBank(new TtwQuery(dtADO, this))
    , FConnectionName(dbADOMain())
{
    FUser = AddTable(QStringLiteral("admin"));
    FQuestion = AddTable(QString());
    FQuestionCat = AddTable(QString());
    FQnCatLink = AddTable(QString());
    FQnQnLink = AddTable(QString());
    FQnKeyword = AddTable(QString());
    FCategory = AddTable(QString());
    FExamItem = AddTable(QString());
    FManifestExam = AddTable(QString());
    FExam = AddTable(QStringLiteral("exams"));
    FExamQn = AddTable(QString());
    FManifests = AddTable(QStringLiteral("manifests"));
    FConfig = AddTable(QStringLiteral("config"));

    FBank->SQL() = {QStringLiteral("SELECT b.*, (SELECT COUNT(*) FROM qn WHERE bank = b.filename AND status <> ?) "
                                   "AS questions FROM banks b")};
    // Fills the ? of the subquery before the query opens. The cast holds because this handler is
    // attached to FBank alone, which is a TtwQuery.
    FBank->SetBeforeOpen([](TtwDataset& dataset) {
        auto& query = static_cast<TtwQuery&>(dataset);
        query.Params() = {DeletedQuestionStatus};
    });
    // Gives the text "status = 2", kept as a dataset filter apart from the SQL; it concerns the
    // bank's status, while the question's status is tested inside the subquery.
    FBank->SetFilter(QStringLiteral("status = ") + QString::number(ActiveBankStatus));
    FBank->SetFiltered(true);
    CurrentBNADOData = this;
}

TdmBNADOData::~TdmBNADOData()
{
    // Runs while the datasets still exist: as children of this object they are deleted later, by
    // the QObject destructor.
    CloseDatabase();
    // A module created later may have taken over the pointer, which must then stay as it is.
    if (CurrentBNADOData == this) {
        CurrentBNADOData = nullptr;
    }
}

TdmBNADOData* TdmBNADOData::Instance()
{
    return CurrentBNADOData;
}

QString TdmBNADOData::dbADOMain()
{
    return QStringLiteral("dbADOMain");
}

TtwTable* TdmBNADOData::AddTable(const QString& tableName)
{
    auto* table = new TtwTable(dtADO, this);
    if (!tableName.isEmpty()) {
        table->SetTableName(tableName);
    }
    // Datasets walks this list, so a table missing from it would be neither closed nor rebound
    // with the others.
    FTables.append(table);
    return table;
}

QList<TtwDataset*> TdmBNADOData::Datasets() const
{
    QList<TtwDataset*> datasets {FBank};
    for (TtwTable* table : FTables) {
        datasets.append(table);
    }
    return datasets;
}

void TdmBNADOData::SetDatabase(const QString& connection, const QString& productCode, const QString& majorUpgradeText)
{
    CloseDatabase();
    // Remembered before connecting, so that ConnectAgain can repeat an attempt that failed.
    // ConnectAgain passes these same fields by reference, so CloseDatabase must not clear them.
    FBankConnection = connection;
    FBankProductCode = productCode;
    OpenSqlConnection(ConnectionParamsOf(connection), dbADOMain());
    if (!Serve(dbADOMain(), productCode, majorUpgradeText)) {
        CloseSqlConnection(dbADOMain());
        throw EDatabaseError(QStringLiteral("Error connecting to database."));
    }
}

void TdmBNADOData::ShareConnection(const QString& connectionName)
{
    CloseDatabase();
    // With the bank database forgotten, a later ConnectAgain shares the main connection instead of
    // returning to the bank.
    FBankConnection.clear();
    FBankProductCode.clear();
    if (!Serve(connectionName, QString(), QString())) {
        throw EDatabaseError(QStringLiteral("Error connecting to database."));
    }
}

void TdmBNADOData::ConnectAgain(const QString& mainConnectionName)
{
    if (FBankConnection.isEmpty()) {
        ShareConnection(mainConnectionName);
        return;
    }
    // The examination database is connected whether or not the bank database is: a window open across the
    // reconnect stores nothing, and its command points the module back when it ends.
    DropErrorsOf([this] { SetDatabase(FBankConnection, FBankProductCode, QString()); });
}

bool TdmBNADOData::Serve(const QString& connectionName, const QString& productCode, const QString& majorUpgradeText)
{
    // The false keeps Qt from opening the connection here; the caller supplies one that is open
    // already.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    bool isNew = false;
    if (!UpgradeDatabaseIfNeeded(db, 0, &isNew, majorUpgradeText, productCode)) {
        return false;
    }
    // Reached only once the check has passed, so a refused database changes neither FNewDatabase
    // nor FDatabaseName.
    FNewDatabase = isNew;
    FDatabaseName = GetCurrentDatabase(db);
    FConnectionName = connectionName;
    // Binding has to precede the opening of the user table, because SetConnection closes every
    // dataset, that one included.
    SetConnection(connectionName);
    FUser->Open();
    return true;
}

void TdmBNADOData::SetConnection(const QString& connectionName)
{
    for (TtwDataset* dataset : Datasets()) {
        dataset->Close();
        dataset->SetDatabaseName(connectionName);
    }
}

void TdmBNADOData::CloseDatabase()
{
    for (TtwDataset* dataset : Datasets()) {
        dataset->Close();
    }
    if (FConnectionName != dbADOMain()) {
        // The shared connection is its owner's to close; the datasets no longer reach it.
        FConnectionName = dbADOMain();
        SetConnection(dbADOMain());
    }
    // The connection need not exist, for instance before the first SetDatabase or while another
    // connection was shared.
    if (QSqlDatabase::contains(dbADOMain())) {
        CloseSqlConnection(dbADOMain());
    }
}

bool TdmBNADOData::Connected() const
{
    // Asking never connects: Database also passes false, so a closed connection is reported as
    // such and not reopened.
    return QSqlDatabase::contains(FConnectionName) && Database().isOpen();
}

QSqlDatabase TdmBNADOData::Database() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

QString TdmBNADOData::ConnectionName() const
{
    return FConnectionName;
}

bool TdmBNADOData::NewDatabase() const
{
    return FNewDatabase;
}

QString TdmBNADOData::DatabaseName() const
{
    return FDatabaseName;
}

// The references returned by this and the following accessors last as long as the module, since a
// change of connection rebinds the same objects and does not replace them.
TtwTable& TdmBNADOData::dsADOUser()
{
    return *FUser;
}

TtwQuery& TdmBNADOData::dsADOBank()
{
    return *FBank;
}

TtwTable& TdmBNADOData::dsADOQuestion()
{
    return *FQuestion;
}

TtwTable& TdmBNADOData::dsADOQuestionCat()
{
    return *FQuestionCat;
}

TtwTable& TdmBNADOData::dsADOQnCatLink()
{
    return *FQnCatLink;
}

TtwTable& TdmBNADOData::dsADOQnQnLink()
{
    return *FQnQnLink;
}

TtwTable& TdmBNADOData::dsADOQnKeyword()
{
    return *FQnKeyword;
}

TtwTable& TdmBNADOData::dsADOCategory()
{
    return *FCategory;
}

TtwTable& TdmBNADOData::dsADOExamItem()
{
    return *FExamItem;
}

TtwTable& TdmBNADOData::dsADOManifestExam()
{
    return *FManifestExam;
}

TtwTable& TdmBNADOData::dsADOExam()
{
    return *FExam;
}

TtwTable& TdmBNADOData::dsADOExamQn()
{
    return *FExamQn;
}

TtwTable& TdmBNADOData::dsADOManifests()
{
    return *FManifests;
}

TtwTable& TdmBNADOData::dsADOConfig()
{
    return *FConfig;
}
