/*
 * Holds three tables, for candidates, their responses and the examiners, which the first
 * SetConnection creates and later calls only point at another connection. Each time one opens,
 * PrepareExtraFields rebuilds its calculated columns from the current extra-field source, and a
 * handler then spreads the stored extrafields text over those columns row by row. The accessors
 * raise an error until a connection has been given.
 */
#include "data/dmOSCECandData.h"

#include "foundation/Exceptions.h"
#include "data/ExtraFieldSource.h"
#include "data/twExamCandTable.h"
#include "data/twExamTable.h"

namespace
{
    TdmOSCECandData* CurrentOSCECandData = nullptr;

    const QString ExtraFieldsColumn = QStringLiteral("extrafields");
} // namespace

TdmOSCECandData::TdmOSCECandData(QObject* parent)
    : QObject(parent)
{
    CurrentOSCECandData = this;
}

TdmOSCECandData::~TdmOSCECandData()
{
    if (CurrentOSCECandData == this) {
        CurrentOSCECandData = nullptr;
    }
}

TdmOSCECandData* TdmOSCECandData::Instance()
{
    return CurrentOSCECandData;
}

QString TdmOSCECandData::Connection() const
{
    return fConnection;
}

void TdmOSCECandData::SetConnection(const QString& connectionName)
{
    fConnection = connectionName;
    // The three tables are created together, so FCand stands for all of them here, in SetExamNo
    // and in CheckCreated.
    if (!FCand) {
        FCand = new TtwExamTable(dtADO, 0, this);
        FCandResp = new TtwExamCandTable(0, 0, this);
        FExaminer = new TtwExamTable(dtADO, 0, this);
        FCand->SetTableName(QStringLiteral("cands"));
        FCandResp->SetTableName(QStringLiteral("candresps"));
        FExaminer->SetTableName(QStringLiteral("examiners"));
        FCand->SetBeforeOpen([this](TtwDataset& dataset) {
            dataset.SetIndexFieldNames(QStringLiteral("candname"));
            PrepareExtraFields(dataset, true);
        });
        FCandResp->SetBeforeOpen([this](TtwDataset& dataset) { PrepareExtraFields(dataset, true); });
        FExaminer->SetBeforeOpen([this](TtwDataset& dataset) { PrepareExtraFields(dataset, false); });
    }
    FCand->SetDatabaseName(connectionName);
    FCandResp->SetDatabaseName(connectionName);
    FExaminer->SetDatabaseName(connectionName);
}

void TdmOSCECandData::CloseTables()
{
    for (TtwDataset* table :
         {static_cast<TtwDataset*>(FCand), static_cast<TtwDataset*>(FCandResp), static_cast<TtwDataset*>(FExaminer)}) {
        if (table != nullptr) {
            table->Close();
        }
    }
}

int TdmOSCECandData::ExamNo() const
{
    return fExamNo;
}

void TdmOSCECandData::SetExamNo(int examNo)
{
    if (examNo == fExamNo) {
        return;
    }
    fExamNo = examNo;
    if (FCand) {
        FCand->SetExamNo(examNo);
        FCandResp->SetExamNo(examNo);
        FExaminer->SetExamNo(examNo);
    }
}

void TdmOSCECandData::SetExtraFieldSource(const IExtraFieldSource* source)
{
    FExtraFieldSource = source;
}

void TdmOSCECandData::PrepareExtraFields(TtwDataset& dataset, bool withExtraFields)
{
    // The source may describe other columns than at the last opening, so the old ones go first.
    // Taking the entry also forgets it, and a first opening yields an empty list.
    for (const QString& name : FExtraColumns.take(&dataset)) {
        dataset.RemoveCalculatedField(name);
    }
    dataset.SetFieldVisible(ExtraFieldsColumn, false);
    if (!withExtraFields || !FExtraFieldSource) {
        // Also drops a handler left from an opening when there was still a source.
        dataset.SetOnCalcFields(nullptr);
        return;
    }
    const QList<IExtraFieldSource::TColumn> columns = FExtraFieldSource->Columns();
    QStringList added;
    for (const IExtraFieldSource::TColumn& column : columns) {
        // A name already in use is neither added nor recorded, so the next opening does not remove
        // a column this method did not create.
        if (!dataset.HasField(column.Name) && !dataset.HasCalculatedField(column.Name)) {
            dataset.AddCalculatedField(column.Name, column.IsInteger ? QMetaType::Int : QMetaType::QString);
            added.append(column.Name);
        }
    }
    FExtraColumns.insert(&dataset, added);
    // The column list is copied into the handler, so positions keep matching the columns made at
    // this opening. The source is read through the member and tested again, as it can be set to
    // null while the table is open.
    dataset.SetOnCalcFields([this, columns](TtwDataset& rows) {
        const TtwField* stored = rows.FindField(ExtraFieldsColumn);
        if (!stored || !FExtraFieldSource) {
            return;
        }
        const QStringList values = FExtraFieldSource->Values(stored->Value().toString());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            TtwField& field = rows.FieldByName(columns.at(i).Name);
            const QString value = values.value(i);
            if (!columns.at(i).IsInteger) {
                field.SetValue(value);
                continue;
            }
            bool isNumber = false;
            // With a text and an integer column, the values "A" and " 12 " give "A" and 12. A
            // missing value reads as empty text, and an integer column is then cleared, as it is
            // for "x", rather than showing 0.
            const int number = value.trimmed().toInt(&isNumber);
            if (isNumber) {
                field.SetValue(number);
            } else {
                field.Clear();
            }
        }
    });
}

void TdmOSCECandData::CheckCreated() const
{
    if (!FCand) {
        throw EDatabaseError(QStringLiteral("The candidate tables have no connection yet."));
    }
}

TtwExamTable& TdmOSCECandData::dsCand()
{
    CheckCreated();
    return *FCand;
}

TtwExamCandTable& TdmOSCECandData::dsCandResp()
{
    CheckCreated();
    return *FCandResp;
}

TtwExamTable& TdmOSCECandData::dsExaminer()
{
    CheckCreated();
    return *FExaminer;
}
