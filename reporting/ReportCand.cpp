/*
 * Sets up a candidate with the extra fields and topics of the examination, and looks up its
 * station scores by position.
 */
#include "reporting/ReportCand.h"

#include "model/OSCE.h"

TReportCand::TReportCand(const TOSCE& osce)
    : fCand(std::make_unique<TCandidate>(osce.fClientDef != nullptr ? &osce.fClientDef->ExtraFields() : nullptr))
{
    fTopics.Assign(osce.fTopics);
}

TStationScores* TReportCand::StationScores(int index) const
{
    // fStationScores starts empty, so until it is filled every index gives null.
    if (index < 0 || index >= static_cast<int>(fStationScores.size())) {
        return nullptr;
    }
    return fStationScores[static_cast<std::size_t>(index)].get();
}
