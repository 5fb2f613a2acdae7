#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"

// Whether a response scores; a disabled response is left out of every score sum.
enum TOSCEResponseScoring : int
{
    orsNormal,
    orsDisabled
};

// One answer option of an item, or a special response of a station: the boxes a marker marks, the
// score of each box, and the flags the score engine uses.
class TCustomOSCEResponse
{
public:
    TCustomOSCEResponse() = default;
    TCustomOSCEResponse(const TCustomOSCEResponse&) = delete;
    TCustomOSCEResponse& operator=(const TCustomOSCEResponse&) = delete;
    virtual ~TCustomOSCEResponse() = default;

    bool ScoringEnabled() const;
    // The most the response can give: the initial score, the largest numeric box score and, for a
    // response that counts several marks, every further positive box score.
    float HighestScore() const;
    // The least the response can give: the mirror image of HighestScore.
    float LowestScore() const;

    bool fEssentialPositive = false;
    bool fEssentialNegative = false;
    // Rich text.
    QByteArray fText;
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
    bool fTakeLast = false;
    bool fMultiMark = false;
    float fThreshold = 0;
    float fInitialScore = 0;
    TResponseType fKind = rtNormal;
    int fImportance = 0;
    TOSCEResponseScoring fScoring = orsNormal;
    QString fBankName;
    int fExamNo = 0;
};
