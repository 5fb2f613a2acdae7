/*
 * Builds an examination item from its station: the base takes the station detail, then the body
 * fills in the examination's number, item scores and question border.
 */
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
    fOSCEQnMaxScore = osce.ScoreDetail().fQnMaxScore;
    fOSCEQnPassMark = osce.ScoreDetail().fQnPassMark;
    fOSCEQnWeightedScore = osce.ScoreDetail().fQnWeightedScore;
    fOSCEQnBorder = osce.BorderDetail().fQuestionBorder;
}
