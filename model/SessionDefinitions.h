#pragma once

#include <array>

#include <QString>

#include "model/ClientDefs.h"
#include "model/ModelDefs.h"
#include "model/SheetDefs.h"

class TtwDataset;

// The sheet and client definitions the session loaded from the sheets table: one list of sheet definitions and one
// list of client definitions per examination style, each keyed by description and owning its definitions.
class TSessionDefinitions final
{
public:
    TSessionDefinitions() = default;
    TSessionDefinitions(const TSessionDefinitions&) = delete;
    TSessionDefinitions& operator=(const TSessionDefinitions&) = delete;

    TSheetDefs& SheetList();
    TClientDefs& ClientList(TOSCEStyle style);

    // Reloads every list from the table on the connection (rows and areas); each definition names new areas with
    // the question label. A client definition goes into the list whose style code equals its own exactly. A read that
    // fails raises and leaves the lists as they were.
    void LoadSheets(const QString& connectionName, const QString& questionLabel);
    // Fills the definition with the listed definition of its file name (ignoring case), or else with the table's row
    // of that name in the sheets dataset (row and details); false when neither has one, the definition then as it
    // was but for its connection.
    bool LoadSheet(TSheetDef& definition, const QString& connectionName, TtwDataset& sheets);
    bool LoadClient(TClientDef& definition, const QString& connectionName, TtwDataset& sheets);

private:
    bool LoadFromTable(TSheetDef& definition, TDefinitionFile fileType, TtwDataset& sheets);

    TSheetDefs FSheetList;
    std::array<TClientDefs, osWritten + 1> FClientLists;
};
