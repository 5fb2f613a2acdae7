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
        return (person == ptExaminer && detail.fTickBoxEx) || (person == ptRolePlayer && detail.fTickBoxRP);
    }

    QStringList TickBoxHeadings(const TOSCEStationDetail& detail, TPersonType person)
    {
        switch (person) {
        case ptExaminer:
            return detail.fTickBoxHeadingsEx;
        case ptRolePlayer:
            return detail.fTickBoxHeadingsRP;
        default:
            return {};
        }
    }

    float StationMaxScore(const TOSCEStationDetail& detail)
    {
        return detail.MaxScore();
    }

    float StationBonusMarks(const TOSCEStationDetail& detail)
    {
        return detail.BonusMarks();
    }

    TBorder HeaderBorder(const TOSCEStationDetail& detail)
    {
        return detail.HeaderBorder();
    }

    TBorderLine HeaderBorderLine(const TOSCEStationDetail& detail)
    {
        return detail.HeaderBorderLine();
    }

    TBorderLineWidth HeaderBorderWidth(const TOSCEStationDetail& detail)
    {
        return detail.HeaderBorderWidth();
    }

    TResponseBorderStyle ResponseBorder(const TOSCEStationDetail& detail)
    {
        return detail.ResponseBorder();
    }

    TBorderLine RespBorderLine(const TOSCEStationDetail& detail)
    {
        return detail.RespBorderLine();
    }

    TBorderLineWidth RespBorderWidth(const TOSCEStationDetail& detail)
    {
        return detail.RespBorderWidth();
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
