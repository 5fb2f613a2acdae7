/*
 * Keeps one table object per bank-side table and rebinds them all in SetDatasets, so that callers
 * can hold the same references whichever database type is chosen. For the SQL type the connection
 * and most table names are taken from TdmBNADOData at that moment; a name set there later arrives
 * only with the next SetDatasets. ServeBankSideFromMainConnection resets these tables first and
 * then moves the bank module to the main connection.
 */
#include "data/dmBNData.h"

#include "data/DatasetRoutines.h"
#include "data/dmBNADOData.h"
#include "data/twQuery.h"
#include "data/twTable.h"

namespace
{
    TdmBNData* CurrentBNData = nullptr;

    constexpr int SqlDatabase = 1;
} // namespace

TdmBNData::TdmBNData(QObject* parent)
    : QObject(parent)
{
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    for (TtwTable*& facade : FFacades) {
        facade = new TtwTable(dtADO, this);
    }
    CurrentBNData = this;
}

TdmBNData::~TdmBNData()
{
    // Cleared only if no module created later has taken its place.
    if (CurrentBNData == this) {
        CurrentBNData = nullptr;
    }
}

TdmBNData* TdmBNData::Instance()
{
    return CurrentBNData;
}

void TdmBNData::SetDatasets(int databaseType)
{
    // May be null, and then the facades get no connection here. The array below must follow the
    // order of TFacade: index 1, fCategory, pairs with dsADOCategory. The entry for fBank is null
    // because the bank module's counterpart is a query, not a table.
    TdmBNADOData* bank = TdmBNADOData::Instance();
    // The bank connection's dataset of the same name, whose table (once the bank model names it) the facade takes.
    TtwTable* const namesakes[fCount] = {nullptr,
                                         bank ? &bank->dsADOCategory() : nullptr,
                                         bank ? &bank->dsADOQuestion() : nullptr,
                                         bank ? &bank->dsADOQuestionCat() : nullptr,
                                         bank ? &bank->dsADOQnCatLink() : nullptr,
                                         bank ? &bank->dsADOQnQnLink() : nullptr,
                                         bank ? &bank->dsADOQnKeyword() : nullptr,
                                         bank ? &bank->dsADOExam() : nullptr,
                                         bank ? &bank->dsADOExamQn() : nullptr,
                                         bank ? &bank->dsADOExamItem() : nullptr,
                                         bank ? &bank->dsADOManifests() : nullptr,
                                         bank ? &bank->dsADOManifestExam() : nullptr};
    for (int i = 0; i < fCount; ++i) {
        TtwTable& facade = *FFacades[i];
        facade.Close();
        // The ordinal is cast as it stands, so TDatasetType has to number its values in the same
        // way as databaseType.
        facade.SetDatasetType(static_cast<TDatasetType>(databaseType));
        if (databaseType == SqlDatabase && bank) {
            facade.SetDatabaseName(TdmBNADOData::dbADOMain());
            // A namesake without a table name is passed over, and the facade keeps whatever name
            // it had from an earlier call.
            if (namesakes[i] && !namesakes[i]->TableName().isEmpty()) {
                facade.SetTableName(namesakes[i]->TableName());
            }
        }
    }
    // These three names are fixed, so they are set for every database type, even without a bank
    // module.
    FFacades[fBank]->SetTableName(QStringLiteral("banks"));
    FFacades[fExam]->SetTableName(QStringLiteral("exams"));
    FFacades[fManifests]->SetTableName(QStringLiteral("manifests"));
}

TtwTable& TdmBNData::Facade(TFacade facade)
{
    return *FFacades[facade];
}

TtwTable& TdmBNData::dsBank()
{
    return Facade(fBank);
}

TtwTable& TdmBNData::dsCategory()
{
    return Facade(fCategory);
}

TtwTable& TdmBNData::dsQuestion()
{
    return Facade(fQuestion);
}

TtwTable& TdmBNData::dsQuestionCat()
{
    return Facade(fQuestionCat);
}

TtwTable& TdmBNData::dsQnCatLink()
{
    return Facade(fQnCatLink);
}

TtwTable& TdmBNData::dsQnQnLink()
{
    return Facade(fQnQnLink);
}

TtwTable& TdmBNData::dsQnKeyword()
{
    return Facade(fQnKeyword);
}

TtwTable& TdmBNData::dsExam()
{
    return Facade(fExam);
}

TtwTable& TdmBNData::dsExamQn()
{
    return Facade(fExamQn);
}

TtwTable& TdmBNData::dsExamItem()
{
    return Facade(fExamItem);
}

TtwTable& TdmBNData::dsManifests()
{
    return Facade(fManifests);
}

TtwTable& TdmBNData::dsManifestExam()
{
    return Facade(fManifestExam);
}

void ServeBankSideFromMainConnection()
{
    // Comes first because the facades may be open on dbADOMain, which ShareConnection closes;
    // SetDatasets closes them beforehand.
    if (TdmBNData* data = TdmBNData::Instance()) {
        data->SetDatasets(SqlDatabase);
    }
    // If this raises, the facades have already been closed and stay so.
    if (TdmBNADOData* bank = TdmBNADOData::Instance()) {
        bank->ShareConnection(MainConnectionName());
    }
}
