#pragma once

#include "platform/reportcanvas/ReportDocument.h"
#include "foundation/ui/frmBaseDialog.h"

class IReportOutput;
class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class TReportSystem;

// "Report Preview": the recorded pages of a finished run, paged through and zoomed (to the page's width, the whole
// page or a percentage), and printed through the printer output without running the report again.
class TfrmReportPreview final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmReportPreview)

public:
    // The system (not owned) names the printer; the printer output (not owned) prints.
    TfrmReportPreview(const TReportDocument& document,
                      const TReportSystem& system,
                      IReportOutput& printerOutput,
                      QWidget* parent = nullptr);
    ~TfrmReportPreview() override;

    int PageCount() const;
    // Counted from 1.
    int CurrentPage() const;
    int Zoom() const;
    void ShowPage(int page);
    void SetZoom(int percent);
    void ZoomToWidth();
    void ZoomToPage();
    void PrintPages();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* AddAction(const QString& name, const QString& text, void (TfrmReportPreview::*slot)());
    void Redraw();
    void First();
    void Prior();
    void Next();
    void Last();

    TReportDocument FDocument;
    const TReportSystem& FSystem;
    IReportOutput& FPrinterOutput;
    QScrollArea* FScroll = nullptr;
    QLabel* FPage = nullptr;
    QLabel* FPageInfo = nullptr;
    QSpinBox* FZoomEdit = nullptr;
    QAction* FFirst = nullptr;
    QAction* FPrior = nullptr;
    QAction* FNext = nullptr;
    QAction* FLast = nullptr;
    int FCurrent = 1;
    int FZoom = 100;
    bool FFitWidth = true;
};
