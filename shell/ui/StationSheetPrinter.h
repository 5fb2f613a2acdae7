#pragma once

#include "shell/StationPrintPlan.h"

class IStnPrintJob;
class TStationPrint;

// The print plan's printer on a Print Exam run: each sheet through the station printer, each page break on the
// run's print job. The printer's station and candidate are put back as they were when it is done.
class TStationSheetPrinter final : public IStationSheetPrinter
{
public:
    TStationSheetPrinter(TStationPrint& printer, IStnPrintJob& job);
    ~TStationSheetPrinter() override;
    TStationSheetPrinter(const TStationSheetPrinter&) = delete;
    TStationSheetPrinter& operator=(const TStationSheetPrinter&) = delete;

    void NewPage() override;
    void PrintSheet(TOSCEStation& station, TCandidate* candidate) override;
    void PrintPackHeader(TCandidate& candidate) override;
    void PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions) override;

private:
    TStationPrint& FPrinter;
    IStnPrintJob& FJob;
    TOSCEStation* FStation = nullptr;
    TCandidate* FCandidate = nullptr;
};
