#pragma once

#include <QStringList>

#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TCustomOSCEItem;
class TOSCEStationDetail;

// The station sheet layout's reading of the station settings and items: what the settings resolve to, kept in
// one place so the layout does not follow every change of the model's shape.
namespace StnPrintModel
{
    TOSCEStnStyle StationStyle(const TOSCEStationDetail& detail);
    // Whether the person's sheet has tick boxes, and their column headings (none for the candidate).
    bool TickBoxes(const TOSCEStationDetail& detail, TPersonType person);
    QStringList TickBoxHeadings(const TOSCEStationDetail& detail, TPersonType person);
    // NaN when not set.
    float StationMaxScore(const TOSCEStationDetail& detail);
    float StationBonusMarks(const TOSCEStationDetail& detail);
    TBorder HeaderBorder(const TOSCEStationDetail& detail);
    TBorderLine HeaderBorderLine(const TOSCEStationDetail& detail);
    TBorderLineWidth HeaderBorderWidth(const TOSCEStationDetail& detail);
    TResponseBorderStyle ResponseBorder(const TOSCEStationDetail& detail);
    TBorderLine RespBorderLine(const TOSCEStationDetail& detail);
    TBorderLineWidth RespBorderWidth(const TOSCEStationDetail& detail);

    float ItemMaxScore(const TCustomOSCEItem& item);
    float ItemBonusMarks(const TCustomOSCEItem& item);
    // The item's border as inherited; {bsDefault} when nothing along the way sets one.
    TBorder ItemBorder(const TCustomOSCEItem& item);
} // namespace StnPrintModel
