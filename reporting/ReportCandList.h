#pragma once

#include <memory>
#include <vector>

#include "platform/base/NameOrder.h"
#include "model/TopicList.h"
#include "reporting/ReportCand.h"
#include "reporting/ScoreDefs.h"
#include "reporting/SortableList.h"
#include "reporting/Statistics.h"

class TOSCE;

// The candidates of a report in the chosen order. The list does not own its candidates: the report
// frees them.
class TReportCandList final : public TSortableList<TReportCand>
{
public:
    explicit TReportCandList(const TOSCE& osce);

    TCandSortType fSortType = cstNone;
    // Statistics of the candidates' totals.
    TStatistics fCandidateStats;
    TTopicList fTopics;
    std::vector<std::unique_ptr<TTopicList>> fStationTopics;

    // cstNone: reference ascending; cstNumber: the text ascending, code unit by code unit; cstName: in the order of
    // the user's language (NameCollator); cstRank: the raw total to five decimals (halves to even), higher first.
    int Compare(const TReportCand* i, const TReportCand* j) const override;

private:
    QCollator FNameCollator = NameCollator();
};
