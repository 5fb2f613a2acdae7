/*
 * Loads sheet and client definitions from the sheets table and hands out copies by file name.
 * LoadSheets fills the lists; LoadSheet and LoadClient search them first and turn to the caller's
 * dataset only for a name that is not listed. The lists hold what the last LoadSheets read, so a
 * listed definition is served from memory even if its row has changed since.
 */
#include "model/SessionDefinitions.h"

#include <memory>
#include <vector>

#include "data/twQuery.h"
#include "model/ModelNames.h"

namespace
{
    // One query serves both kinds: fileType picks the rows and TDef the class built from them.
    // Each definition is handed to add, which takes ownership.
    template <class TDef, class TAdd>
    void
    LoadDefinitions(const QString& connectionName, const QString& questionLabel, TDefinitionFile fileType, TAdd add)
    {
        TtwQuery query;
        query.SetDatabaseName(connectionName);
        query.SQL() << QStringLiteral("SELECT * FROM sheets WHERE filetype = ? ORDER BY id");
        query.Params() << static_cast<int>(fileType);
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            auto definition = std::make_unique<TDef>(connectionName, questionLabel);
            definition->LoadFromDatabase(&query, {sloFields});
            add(std::move(definition));
        }
    }
} // namespace

TSheetDefs& TSessionDefinitions::SheetList()
{
    return FSheetList;
}

TClientDefs& TSessionDefinitions::ClientList(TOSCEStyle style)
{
    // The style's value is the array index; at() throws std::out_of_range for a value beyond the
    // last style.
    return FClientLists.at(static_cast<std::size_t>(style));
}

void TSessionDefinitions::LoadSheets(const QString& connectionName, const QString& questionLabel)
{
    // Every definition is read (its areas too) before a list changes: a read that fails part-way leaves the lists
    // as they were, never a part of them.
    std::vector<std::unique_ptr<TSheetDef>> sheets;
    LoadDefinitions<TSheetDef>(
        connectionName, questionLabel, dfSheet, [&sheets](std::unique_ptr<TSheetDef> definition) {
            sheets.push_back(std::move(definition));
        });
    std::vector<std::unique_ptr<TClientDef>> clients;
    LoadDefinitions<TClientDef>(
        connectionName, questionLabel, dfClient, [&clients](std::unique_ptr<TClientDef> definition) {
            clients.push_back(std::move(definition));
        });
    // From here the old definitions are released, so pointers to them must not be kept across a
    // reload.
    FSheetList.Clear();
    for (std::unique_ptr<TSheetDef>& definition : sheets) {
        // Copied first, because the move in the next call may empty the pointer before the
        // description is read.
        const QString description = definition->fDescription;
        FSheetList.AddObject(description, std::move(definition));
    }
    for (TClientDefs& list : FClientLists) {
        list.Clear();
    }
    for (std::unique_ptr<TClientDef>& definition : clients) {
        for (std::size_t style = 0; style < FClientLists.size(); ++style) {
            // The position in the array is the style, so OSCEStyleShortNames must follow the same
            // order. A definition whose code matches no style joins no list and is freed with the
            // vector.
            if (definition->fStyle == OSCEStyleShortNames[style]) {
                const QString description = definition->fDescription;
                FClientLists[style].AddObject(description, std::move(definition));
                // The pointer is empty after the move, so another pass would dereference null.
                break;
            }
        }
    }
}

bool TSessionDefinitions::LoadSheet(TSheetDef& definition, const QString& connectionName, TtwDataset& sheets)
{
    const TSheetDef* listed = FSheetList.Find(definition.fFileName);
    if (listed != nullptr) {
        definition.Assign(*listed);
    }
    // Set after Assign, so that the caller's connection holds whatever was copied, and before the
    // table is read.
    definition.fConnection = connectionName;
    return listed != nullptr || LoadFromTable(definition, dfSheet, sheets);
}

bool TSessionDefinitions::LoadClient(TClientDef& definition, const QString& connectionName, TtwDataset& sheets)
{
    bool found = false;
    // Every style's list is searched; if several hold the name, each match is assigned over the
    // one before.
    for (const TClientDefs& list : FClientLists) {
        if (const TClientDef* listed = list.Find(definition.fFileName)) {
            definition.Assign(*listed);
            found = true;
        }
    }
    definition.fConnection = connectionName;
    return found || LoadFromTable(definition, dfClient, sheets);
}

bool TSessionDefinitions::LoadFromTable(TSheetDef& definition, TDefinitionFile fileType, TtwDataset& sheets)
{
    // The dataset is opened on first need and left open, so later lookups can reuse it.
    if (!sheets.Active()) {
        sheets.Open();
    }
    // Definitions are known by their file names whatever the case.
    if (!sheets.Locate(QStringLiteral("filetype;filename"),
                       QVariantList {static_cast<int>(fileType), definition.fFileName},
                       loCaseInsensitive)) {
        return false;
    }
    // Locate has moved the dataset to the matching row, which is the one read here.
    definition.LoadFromDatabase(&sheets, {sloFields, sloDetails});
    return true;
}
