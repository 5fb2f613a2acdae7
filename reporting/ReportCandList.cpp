/*
 * Orders a report's candidates by the key chosen in fSortType, with a three-way comparison that
 * gives a negative number, zero or a positive number. The topics are taken from the examination on
 * construction.
 */
#include "reporting/ReportCandList.h"

#include <cmath>

#include "foundation/Rounding.h"
#include "model/OSCE.h"

namespace
{
    int Ascending(auto a, auto b)
    {
        return a < b ? -1 : (b < a ? 1 : 0);
    }

    // Totals that differ by less than half of 0.00001 share a key. A missing total ranks after every
    // number.
    int CompareRank(float a, float b)
    {
        // NaN compares false with every number, so without this branch it would tie with all of
        // them and leave no consistent order. Two missing totals tie.
        if (std::isnan(a) || std::isnan(b)) {
            return Ascending(std::isnan(a), std::isnan(b));
        }
        // 0.500001 and 0.500004 both give the key 50000 and tie, while 0.500006 gives 50001.
        const double keyA = RoundHalfEven(static_cast<double>(a) * 100000.0);
        const double keyB = RoundHalfEven(static_cast<double>(b) * 100000.0);
        // The keys are swapped so that the higher total comes first.
        return Ascending(keyB, keyA);
    }
} // namespace

TReportCandList::TReportCandList(const TOSCE& osce)
{
    fTopics.Assign(osce.fTopics);
}

int TReportCandList::Compare(const TReportCand* i, const TReportCand* j) const
{
    switch (fSortType) {
    case cstNumber:
        return i->fCand->fCandNo.compare(j->fCand->fCandNo, Qt::CaseSensitive);
    case cstName:
        return FNameCollator.compare(i->fCand->fCandName, j->fCand->fCandName);
    case cstRank:
        return CompareRank(i->fTotalRaw, j->fTotalRaw);
    case cstNone:
    default:
        return Ascending(i->fCand->fCandRef, j->fCand->fCandRef);
    }
}
