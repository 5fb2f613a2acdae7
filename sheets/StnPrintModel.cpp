/*
 * Answers the questions the sheet layout asks about a station or an item, so that the drawing code
 * need not know where each value is kept. The functions hold no state and change nothing; scores
 * and borders are read through the detail's own score and border records. Tick boxes and their
 * headings also depend on whose sheet is printed, and DrawResponseBoxes chooses its way of drawing
 * by that answer.
 */
#include "sheets/StnPrintModel.h"

#include "model/CustomOSCEItem.h"
#include "model/OSCEStationDetail.h"

namespace StnPrintModel
{
    TOSCEStnStyle StationStyle(const TOSCEStationDetail& detail)
    {
        return detail.fStnStyle;
    }

    bool TickBoxes(const TOSCEStationDetail& detail, TPersonType person)
    {
        // Each person has a separate switch; anyone but the examiner and the role player gets
        // false.
        return (person == ptExaminer && detail.fTickBoxEx) || (person == ptRolePlayer && detail.fTickBoxRP);
    }

    QStringList TickBoxHeadings(const TOSCEStationDetail& detail, TPersonType person)
    {
        switch (person) {
        case ptExaminer:
            return detail.fTickBoxHeadingsEx;
        case ptRolePlayer:
            return detail.fTickBoxHeadingsRP;
        // An empty list makes DrawTickBoxHeadings print nothing.
        default:
            return {};
        }
    }

    float StationMaxScore(const TOSCEStationDetail& detail)
    {
        return detail.ScoreDetail().fMaxScore;
    }

    float StationBonusMarks(const TOSCEStationDetail& detail)
    {
        return detail.ScoreDetail().fBonusMarks;
    }

    TBorder HeaderBorder(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fHeaderBorder;
    }

    TBorderLine HeaderBorderLine(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fHeaderBorderLine;
    }

    TBorderLineWidth HeaderBorderWidth(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fHeaderBorderWidth;
    }

    TResponseBorderStyle ResponseBorder(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fResponseBorder;
    }

    TBorderLine RespBorderLine(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fRespBorderLine;
    }

    TBorderLineWidth RespBorderWidth(const TOSCEStationDetail& detail)
    {
        return detail.BorderDetail().fRespBorderWidth;
    }

    float ItemMaxScore(const TCustomOSCEItem& item)
    {
        return item.MaxScore();
    }

    float ItemBonusMarks(const TCustomOSCEItem& item)
    {
        return item.fBonusMarks;
    }

    TBorder ItemBorder(const TCustomOSCEItem& item)
    {
        return item.BorderStyle();
    }
} // namespace StnPrintModel
