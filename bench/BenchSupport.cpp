/*
 * Builds the RTF texts the benchmarks feed to the layout, and binds a layout to one person's sheet
 * of a station.
 */
#include "BenchSupport.h"

#include "model/ClientDef.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "sheets/frmOSCEStnPrint.h"

QByteArray BenchRtf(const QByteArray& text)
{
    // RTF counts font size in half points, so fs20 is 10 points. The text goes in unescaped:
    // braces and backslashes act as RTF.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 " + text + "\\par}";
}

void BindStationLayout(TfrmOSCEStnPrint& layout,
                       TOSCEStation& station,
                       TClientDef& form,
                       TPersonType person,
                       TCustomItemList<TCustomOSCEResponse>& specials)
{
    layout.SetStationDetail(&station.StationDetail());
    layout.SetStationItems(&station.fItems[person]);
    layout.SetStationSpecials(&specials);
    layout.StationText = station.fText[person];
    layout.SetSheetDef(&form);
    layout.SetClientDef(&form);
    layout.Settings().Person = person;
}
