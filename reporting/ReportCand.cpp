#include "reporting/ReportCand.h"

#include "model/OSCE.h"

TReportCand::TReportCand(const TOSCE& osce)
    : fCand(std::make_unique<TCandidate>(osce.fClientDef != nullptr ? &osce.fClientDef->ExtraFields() : nullptr))
{
    fTopics.Assign(osce.fTopics);
}
