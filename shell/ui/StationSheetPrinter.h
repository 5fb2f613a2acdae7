#pragma once

#include <functional>

#include <QString>

#include "shell/StationPrintPlan.h"

class IStnPrintJob;
class TStationPrint;

// The print plan's printer on a Print Exam run: each sheet through the station printer, each page break on the
// run's print job. The printer's station and candidate are put back as they were when it is done.
class TStationSheetPrinter final : public IStationSheetPrinter
{
public:
    // Told after each page printed (a sheet, a cover page or a check list) with the number of pages printed so far
    // and what the page was ("Station 3 for Candidate A1"); answers whether the run goes on.
    using TPagePrinted = std::function<bool(int printed, const QString& page)>;

    TStationSheetPrinter(TStationPrint& printer, IStnPrintJob& job);
    ~TStationSheetPrinter() override;
    TStationSheetPrinter(const TStationSheetPrinter&) = delete;
    TStationSheetPrinter& operator=(const TStationSheetPrinter&) = delete;

    void SetPagePrinted(TPagePrinted pagePrinted);
    // The pages printed so far, and the last of them ("" before the first).
    int Printed() const;
    QString LastPage() const;

    void NewPage() override;
    void PrintSheet(TOSCEStation& station, TCandidate* candidate) override;
    void PrintPackHeader(TCandidate& candidate) override;
    void PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions) override;
    bool Cancelled() const override;

private:
    void Printed(const QString& page);

    TStationPrint& FPrinter;
    IStnPrintJob& FJob;
    TOSCEStation* FStation = nullptr;
    TCandidate* FCandidate = nullptr;
    TPagePrinted FPagePrinted;
    int FPrinted = 0;
    QString FLastPage;
    bool FCancelled = false;
};
