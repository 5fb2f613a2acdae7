/*
 * Shows one page of a recorded report at a time, as an image in a scroll area, with toolbar
 * actions for paging, zooming and printing. Paging goes through ShowPage and zooming through
 * SetZoom; both clamp their value, store it and call Redraw, which draws the page and brings the
 * buttons, the page label and the zoom box in line. The page number counts from 1 while the
 * document's page list is indexed from 0, hence the FCurrent - 1 at each lookup.
 */
#include "reporting/ui/frmReportPreview.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/base/TwError.h"
#include "platform/reportcanvas/ReportOutput.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/ui/ErrorDetails.h"

namespace
{
    constexpr int MinZoom = 10;
    constexpr int MaxZoom = 800;
} // namespace

TfrmReportPreview::TfrmReportPreview(const TReportDocument& document,
                                     const TReportSystem& system,
                                     IReportOutput& printerOutput,
                                     QWidget* parent)
    : TfrmBaseDialog(parent)
    , FDocument(document)
    , FSystem(system)
    , FPrinterOutput(printerOutput)
{
    setWindowTitle(QStringLiteral("Report Preview"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbPreview"));
    layout->addWidget(tools);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("sbxPage"));
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setBackgroundRole(QPalette::Dark);
    FPage = new QLabel(FScroll);
    FPage->setObjectName(QStringLiteral("imgPage"));
    FScroll->setWidget(FPage);
    layout->addWidget(FScroll, 1);
    FPageInfo = new QLabel(this);
    FPageInfo->setObjectName(QStringLiteral("lblPage"));
    layout->addWidget(FPageInfo);

    // The returned action is not kept; the next line finds it again by its object name, so both
    // names must stay the same.
    AddAction(QStringLiteral("actPrint"), QStringLiteral("Print"), &TfrmReportPreview::PrintPages);
    tools->addAction(findChild<QAction*>(QStringLiteral("actPrint")));
    tools->addSeparator();
    FFirst = AddAction(QStringLiteral("actFirst"), QStringLiteral("First Page"), &TfrmReportPreview::First);
    FPrior = AddAction(QStringLiteral("actPrior"), QStringLiteral("Previous Page"), &TfrmReportPreview::Prior);
    FNext = AddAction(QStringLiteral("actNext"), QStringLiteral("Next Page"), &TfrmReportPreview::Next);
    FLast = AddAction(QStringLiteral("actLast"), QStringLiteral("Last Page"), &TfrmReportPreview::Last);
    for (QAction* action : {FFirst, FPrior, FNext, FLast}) {
        tools->addAction(action);
    }
    tools->addSeparator();
    tools->addAction(
        AddAction(QStringLiteral("actZoomWidth"), QStringLiteral("Page Width"), &TfrmReportPreview::ZoomToWidth));
    tools->addAction(
        AddAction(QStringLiteral("actZoomPage"), QStringLiteral("Whole Page"), &TfrmReportPreview::ZoomToPage));
    FZoomEdit = new QSpinBox(this);
    FZoomEdit->setObjectName(QStringLiteral("speZoom"));
    FZoomEdit->setRange(MinZoom, MaxZoom);
    FZoomEdit->setSuffix(QStringLiteral(" %"));
    // valueChanged then waits until typing is finished; otherwise entering 150 would first draw
    // the page at 15 percent.
    FZoomEdit->setKeyboardTracking(false);
    tools->addWidget(FZoomEdit);
    connect(FZoomEdit, &QSpinBox::valueChanged, this, &TfrmReportPreview::SetZoom);
    tools->addSeparator();
    tools->addAction(AddAction(QStringLiteral("actClose"), QStringLiteral("Close"), &TfrmReportPreview::accept));
    resize(900, 1000);
    // Redraw uses the four page actions, the label and the zoom box without checking them, so it
    // has to come after all of them exist.
    Redraw();
}

TfrmReportPreview::~TfrmReportPreview() = default;

QAction* TfrmReportPreview::AddAction(const QString& name, const QString& text, void (TfrmReportPreview::*slot)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

int TfrmReportPreview::PageCount() const
{
    return FDocument.Pages.size();
}

int TfrmReportPreview::CurrentPage() const
{
    return FCurrent;
}

int TfrmReportPreview::Zoom() const
{
    return FZoom;
}

void TfrmReportPreview::showEvent(QShowEvent* event)
{
    // The fit waits until the dialog is shown, because the viewport has no laid-out width in the
    // constructor. FFitWidth starts as true, so the first showing fits the width unless a zoom was
    // set before.
    TfrmBaseDialog::showEvent(event);
    if (FFitWidth) {
        ZoomToWidth();
    }
}

void TfrmReportPreview::ShowPage(int page)
{
    // The inner max keeps the upper bound at 1 for a document without pages, since std::clamp
    // needs its bounds in order. Prior and Next rely on this clamp and pass their neighbour page
    // unchecked.
    FCurrent = std::clamp(page, 1, std::max(1, PageCount()));
    Redraw();
}

void TfrmReportPreview::SetZoom(int percent)
{
    // A zoom set directly ends the fit to width, so a later showing keeps the percentage.
    FFitWidth = false;
    FZoom = std::clamp(percent, MinZoom, MaxZoom);
    Redraw();
}

void TfrmReportPreview::ZoomToWidth()
{
    if (PageCount() == 0) {
        return;
    }
    const double inches = FDocument.Pages.at(FCurrent - 1).Size().width();
    // Room for the vertical scroll bar is left out, so that its appearing for a tall page does not
    // cut into the fitted width.
    const int room = FScroll->viewport()->width() - FScroll->verticalScrollBar()->sizeHint().width();
    // At 96 dpi, a page 8 inches wide in 600 pixels of room gives 60000 / 768 = 78.1, cut to 78
    // percent. Cutting rather than rounding keeps the page within the room.
    SetZoom(static_cast<int>(room * 100 / (inches * logicalDpiX())));
    // This must follow SetZoom, which clears the flag.
    FFitWidth = true;
}

void TfrmReportPreview::ZoomToPage()
{
    if (PageCount() == 0) {
        return;
    }
    const QSizeF inches = FDocument.Pages.at(FCurrent - 1).Size();
    const QSize room = FScroll->viewport()->size();
    // The tighter direction decides: an 8 by 10 inch page at 96 dpi in a viewport of 800 by 600
    // pixels gives 104.1 and 62.5, so the zoom becomes 62 percent.
    SetZoom(static_cast<int>(std::min(room.width() * 100 / (inches.width() * logicalDpiX()),
                                      room.height() * 100 / (inches.height() * logicalDpiY()))));
}

void TfrmReportPreview::PrintPages()
{
    try {
        FPrinterOutput.Deliver(FDocument, FSystem);
    } catch (const ETwError& error) {
        ShowException(this, error);
    }
}

void TfrmReportPreview::First()
{
    ShowPage(1);
}

void TfrmReportPreview::Prior()
{
    ShowPage(FCurrent - 1);
}

void TfrmReportPreview::Next()
{
    ShowPage(FCurrent + 1);
}

void TfrmReportPreview::Last()
{
    ShowPage(PageCount());
}

void TfrmReportPreview::Redraw()
{
    FFirst->setEnabled(FCurrent > 1);
    FPrior->setEnabled(FCurrent > 1);
    FNext->setEnabled(FCurrent < PageCount());
    FLast->setEnabled(FCurrent < PageCount());
    FPageInfo->setText(QStringLiteral("Page %1 of %2").arg(PageCount() == 0 ? 0 : FCurrent).arg(PageCount()));
    {
        // Without the blocker setValue would call SetZoom again through valueChanged and draw the
        // page a second time.
        const QSignalBlocker quiet(FZoomEdit);
        FZoomEdit->setValue(FZoom);
    }
    if (PageCount() == 0) {
        FPage->clear();
        return;
    }
    // The zoom is turned into the resolution the page is drawn at: 150 percent on a 96 dpi screen
    // draws at 144 dpi.
    const int dpi = std::max(1, FZoom * logicalDpiX() / 100);
    FPage->setPixmap(QPixmap::fromImage(ReportPageImage(FDocument.Pages.at(FCurrent - 1), dpi)));
    // The scroll area does not resize its widget here, so the label has to take the new image's
    // size itself for the scroll range to match.
    FPage->adjustSize();
}
