#pragma once

#include "model/ModelDefs.h"
#include "reporting/OSCEReport.h"

// The examination's stations as a table on landscape pages: order, number, title, style, the questions and
// items scored, the lowest, highest and maximum score and the pass mark, with a total line. It scores no
// candidates.
class TStationListReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The style names of the "Style" column.
    static QString StyleName(TOSCEStnStyle style);

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;

private:
    void PrintHeading(TReportCanvas& canvas) const;
};
