#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/CustomItemBase.h"
#include "model/CustomItemList.h"
#include "model/DatasetBinding.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TOSCEStation;
class TtwDataset;

// Whether a response scores; a disabled response is left out of every score sum.
enum TOSCEResponseScoring : int
{
    orsNormal,
    orsDisabled
};

// One answer option of an item, or a special response of a station (item number -1): the boxes a marker
// marks, the score and text of each box, its own rich texts, how it is printed and bordered, and the flags the
// score engine uses. A row of osceresp, in the examination copy (ExamNo above 0) or a bank's copy.
class TCustomOSCEResponse : public TCustomItemBase
{
public:
    TCustomOSCEResponse() = default;

    // The values of a new response: its number, one-unit boxes, inherited border, a normal response.
    virtual void CreateResponse(int responseNo);
    // Copies every stored value of another response (not the page, areas and positions, Printing or the
    // binding); nothing for nullptr.
    virtual void Assign(const TCustomOSCEResponse* source);
    // The defaults of a new response of the station: its response scale and print mode, an inherited border
    // and the default importance group.
    void Assign(const TOSCEStation& station);
    // True when every value Assign copies is equal (texts case-sensitively, rich texts by their plain text).
    virtual bool Compare(const TCustomOSCEResponse* other) const;

    // Binds the dataset and locates the row of that key, which becomes the current row; any failure gives false.
    virtual bool
    FindResponse(TtwDataset* responseTable, int questionNo, int version, int language, int itemNo, int respNo);
    // Binds the dataset and reads its current row; the dataset's errors (a missing column) reach the caller.
    virtual bool LoadFromFile(TtwDataset* responseTable);
    // Binds the dataset and writes its current row, which the caller has put in edit or insert state and posts.
    // Nothing without a dataset; a column that cannot be written raises and the caller must not post the row.
    virtual void SaveToFile(TtwDataset* responseTable);

    // Rescales the score list so that the highest score becomes maxScore: each entry a becomes
    // maxScore x a / HighestScore (a unchanged when that is 0), written "%10.4f" in the fixed number format and
    // trimmed. A response counting several marks is left as it is, and so is any list when maxScore is not a
    // finite number.
    void SetScores(float maxScore);

    bool ScoringEnabled() const;
    // The most the response can give: the initial score, the largest numeric box score and, for a
    // response that counts several marks, every further positive box score.
    float HighestScore() const;
    // The least the response can give: the mirror image of HighestScore.
    float LowestScore() const;

    TtwDataset* Table() const;

    // Essential response, positive and negative sense.
    bool fEssentialPositive = false;
    bool fEssentialNegative = false;
    bool fPrintText = false;
    bool fPrintScore = false;
    bool fPrintFirstOnly = false;
    TBorder fBorderStyle;
    // Rich texts.
    QByteArray fText;
    QByteArray fFeedback;
    QByteArray fNegFeedback;
    // Score of each box, in the fixed number format.
    QStringList fScoreList;
    // Text of each box.
    QStringList fTextList;
    int fResponseNo = 0;
    int fVersion = 0;
    // -1 for a station's special response.
    int fItemNo = 0;
    // Station number.
    int fNumber = 0;
    // Person type of the sheet.
    int fLanguage = 0;
    int fBoxSize = 0;
    bool fTakeLast = false;
    bool fMultiMark = false;
    float fThreshold = 0;
    float fInitialScore = 0;
    TBorderLine fBorderLine = blNone;
    TBorderLineWidth fBorderWidth = blwNone;
    TResponseType fKind = rtNormal;
    // Importance group from 1; 0 for none.
    int fImportance = 0;
    TOSCEResponseScoring fScoring = orsNormal;
    // Set before a save when the examination's sheets are pre-printed: the sheet positions are then stored.
    bool fPrinting = false;
    int fPage = 0;
    // Sheet areas and positions, set by sheet printing.
    int fLastArea = 0;
    int fFirstArea = 0;
    int fLastResp = 0;
    int fFirstResp = 0;
    // The sheet positions are stored whatever the printing state.
    bool fPreDefined = false;
    // Bank of a bank copy; empty for the examination copy.
    QString fBankName;
    // Examination of the examination copy; 0 for a bank copy.
    int fExamNo = 0;

protected:
    TDatasetBinding FBinding;
};

// An item's responses in response-number order.
using TCustomOSCEResponseList = TCustomItemList<TCustomOSCEResponse>;
