/*
 * Moves one sheet area between memory and its table row, and copies and compares areas field by
 * field. Loading runs through LoadData, which tolerates missing columns for the style, person,
 * sheet type and response number; LoadFromDatabase reads the two ids before it. Saving hands
 * SaveDefinitionRow a function that fills the row. A field added to the class has to be added to
 * Assign, Compare, LoadData and SaveToDatabase alike, or it is lost on one of those paths.
 */
#include "model/SheetArea.h"

#include "foundation/RichTextValue.h"
#include "data/SchemaDefinition.h"
#include "data/twDataset.h"
#include "model/DefinitionRows.h"
#include "model/RichTextTools.h"

namespace
{
    // The person is stored as its ordinal plus 1, so that 0 (and a table without the column) means every person.
    TPersonType PersonFromColumn(int value)
    {
        // A stored 3 gives ordinal 2; SaveToDatabase adds the 1 back.
        return value == 0 ? ptAll : static_cast<TPersonType>(value - 1);
    }

    // FindField gives null for a column the dataset lacks, and then the caller's default stands
    // in, so tables and queries without the column can still be read.
    int IntOr(TtwDataset& dataset, const QString& column, int absent)
    {
        const TtwField* field = dataset.FindField(column);
        return field != nullptr ? field->AsInteger() : absent;
    }

    // The column names come in the order left, top, right, bottom; all four are plain strings, so
    // a swapped pair would compile and silently exchange edges.
    TSheetRect
    ReadRect(TtwDataset& dataset, const QString& left, const QString& top, const QString& right, const QString& bottom)
    {
        TSheetRect rect;
        rect.Top = dataset.FieldByName(top).AsInteger();
        rect.Left = dataset.FieldByName(left).AsInteger();
        rect.Bottom = dataset.FieldByName(bottom).AsInteger();
        rect.Right = dataset.FieldByName(right).AsInteger();
        return rect;
    }

    // Takes the names in ReadRect's order, so that a rectangle written here reads back unchanged.
    void WriteRect(TtwDataset& dataset,
                   const TSheetRect& rect,
                   const QString& left,
                   const QString& top,
                   const QString& right,
                   const QString& bottom)
    {
        dataset.FieldByName(top).SetAsInteger(rect.Top);
        dataset.FieldByName(left).SetAsInteger(rect.Left);
        dataset.FieldByName(bottom).SetAsInteger(rect.Bottom);
        dataset.FieldByName(right).SetAsInteger(rect.Right);
    }
} // namespace

// Sets neither the ids nor the text: a fresh object keeps id -1 and is stored as a new row, while
// a reused one keeps its old ids and text.
void TSheetArea::CreateDefault()
{
    fNumber = 1;
    fStyle = ossNone;
    fPerson = ptAll;
    fSheet = stSheet;
    fName = QStringLiteral("Default");
    fQuestion = true;
    fRect = {60, 50, 780, 90};
    fBkColour = 0;
    fFrame = 0;
    fFrColour = 0;
    fAreaKind = akResponse;
    ClearRect(fRespRect);
    fRepeatCount = 26;
    fExtensible = true;
    fResponseNo = 0;
}

void TSheetArea::Assign(const TSheetArea& source)
{
    if (&source == this) {
        return;
    }
    // The ids are copied too, so a copy of a stored area still stands for the same row when it is
    // saved.
    fAreaID = source.fAreaID;
    fSheetID = source.fSheetID;
    fNumber = source.fNumber;
    fStyle = source.fStyle;
    fPerson = source.fPerson;
    fSheet = source.fSheet;
    fName = source.fName;
    fQuestion = source.fQuestion;
    fRect = source.fRect;
    fBkColour = source.fBkColour;
    fFrColour = source.fFrColour;
    fFrame = source.fFrame;
    fAreaKind = source.fAreaKind;
    fText = source.fText;
    fRespRect = source.fRespRect;
    fRepeatCount = source.fRepeatCount;
    fExtensible = source.fExtensible;
    fResponseNo = source.fResponseNo;
}

bool TSheetArea::Compare(const TSheetArea& other) const
{
    // The ids count as well, so equal layouts stored in different rows differ. The text comes
    // last, so SameRichText runs only when the rest matches.
    return fAreaID == other.fAreaID && fSheetID == other.fSheetID && fNumber == other.fNumber && fStyle == other.fStyle
           && fPerson == other.fPerson && fSheet == other.fSheet && fName == other.fName && fQuestion == other.fQuestion
           && fRect == other.fRect && fBkColour == other.fBkColour && fFrColour == other.fFrColour
           && fFrame == other.fFrame && fAreaKind == other.fAreaKind && fRespRect == other.fRespRect
           && fRepeatCount == other.fRepeatCount && fExtensible == other.fExtensible && fResponseNo == other.fResponseNo
           && SameRichText(fText, other.fText);
}

void TSheetArea::LoadData(TtwDataset& dataset)
{
    fNumber = dataset.FieldByName(QStringLiteral("number")).AsInteger();
    // The sheet column holds the station style; the sheet type has its own column, sheettype.
    fStyle = static_cast<TOSCEStnStyle>(IntOr(dataset, QStringLiteral("sheet"), ossNone));
    fPerson = PersonFromColumn(IntOr(dataset, QStringLiteral("person"), 0));
    fSheet = static_cast<TSheetType>(IntOr(dataset, QStringLiteral("sheettype"), stSheet));
    fResponseNo = IntOr(dataset, QStringLiteral("responseno"), 0);
    fName = dataset.FieldByName(QStringLiteral("name")).AsString();
    fQuestion = dataset.FieldByName(QStringLiteral("question")).AsBoolean();
    fRect = ReadRect(
        dataset, QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom"));
    fBkColour = dataset.FieldByName(QStringLiteral("bkcolour")).AsInteger();
    fFrame = dataset.FieldByName(QStringLiteral("frame")).AsInteger();
    fFrColour = dataset.FieldByName(QStringLiteral("frcolour")).AsInteger();
    fAreaKind = static_cast<TAreaKind>(dataset.FieldByName(QStringLiteral("kind")).AsInteger());
    // Stored bytes pass through Expand on loading, while saving writes fText as it stands.
    fText = TRichTextValue::Expand(TRichTextValue::FieldBytes(dataset.FieldByName(QStringLiteral("text")).Value()));
    fRespRect = ReadRect(dataset,
                         QStringLiteral("respleft"),
                         QStringLiteral("resptop"),
                         QStringLiteral("respright"),
                         QStringLiteral("respbottom"));
    fRepeatCount = dataset.FieldByName(QStringLiteral("repeat")).AsInteger();
    fExtensible = dataset.FieldByName(QStringLiteral("extensible")).AsBoolean();
}

void TSheetArea::LoadFromDatabase(TtwDataset& dataset)
{
    fAreaID = dataset.FieldByName(QStringLiteral("id")).AsInteger();
    fSheetID = dataset.FieldByName(QStringLiteral("sheetid")).AsInteger();
    LoadData(dataset);
}

void TSheetArea::SaveToDatabase(const QString& connectionName)
{
    SaveDefinitionRow(connectionName, QStringLiteral("areas"), fAreaID, [this](TtwDataset& row) {
        row.FieldByName(QStringLiteral("sheetid")).SetAsInteger(fSheetID);
        row.FieldByName(QStringLiteral("number")).SetAsInteger(fNumber);
        row.FieldByName(QStringLiteral("sheet")).SetAsInteger(fStyle);
        row.FieldByName(QStringLiteral("person")).SetAsInteger(fPerson + 1);
        row.FieldByName(QStringLiteral("sheettype")).SetAsInteger(fSheet);
        // The name is cut to the width the schema gives the column; the object keeps the full
        // name, so a reload can differ from memory.
        row.FieldByName(QStringLiteral("name"))
            .SetAsString(Schema::CutToWidth(QStringLiteral("areas"), QStringLiteral("name"), fName));
        row.FieldByName(QStringLiteral("question")).SetAsBoolean(fQuestion);
        WriteRect(row,
                  fRect,
                  QStringLiteral("left"),
                  QStringLiteral("top"),
                  QStringLiteral("right"),
                  QStringLiteral("bottom"));
        row.FieldByName(QStringLiteral("bkcolour")).SetAsInteger(fBkColour);
        row.FieldByName(QStringLiteral("frame")).SetAsInteger(fFrame);
        row.FieldByName(QStringLiteral("frcolour")).SetAsInteger(fFrColour);
        row.FieldByName(QStringLiteral("kind")).SetAsInteger(fAreaKind);
        row.FieldByName(QStringLiteral("text")).SetAsBytes(fText);
        WriteRect(row,
                  fRespRect,
                  QStringLiteral("respleft"),
                  QStringLiteral("resptop"),
                  QStringLiteral("respright"),
                  QStringLiteral("respbottom"));
        row.FieldByName(QStringLiteral("repeat")).SetAsInteger(fRepeatCount);
        row.FieldByName(QStringLiteral("extensible")).SetAsBoolean(fExtensible);
        row.FieldByName(QStringLiteral("responseno")).SetAsInteger(fResponseNo);
    });
}
