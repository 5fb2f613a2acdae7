#pragma once

#include <QList>
#include <QString>

#include "platform/reportcanvas/ReportTypes.h"
#include "reporting/OSCEReport.h"

class TReportCand;
class TSheetReadIndex;

// A grid of candidates against every printed sheet of the examination's stations on landscape pages: the sheets
// never read ("X") and those read with a missing or multiple mark ("E"), or, in the count form, how many
// examiners' copies of each sheet were read. Stations whose sheets were never laid out are listed before it.
class TMissingPapersReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The width of a sheet's cell: 0.3 inch while the sheets fit into the free width, else their share of it, but
    // never so narrow that the sheets together take less than an inch.
    static double SheetCellWidth(int sheets, double freeWidth);

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;

private:
    struct TCandColumn
    {
        QString Heading2;
        QString Heading3;
        double Width = 0;
        QString (*Value)(const TReportCand&) = nullptr;
    };

    void MeasureColumns(TReportCanvas& canvas);
    void PrintHeadings(TReportCanvas& canvas);
    void SetCandTabs(TReportCanvas& canvas, TBoxLines boxLines, bool nameLeft);
    void StartRow(TReportCanvas& canvas, const TReportCand& candidate);
    // The text of sheet k's cell for the candidate; empty for none.
    QString SheetCell(const TSheetReadIndex& index, int candRef, int k) const;
    bool EndsInsideItem(int k) const;
    bool Listed(const TReportCand& candidate) const;

    bool fMissingPapers = true;
    bool fPaperCount = false;
    // The layout of one printing.
    QList<TCandColumn> fColumns;
    double fLabelWidth = 0;
    double fCellWidth = 0;
    double fLeft = 0;
    bool fAnyCell = false;
};
