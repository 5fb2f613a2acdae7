#pragma once

#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TtwDataset;

// The border of a header or question as a small integer: bit 0 left, 1 right, 2 top, 3 bottom; 16 alone
// stands for bsDefault (the parent's border), and bsDefault beside sides is dropped.
int BorderToStored(TBorder border);
// A value with bit 4 set gives bsDefault alone; otherwise the low four bits give the sides.
TBorder StoredToBorder(int stored);

// The border settings a bank, an examination and a station have in common: header, question and response
// borders with their line styles and widths; bsDefault, blDefault, blwDefault and rbsDefault stand for the
// parent's value.
struct TOSCEBorderValues
{
    TBorder fHeaderBorder;
    TBorderLine fHeaderBorderLine = blContinuous;
    TBorderLineWidth fHeaderBorderWidth = blwThin;
    TBorder fQuestionBorder;
    TBorderLine fQuestionBorderLine = blContinuous;
    TBorderLineWidth fQuestionBorderWidth = blwThin;
    TResponseBorderStyle fResponseBorder = rbsNone;
    TBorderLine fRespBorderLine = blContinuous;
    TBorderLineWidth fRespBorderWidth = blwThin;

    bool operator==(const TOSCEBorderValues&) const = default;
};

// The border values of one level with their parent (not owned), of which it takes every value that is not set
// at its own level: in a row a NULL column or the inheriting member, and a save writes NULL wherever the value
// equals the parent's.
struct TOSCEBorderDetail : TOSCEBorderValues
{
    // Copies the values (not the parent); nothing for nullptr.
    void Assign(const TOSCEBorderDetail* other);
    // The values equal; false for nullptr.
    bool Compare(const TOSCEBorderDetail* other) const;
    // Reads the dataset's current row; nothing without a dataset. A required column the row lacks raises.
    void LoadFromFile(TtwDataset* table);
    void PartialLoadFromFile(TtwDataset* table, int level);
    // The values of a record that inherits everything it can.
    void CreateQuestion();
    // Writes into the current row of a dataset in edit or insert state (the caller posts); nothing without one.
    void SaveToFile(TtwDataset* table) const;

    const TOSCEBorderDetail* fParent = nullptr;
};
