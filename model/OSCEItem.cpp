#include "model/OSCEItem.h"

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"

TOSCEItem::TOSCEItem(const TOSCEStation& station)
    : TCustomOSCEItem(&station.StationDetail())
{
    const TOSCE& osce = *station.OSCE();
    fExamNo = osce.fExamNo;
    fBankName.clear();
    fOSCEQnMaxScore = osce.fScoreDetail->fQnMaxScore;
    fOSCEQnPassMark = osce.fScoreDetail->fQnPassMark;
    fOSCEQnWeightedScore = osce.fScoreDetail->fQnWeightedScore;
    fOSCEQnBorder = osce.fBorderDetail->fQuestionBorder;
}
