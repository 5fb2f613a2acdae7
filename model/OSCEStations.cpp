#include "model/Globals.h"
#include "model/OSCE.h"

// The examination's stations as a whole.

float TOSCE::GetStationsMaxScore() const
{
    const TGlobals* globals = TGlobals::Instance();
    if (globals == nullptr || !globals->AutoExamMaxScore) {
        return 0;
    }
    // The sum over the stations' rows needs the station's own maximum, which the station row does not load yet.
    return 0;
}
