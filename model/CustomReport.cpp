/*
 * Moves one custom report between memory and its row of the customreports table. LoadFromFile
 * takes all five fields from the dataset's current row, while SaveToDatabase leaves the choice of
 * id, the transaction and any retry to SaveDefinitionRow and supplies just the column values
 * through a callback.
 */
#include "model/CustomReport.h"

#include "data/SchemaDefinition.h"
#include "data/twDataset.h"
#include "model/DefinitionRows.h"

void TCustomReport::Assign(const TCustomReport& source)
{
    fCustomID = source.fCustomID;
    fSheetID = source.fSheetID;
    fCustomType = source.fCustomType;
    fName = source.fName;
    fDescription = source.fDescription;
}

bool TCustomReport::Compare(const TCustomReport& other) const
{
    return fCustomID == other.fCustomID && fSheetID == other.fSheetID && fCustomType == other.fCustomType
           && fName == other.fName && fDescription == other.fDescription;
}

void TCustomReport::LoadFromFile(TtwDataset& dataset)
{
    fCustomID = dataset.FieldByName(QStringLiteral("id")).AsInteger();
    fSheetID = dataset.FieldByName(QStringLiteral("sheetid")).AsInteger();
    fCustomType = static_cast<TCustomType>(dataset.FieldByName(QStringLiteral("type")).AsInteger());
    fName = dataset.FieldByName(QStringLiteral("name")).AsString();
    fDescription = dataset.FieldByName(QStringLiteral("description")).AsString();
}

void TCustomReport::SaveToDatabase(const QString& connectionName)
{
    // fCustomID goes in by reference, so a report that had -1 holds its new row id afterwards and
    // a second save edits that row instead of appending another.
    SaveDefinitionRow(connectionName, QStringLiteral("customreports"), fCustomID, [this](TtwDataset& row) {
        row.FieldByName(QStringLiteral("sheetid")).SetAsInteger(fSheetID);
        row.FieldByName(QStringLiteral("name"))
            .SetAsString(Schema::CutToWidth(QStringLiteral("customreports"), QStringLiteral("name"), fName));
        row.FieldByName(QStringLiteral("description")).SetAsString(fDescription);
        row.FieldByName(QStringLiteral("type")).SetAsInteger(fCustomType);
    });
}
