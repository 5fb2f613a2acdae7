#pragma once

#include <QObject>

class TtwTable;

// The bank side's tables as the bank model uses them: banks, categories, questions and their links and keywords,
// bank examinations with their questions and items, manifests and their examinations. SetDatasets binds them to
// the bank connection (dbADOMain of TdmBNADOData), to the legacy bank database, or to nothing.
class TdmBNData final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmBNData)

public:
    explicit TdmBNData(QObject* parent = nullptr);
    ~TdmBNData() override;

    static TdmBNData* Instance();

    // databaseType is the ordinal of the program's database type: 0 the legacy Paradox bank database (whose
    // tables cannot be read here: opening them raises), 1 the SQL database behind TdmBNADOData, 2 none.
    void SetDatasets(int databaseType);

    TtwTable& dsBank();
    TtwTable& dsCategory();
    TtwTable& dsQuestion();
    TtwTable& dsQuestionCat();
    TtwTable& dsQnCatLink();
    TtwTable& dsQnQnLink();
    TtwTable& dsQnKeyword();
    TtwTable& dsExam();
    TtwTable& dsExamQn();
    TtwTable& dsExamItem();
    TtwTable& dsManifests();
    TtwTable& dsManifestExam();

private:
    enum TFacade
    {
        fBank,
        fCategory,
        fQuestion,
        fQuestionCat,
        fQnCatLink,
        fQnQnLink,
        fQnKeyword,
        fExam,
        fExamQn,
        fExamItem,
        fManifests,
        fManifestExam,
        fCount
    };

    TtwTable& Facade(TFacade facade);

    TtwTable* FFacades[fCount] = {};
};

// Points the bank side back at the examination database once a command that used a bank database is done: the bank
// tables let go of the bank database, and the bank module serves the examination database through the main
// connection again, its own connection closed, so that no second connection stays open for the rest of the session.
// Raises as TdmBNADOData::ShareConnection (a lost main connection, say).
void ServeBankSideFromMainConnection();
