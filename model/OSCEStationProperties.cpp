#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"

// A border equal to the examination's is stored as inherited, so that a later change of the examination's
// reaches the station.
void TOSCEStation::SetHeaderBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->BorderDetail().fHeaderBorder;
    fStationDetail->BorderDetail().fHeaderBorder = inherited ? TBorder {bsDefault} : value;
}

void TOSCEStation::SetQuestionBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->BorderDetail().fQuestionBorder;
    fStationDetail->BorderDetail().fQuestionBorder = inherited ? TBorder {bsDefault} : value;
}
