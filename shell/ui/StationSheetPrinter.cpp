/*
 * Prints the pages that a print plan asks for and keeps account of them. A station sheet or cover
 * page first sets what it needs on the shared station printer and prints. Each printed page, check
 * lists included, then goes through one private step that counts it, keeps its description and
 * asks the callback whether to go on. A refusal only raises a flag: no print method here looks at
 * it, so the caller has to ask Cancelled() between pages. The constructor remembers the printer's
 * station and candidate for the destructor to put back, so the printer must outlive this object.
 */
#include "shell/ui/StationSheetPrinter.h"

#include <QPagedPaintDevice>

#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/OSCEStation.h"
#include "sheets/StationPrint.h"
#include "sheets/StnPrintJob.h"
#include "shell/ui/SessionFacts.h"

namespace
{
    // " for Candidate A1", or nothing for a blank sheet.
    QString ForCandidate(const TCandidate* candidate)
    {
        if (candidate == nullptr || candidate->fCandNo.isEmpty()) {
            return QString();
        }
        return QStringLiteral(" for ") + SessionTerms().CandLabel + u' ' + candidate->fCandNo;
    }
} // namespace

TStationSheetPrinter::TStationSheetPrinter(TStationPrint& printer, IStnPrintJob& job)
    : FPrinter(printer)
    , FJob(job)
    , FStation(printer.Station)
    , FCandidate(printer.Candidate)
{}

TStationSheetPrinter::~TStationSheetPrinter()
{
    FPrinter.Station = FStation;
    FPrinter.Candidate = FCandidate;
}

void TStationSheetPrinter::SetPagePrinted(TPagePrinted pagePrinted)
{
    FPagePrinted = std::move(pagePrinted);
}

int TStationSheetPrinter::Printed() const
{
    return FPrinted;
}

QString TStationSheetPrinter::LastPage() const
{
    return FLastPage;
}

bool TStationSheetPrinter::Cancelled() const
{
    return FCancelled;
}

void TStationSheetPrinter::Printed(const QString& page)
{
    ++FPrinted;
    FLastPage = page;
    // Without a callback the run cannot be cancelled from here. Once raised, the flag is not
    // lowered again, even if a later page is accepted.
    if (FPagePrinted && !FPagePrinted(FPrinted, page)) {
        FCancelled = true;
    }
}

void TStationSheetPrinter::NewPage()
{
    FJob.Device().newPage();
}

void TStationSheetPrinter::PrintSheet(TOSCEStation& station, TCandidate* candidate)
{
    FPrinter.Station = &station;
    FPrinter.Candidate = candidate;
    FPrinter.PrintStation(false);
    Printed(SessionTerms().StationLabel + u' ' + QString::number(station.Header().fNumber) + ForCandidate(candidate));
}

void TStationSheetPrinter::PrintPackHeader(TCandidate& candidate)
{
    FPrinter.Candidate = &candidate;
    FPrinter.PrintPackHeader();
    Printed(QStringLiteral("the cover page") + ForCandidate(&candidate));
}

void TStationSheetPrinter::PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions)
{
    FPrinter.PrintExaminerCheckSheet(candidates, allSessions, false);
    Printed(QStringLiteral("a check list of ") + SessionTerms().ExaminerLabel + QStringLiteral("s"));
}
