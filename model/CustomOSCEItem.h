#pragma once

#include <memory>

#include <QStringList>
#include <QtNumeric>

#include "model/CustomItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TOSCEStationDetail;
class TtwDataset;
class TtwQuery;

// One scored line of a station's marking sheet (a row of osceit): its texts, score settings, borders, grade
// scale and the responses a marker fills in. Values not set on the item (NaN, bsDefault) are inherited from the
// copy of the station's settings taken when the item was made, and then from the examination's item defaults.
// ExamNo above 0 addresses the examination copy of the item's rows, 0 or less the bank's copy.
class TCustomOSCEItem : public TCustomItem
{
public:
    // Takes a copy of the station's settings when given. The examination's item defaults start unset.
    explicit TCustomOSCEItem(const TOSCEStationDetail* stationDetail = nullptr);
    ~TCustomOSCEItem() override;

    // The values of a new item: no own scores, inherited borders, the station's grade scale.
    void CreateItem(int itemNo) override;
    // From another TCustomOSCEItem: the stored values and copies of its responses (not the station settings,
    // the examination's defaults, Printing or the sheet positions). Anything else is ignored.
    void Assign(const TCustomItem* other) override;
    // False unless the other is a TCustomOSCEItem whose stored values and responses are equal.
    bool Compare(const TCustomItem* other) const override;
    // LoadFromTables with the item's own response query.
    bool LoadFromFile(TtwDataset* itemTable) override;
    // Writes the item into the current row (the caller posts it) and replaces the item's stored responses with
    // its list, renumbered 0, 1, 2 ..., in one transaction: a failure leaves the stored responses as they were.
    void SaveToFile(TtwDataset* itemTable) override;
    // Writes the item into the current row as SaveToFile does, but appends its responses, renumbered alike, to an
    // open dataset of osceresp rows: for a caller that has deleted every stored response of the station and
    // writes all its lists in one transaction.
    void SaveToFileAppending(TtwDataset* itemTable, TtwDataset& responses);

    // Reads the item from the current row of items and its responses from the given dataset, which the caller
    // has restricted to this item's rows, or else from a query of its own on the same connection. The
    // dataset's errors (a missing column, a damaged rich text) reach the caller.
    bool LoadFromTables(TtwDataset* items, TtwDataset* responses);
    // The two halves of a load whose caller reads the responses of many items in one query: the item from the
    // current row of items with no responses yet, then each of its responses from the current row of a dataset
    // of osceresp rows, in their order.
    bool LoadRowFromFile(TtwDataset* items);
    void LoadResponseFromFile(TtwDataset& responses);
    // Deletes the item's stored responses (the item's own row is the caller's).
    void Delete(TtwDataset* itemTable);

    // Appends a new response keyed to this item, numbered after the last.
    TCustomOSCEResponse& AddResponse();

    // The own maximum when above 0, else the default: the station's item maximum, the examination's, or what
    // the scoring responses can give. Setting the default, 0 or NaN stores "inherit".
    float MaxScore() const;
    void SetMaxScore(float value);
    // The own value, else the station's item default, else the examination's. Setting the value inherited
    // stores "inherit".
    float PassMark() const;
    void SetPassMark(float value);
    float WeightedScore() const;
    void SetWeightedScore(float value);
    // The own border, else the station's question border, else the examination's.
    TBorder BorderStyle() const;
    void SetBorderStyle(TBorder value);

    // Bonus marks plus the highest scores of the scoring normal and special responses.
    float HighestScore() const;
    // The lowest scores of the same responses; bonus marks never lower it.
    float LowestScore() const;
    // The highest and lowest scores of the scoring grade responses.
    float HighestGrade() const;
    float LowestGrade() const;
    // True when some response is a grade, scoring or not.
    bool HasGrade() const;
    // The number of normal responses.
    int ResponseCount() const;

    TCustomOSCEResponseList& Responses();
    const TCustomOSCEResponseList& Responses() const;
    // The copy of the station's settings.
    TOSCEStationDetail& StationDetail();
    const TOSCEStationDetail& StationDetail() const;

    // Examination of the examination copy; 0 for a bank copy.
    int fExamNo = 0;
    int fResponseBoxSize = 0;
    // NaN when the item gives none.
    float fBonusMarks = 0;
    TBorderLine fBorderLine = blNone;
    TBorderLineWidth fBorderWidth = blwNone;
    TResponseBorderStyle fRespBorderStyle = rbsNone;
    TBorderLine fRespBorderLine = blNone;
    TBorderLineWidth fRespBorderWidth = blwNone;
    QStringList fGradeText;
    QStringList fGradeScore;
    bool fNoTickBox = false;
    // Number of the examination topic the item belongs to.
    int fTopic = 0;
    // The examination's item defaults, used when the station has none.
    float fOSCEQnMaxScore = qQNaN();
    float fOSCEQnPassMark = qQNaN();
    float fOSCEQnWeightedScore = qQNaN();
    TBorder fOSCEQnBorder {bsDefault};
    // Set before a save when the examination's sheets are pre-printed; passed on to the responses.
    bool fPrinting = false;
    // Sheet page and areas set by sheet printing; not stored.
    int fPage = 0;
    int fLastArea = 0;
    int fFirstArea = 0;
    // Responses read by the last load.
    int fResponsesRead = 0;

private:
    float DefaultMaxScore() const;
    // A statement on the dataset's connection over the item's own (examination or bank) copy of its responses:
    // head ("SELECT *", "DELETE"), then FROM and WHERE, its values bound.
    std::unique_ptr<TtwQuery> ResponseRows(const TtwDataset& on, const QString& head) const;
    // Gives the response the item's key and the number.
    void KeyResponse(TCustomOSCEResponse& response, int responseNo) const;
    // The row's own columns; false without a bound row.
    bool WriteRow(TtwDataset* itemTable);
    void ReplaceResponses(TtwDataset& itemTable);
    void AppendResponses(TtwDataset& responses);
    template <typename Select> float SumResponses(Select select) const;

    float fWeightedScore = 0;
    float fPassMark = 0;
    float fMaxScore = 0;
    TBorder fBorderStyle;
    std::unique_ptr<TOSCEStationDetail> fStationDetail;
    TCustomOSCEResponseList fResponses;
};
