#pragma once

#include <QString>

class TtwDataset;

// What a custom report of a definition is; the report and export services pick their custom code by its name.
enum TCustomType : int
{
    ctNone,
    ctExport,
    ctReport,
    ctImport
};

// A named custom export, report or import of a sheet or client definition (a row of customreports).
class TCustomReport final
{
public:
    void Assign(const TCustomReport& source);
    // Ids, type, name and description equal (texts case-sensitively).
    bool Compare(const TCustomReport& other) const;
    // Reads the current row of customreports.
    void LoadFromFile(TtwDataset& dataset);
    // Writes the report as its row of customreports on the connection (a negative id draws a new one).
    void SaveToDatabase(const QString& connectionName);

    int fCustomID = -1;
    int fSheetID = 0;
    TCustomType fCustomType = ctNone;
    QString fName;
    QString fDescription;
};
