/*
 * Settles which station a report covers and returns it through chosen. Only an examination of
 * style osWritten reaches the picker. The picker borrows the station pointers; the caller's list
 * keeps ownership.
 */
#include "reporting/ReportStationChoice.h"

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/ReportInteraction.h"

bool ChooseReportStation(const TOSCE& osce,
                         const std::vector<std::unique_ptr<TOSCEStation>>& stations,
                         const QString& title,
                         const QString& purpose,
                         int& chosen,
                         bool presetAll)
{
    chosen = -1;
    if (osce.fStyle != osWritten) {
        return true;
    }
    std::vector<TOSCEStation*> offered;
    for (const auto& station : stations) {
        offered.push_back(station.get());
    }
    int option = presetAll ? static_cast<int>(offered.size()) : -1;
    // After Cancel, chosen keeps the -1 set at the start, whatever the picker left in option.
    if (!ReportInteraction().SelectStation(title, purpose, offered, option)) {
        return false;
    }
    chosen = option;
    return true;
}
