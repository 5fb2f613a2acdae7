#include "shell/ui/StationSheetPrinter.h"

#include <QPagedPaintDevice>

#include "sheets/StationPrint.h"
#include "sheets/StnPrintJob.h"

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

void TStationSheetPrinter::NewPage()
{
    FJob.Device().newPage();
}

void TStationSheetPrinter::PrintSheet(TOSCEStation& station, TCandidate* candidate)
{
    FPrinter.Station = &station;
    FPrinter.Candidate = candidate;
    FPrinter.PrintStation(false);
}

void TStationSheetPrinter::PrintPackHeader(TCandidate& candidate)
{
    FPrinter.Candidate = &candidate;
    FPrinter.PrintPackHeader();
}

void TStationSheetPrinter::PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions)
{
    FPrinter.PrintExaminerCheckSheet(candidates, allSessions, false);
}
