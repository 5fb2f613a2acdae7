#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class TtwDataset;
class TtwQuery;
class TtwTable;

// The bank side's connection (dbADOMain) and its datasets: users, banks with their count of questions,
// examinations, manifests and configuration, and the bank tables that the bank model names when it opens them.
// After start-up the connection points at the examination database; the bank pickers and the export of statistics
// point it at a bank database instead. Every SetDatabase runs the schema check and upgrade first.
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
    // Closes every dataset and disconnects dbADOMain.
    void CloseDatabase();
    bool Connected() const;
    QSqlDatabase Database() const;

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
};
