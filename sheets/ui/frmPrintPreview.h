#pragma once

#include <functional>
#include <memory>

#include <QColor>
#include <QImage>
#include <QList>

#include "foundation/PrintTypes.h"
#include "foundation/ui/frmBaseSizeableDialog.h"
#include "sheets/StnPageSink.h"

class QAction;
class QFileDialog;
class QMenu;
class QMouseEvent;
class QToolBar;
class QWheelEvent;

namespace Ui
{
    class frmPrintPreview;
}

// "Print Preview" of station sheets: the layout draws each page on the page bitmap and, at every page end, hands
// it here to keep (one stored image per page). The window pages through them, zooms, and saves the pages as BMP or
// JPEG files. Whoever opens it hands it to the layout as its page sink; Print is offered only while someone
// installs a print handler.
class TfrmPrintPreview final : public TfrmBaseSizeableDialog, public IStnPageSink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrintPreview)

public:
    using TMouseHandler = std::function<void(QMouseEvent& event)>;

    explicit TfrmPrintPreview(QWidget* parent = nullptr);
    ~TfrmPrintPreview() override;

    // The page being drawn: the paper at screen resolution.
    QImage& Bitmap();
    // Keeps the page drawn on the bitmap; the bitmap is then white again (the layout clears it itself while it
    // still paints on it).
    void NewPage() override;
    // Forgets every page.
    void Clear();
    // Stores the bitmap again as the current page, and redraws.
    void Update();
    // Shows the current page at the zoom.
    void Redraw();

    int CurrentPage() const;
    // Limited to 1 .. LastPage.
    void SetCurrentPage(int page);
    int LastPage() const;
    // Zoom in per cent; only 11 to 799 are taken.
    int Scale() const;
    void SetScale(int scale);
    TTwPaperSize PaperSize() const;
    void SetPaperSize(TTwPaperSize paperSize);
    QString Message() const;
    void SetMessage(const QString& message);
    bool OsceStationInfoVisible() const;
    void SetOsceStationInfoVisible(bool visible);
    bool ShowButtonText() const;
    void SetShowButtonText(bool show);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& colour);
    // Clicks on the page: the handler's, or zooming in (left) and out (right) without one.
    void SetMouseClickEvent(TMouseHandler handler);
    // Pointer moves on the page; whatever the handler raises is dropped.
    void SetMouseMoveEvent(TMouseHandler handler);
    TMouseHandler MouseMoveEvent() const;
    TMouseHandler SaveMouseMoveEvent() const;
    void SetSaveMouseMoveEvent(TMouseHandler handler);
    // The Substitution Codes command, shown only with a handler.
    void SetOnShowCodes(std::function<void()> handler);
    // The Print command, offered only with a handler (Print Exam installs one while it exists).
    void SetPrintHandler(std::function<void()> handler);

    // The page's pop-up menu, empty until the layout window adds its commands.
    QMenu* PageMenu() const;
    // Pops the page menu up at a point of the page image and returns when it closes.
    void PopupPageMenu(const QPoint& onPage);

    // The page width and whole page zooms (not limited to 11 .. 799).
    void ViewWidth();
    void ViewPage();
    // Asks for a file and saves every page.
    void SavePages();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void RefreshControls();
    void ResizeBitmap();
    void ZoomEdited();
    void PageEdited();
    void Wheel(QWheelEvent& event);
    void SavePages(const QString& fileName, bool bitmap);
    // The save dialog: its folder, filters and file name.
    std::unique_ptr<QFileDialog> MakeSaveDialog();

    std::unique_ptr<Ui::frmPrintPreview> ui;
    QToolBar* FToolBar = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actViewWidth = nullptr;
    QAction* actViewPage = nullptr;
    QAction* actFirstPage = nullptr;
    QAction* actPrevPage = nullptr;
    QAction* actNextPage = nullptr;
    QAction* actLastPage = nullptr;
    QAction* actPrint = nullptr;
    QAction* actSave = nullptr;
    QAction* actCodes = nullptr;
    QAction* actTextLabels = nullptr;
    QMenu* pupMain = nullptr;

    QImage fBitmap;
    QList<QImage> fPageList;
    int fCurrentPage = 0;
    int fLogX = 96;
    int fLogY = 96;
    int fScale = 100;
    TTwPaperSize fPaperSize = twsA4;
    QString fMessage;
    TMouseHandler fMouseClickEvent;
    TMouseHandler fMouseMoveEvent;
    TMouseHandler fSaveMouseMoveEvent;
    std::function<void()> fOnShowCodes;
    std::function<void()> fPrintHandler;
    bool FOsceStationInfoVisible = false;
    bool fShowButtonText = true;
    bool FShownOnce = false;
};
