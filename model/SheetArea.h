#pragma once

#include <QByteArray>
#include <QString>

#include "model/ModelDefs.h"
#include "model/SheetDefTypes.h"
#include "model/SheetRect.h"

class TtwDataset;

// One rectangle of a sheet definition's page into which the sheet layout places a header, a question's response
// boxes, a special entry, a footer or a grade, for a station style and a person (a row of areas). Rectangles are
// in 1/100 inch.
class TSheetArea final
{
public:
    TSheetArea() = default;
    TSheetArea(const TSheetArea&) = delete;
    TSheetArea& operator=(const TSheetArea&) = delete;

    // The area a new definition starts from: a response area of 26 lines for every style and person.
    void CreateDefault();
    void Assign(const TSheetArea& source);
    // Every value equal and the texts the same plain text (formatting is not compared).
    bool Compare(const TSheetArea& other) const;
    // Reads the current row of an areas table, a legacy area table or a query: the style, person, sheet type
    // and response number only where the dataset has their columns.
    void LoadData(TtwDataset& dataset);
    // LoadData with the id and the definition's id.
    void LoadFromDatabase(TtwDataset& dataset);
    // Writes the area as its row of areas on the connection: a negative id draws a new one (kept in AreaID), an id
    // without a row is appended with that id.
    void SaveToDatabase(const QString& connectionName);

    int fAreaID = -1;
    int fSheetID = 0;
    int fNumber = 0;
    // ossNone serves every station style.
    TOSCEStnStyle fStyle = ossNone;
    // ptAll is on every person's sheet; stored as the ordinal plus 1, 0 or no column reading as ptAll.
    TPersonType fPerson = ptCandidate;
    TSheetType fSheet = stSheet;
    QString fName;
    bool fQuestion = false;
    TSheetRect fRect;
    // Colours as their stored integers.
    int fBkColour = 0;
    int fFrColour = 0;
    int fFrame = 0;
    TAreaKind fAreaKind = akNone;
    // Rich text; may be empty.
    QByteArray fText;
    // Where the response marks go; all zero for none.
    TSheetRect fRespRect;
    // How many times the area repeats downwards when a definition adds it.
    int fRepeatCount = 0;
    bool fExtensible = false;
    // The response number the area serves: 0 for none, negative numbers counting downwards.
    int fResponseNo = 0;
};
