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
// borders with their line styles and widths. A record may have a parent (not owned) of which it takes every
// value that is not set at its own level: in a row a NULL column or the inheriting member (bsDefault,
// blDefault, blwDefault, rbsDefault), and a save writes NULL wherever the value equals the parent's.
class TOSCEBorderDetail
{
public:
    TOSCEBorderDetail();
    TOSCEBorderDetail(const TOSCEBorderDetail&) = delete;
    TOSCEBorderDetail& operator=(const TOSCEBorderDetail&) = delete;
    virtual ~TOSCEBorderDetail() = default;

    // Copies every stored value (not the parent); nothing for nullptr.
    virtual void Assign(const TOSCEBorderDetail* other);
    // True when every value Assign copies is equal; false for nullptr.
    virtual bool Compare(const TOSCEBorderDetail* other) const;
    // Reads the dataset's current row; nothing without a dataset. A required column the row lacks raises.
    virtual void LoadFromFile(TtwDataset* table);
    virtual void PartialLoadFromFile(TtwDataset* table, int level);
    // The values of a record that inherits everything it can.
    virtual void CreateQuestion();
    // Writes into the current row of a dataset in edit or insert state (the caller posts); nothing without one.
    virtual void SaveToFile(TtwDataset* table) const;

    const TOSCEBorderDetail* Parent() const;
    void SetParent(const TOSCEBorderDetail* parent);
    TBorder HeaderBorder() const;
    void SetHeaderBorder(TBorder value);
    TBorderLine HeaderBorderLine() const;
    void SetHeaderBorderLine(TBorderLine value);
    TBorderLineWidth HeaderBorderWidth() const;
    void SetHeaderBorderWidth(TBorderLineWidth value);
    TBorder QuestionBorder() const;
    void SetQuestionBorder(TBorder value);
    TBorderLine QuestionBorderLine() const;
    void SetQuestionBorderLine(TBorderLine value);
    TBorderLineWidth QuestionBorderWidth() const;
    void SetQuestionBorderWidth(TBorderLineWidth value);
    TResponseBorderStyle ResponseBorder() const;
    void SetResponseBorder(TResponseBorderStyle value);
    TBorderLine RespBorderLine() const;
    void SetRespBorderLine(TBorderLine value);
    TBorderLineWidth RespBorderWidth() const;
    void SetRespBorderWidth(TBorderLineWidth value);

private:
    const TOSCEBorderDetail* fParent = nullptr;
    TBorder fHeaderBorder;
    TBorderLine fHeaderBorderLine = blContinuous;
    TBorderLineWidth fHeaderBorderWidth = blwThin;
    TBorder fQuestionBorder;
    TBorderLine fQuestionBorderLine = blContinuous;
    TBorderLineWidth fQuestionBorderWidth = blwThin;
    TResponseBorderStyle fResponseBorder = rbsNone;
    TBorderLine fRespBorderLine = blContinuous;
    TBorderLineWidth fRespBorderWidth = blwThin;
};
