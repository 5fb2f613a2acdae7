#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TtwDataset;
class TtwQuery;
class TtwTable;

// The bank side's connection (dbADOMain) and its datasets: users, banks with their count of questions,
// examinations, manifests and configuration, and the bank tables that the bank model names when it opens them.
// After start-up the module serves the examination database through the main connection itself (ShareConnection);
// the bank pickers and the export of statistics point it at a bank database instead, on a connection of its own, and
// back at the examination database through the main connection when they are done (ServeBankSideFromMainConnection,
// dmBNData.h), so that no second connection stays open. Both run the schema check and upgrade first.
//
// The user data module stays on the examination database whatever this connection points at: users log on
// and are audited against the examination database only.
class TdmBNADOData final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmBNADOData)

public:
    explicit TdmBNADOData(QObject* parent = nullptr);
    ~TdmBNADOData() override;

    // The module the program created (the last one alive), or none.
    static TdmBNADOData* Instance();
    // The Qt SQL connection name of dbADOMain.
    static QString dbADOMain();

    // Connects dbADOMain to the database of the connection text (see ConnectionString.h), checks and upgrades its
    // schema (productCode: the product to register; empty for this program), and binds every dataset to it.
    // Raises EDatabaseError "Error connecting to database." when the check refuses the database (its reason has
    // been shown already), and the connection's own error when it cannot connect.
    void SetDatabase(const QString& connection, const QString& productCode, const QString& majorUpgradeText);
    // Serves the database of the open connection of that name (the main one, at the examination database) through
    // that connection: checks and upgrades its schema there and binds every dataset to it, rather than opening a
    // second connection to the same database, which would read its schema again. Raises as SetDatabase.
    void ShareConnection(const QString& connectionName);
    // Follows the main connection of that name once it is made, at start-up or anew after a loss: pointed at a bank
    // database, as while a bank command's window is open across a reconnect, the module connects to that database
    // again (left closed when it cannot), so that the command's window meets its own database, not the examination
    // database under the bank's name; otherwise it shares the main connection, raising as ShareConnection.
    void ConnectAgain(const QString& mainConnectionName);
    // Closes every dataset and disconnects dbADOMain; a shared connection stays open for its owner.
    void CloseDatabase();
    bool Connected() const;
    QSqlDatabase Database() const;
    // The name of the connection the datasets are on: dbADOMain, or the connection shared.
    QString ConnectionName() const;

    // Whether the database of the last SetDatabase had no schema yet.
    bool NewDatabase() const;
    // The name of the connected database.
    QString DatabaseName() const;

    TtwTable& dsADOUser();
    TtwQuery& dsADOBank();
    TtwTable& dsADOQuestion();
    TtwTable& dsADOQuestionCat();
    TtwTable& dsADOQnCatLink();
    TtwTable& dsADOQnQnLink();
    TtwTable& dsADOQnKeyword();
    TtwTable& dsADOCategory();
    TtwTable& dsADOExamItem();
    TtwTable& dsADOManifestExam();
    TtwTable& dsADOExam();
    TtwTable& dsADOExamQn();
    TtwTable& dsADOManifests();
    TtwTable& dsADOConfig();

private:
    // Checks and upgrades the schema of the open connection of that name and binds every dataset to it; false when
    // the check refuses the database (its reason has been shown).
    bool Serve(const QString& connectionName, const QString& productCode, const QString& majorUpgradeText);
    void SetConnection(const QString& connectionName);
    QList<TtwDataset*> Datasets() const;
    TtwTable* AddTable(const QString& tableName);

    QList<TtwTable*> FTables;
    TtwTable* FUser = nullptr;
    TtwQuery* FBank = nullptr;
    TtwTable* FQuestion = nullptr;
    TtwTable* FQuestionCat = nullptr;
    TtwTable* FQnCatLink = nullptr;
    TtwTable* FQnQnLink = nullptr;
    TtwTable* FQnKeyword = nullptr;
    TtwTable* FCategory = nullptr;
    TtwTable* FExamItem = nullptr;
    TtwTable* FManifestExam = nullptr;
    TtwTable* FExam = nullptr;
    TtwTable* FExamQn = nullptr;
    TtwTable* FManifests = nullptr;
    TtwTable* FConfig = nullptr;
    bool FNewDatabase = false;
    QString FDatabaseName;
    QString FConnectionName;
    // The bank database the module was pointed at (SetDatabase), until it shares the main connection again.
    QString FBankConnection;
    QString FBankProductCode;
};
