/*
 * Collects rendered sheet pages as images and shows them one at a time, with paging, zoom and
 * export to picture files. The layout draws on fBitmap and NewPage appends a copy to fPageList;
 * afterwards fBitmap doubles as the view of the current page, which Redraw loads back from the
 * list. Paging and zooming end in Redraw, which also runs RefreshControls so that the edits and
 * buttons match the state. The last page is stored by the first show event, so it must be on the
 * bitmap by then. Mouse and wheel input arrives through the event filter and goes to the installed
 * handlers or, for clicks without one, to the zoom actions.
 */
#include "sheets/ui/frmPrintPreview.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "foundation/FileUtils.h"
#include "foundation/Rounding.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "ui_frmPrintPreview.h"

namespace
{
    // MakeSaveDialog offers these texts and SavePages compares the chosen filter with BitmapFilter
    // to pick the format, so both must use the same constant. Any other filter is saved as JPEG.
    const QString BitmapFilter = QStringLiteral("Bitmap Files (*.bmp)");
    const QString JpegFilter = QStringLiteral("JPEG Files (*.jpg)");

    // A magnifying glass with its hot spot in the middle of the lens.
    QCursor MagnifierCursor()
    {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(255, 255, 255, 160));
        // The lens spans 3 to 21 in both directions around (12, 12), the point given to QCursor as
        // hot spot. The handle starts at (19, 19), about 9.9 pixels from that centre and so just
        // outside the radius of 9.
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(19, 19, 29, 29);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(8, 12, 16, 12);
        painter.drawLine(12, 8, 12, 16);
        // Painting has to end before the pixmap is handed on to the cursor.
        painter.end();
        return QCursor(pixmap, 12, 12);
    }

    int RoundToInt(double value)
    {
        return static_cast<int>(RoundHalfEvenToInt(value));
    }
} // namespace

TfrmPrintPreview::TfrmPrintPreview(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , ui(std::make_unique<Ui::frmPrintPreview>())
{
    ui->setupUi(this);
    SetBackgroundColor(palette().color(QPalette::Button));
    // The info line shows a text and never a text cursor: it takes no focus, so it never shows one.
    ui->OsceStationInfoEdit->setReadOnly(true);
    ui->OsceStationInfoEdit->setFocusPolicy(Qt::NoFocus);
    ui->OsceStationInfoEdit->setVisible(false);
    // The pattern also accepts an empty text, so an edit can be cleared while typing; ZoomEdited
    // and PageEdited ignore what does not convert to a number.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    ui->edZoom->setValidator(new QRegularExpressionValidator(digits, ui->edZoom));
    ui->edPage->setValidator(new QRegularExpressionValidator(digits, ui->edPage));
    // textEdited fires for the user's typing and not for setText, so the values RefreshControls
    // writes back do not start another round.
    connect(ui->edZoom, &QLineEdit::textEdited, this, &TfrmPrintPreview::ZoomEdited);
    connect(ui->edZoom, &QLineEdit::editingFinished, this, &TfrmPrintPreview::ZoomEdited);
    connect(ui->edPage, &QLineEdit::textEdited, this, &TfrmPrintPreview::PageEdited);
    connect(ui->edPage, &QLineEdit::editingFinished, this, &TfrmPrintPreview::PageEdited);
    // Close is no default button: Enter in the zoom or the page edit applies the value and leaves the preview open.
    ui->btnCancel->setAutoDefault(false);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->imgMain->setCursor(MagnifierCursor());
    // Without tracking, moves would arrive only while a button is held, and the move handler would
    // miss plain hovering.
    ui->imgMain->setMouseTracking(true);
    ui->imgMain->installEventFilter(this);
    ui->sbMain->viewport()->installEventFilter(this);
    // With no primary screen the resolution stays at the 96 dpi the fields start with.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        fLogX = RoundToInt(screen->logicalDotsPerInchX());
        fLogY = RoundToInt(screen->logicalDotsPerInchY());
    }
    // The toolbar and actions must exist before RefreshControls, which uses them without checking.
    // SetPaperSize creates the first blank bitmap and may run in between because it touches only
    // the page image.
    CreateActions();
    pupMain = new QMenu(this);
    pupMain->setObjectName(QStringLiteral("pupMain"));
    SetPaperSize(twsA4);
    RefreshControls();
}

// The edits are child widgets and are destroyed by the base class after the members here are gone.
// An editingFinished sent that late would run a slot on a destroyed page list.
TfrmPrintPreview::~TfrmPrintPreview()
{
    // Leaving an edit while the window is torn down must not reach the form any more.
    ui->edZoom->disconnect(this);
    ui->edPage->disconnect(this);
}

void TfrmPrintPreview::CreateActions()
{
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("tbMain"));
    ui->layToolBar->addWidget(FToolBar);
    const auto add = [this](const char* name, const char* caption, const char* hint, QStyle::StandardPixmap icon) {
        auto* action = new QAction(style()->standardIcon(icon), QString::fromLatin1(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(hint));
        action->setStatusTip(QString::fromLatin1(hint));
        FToolBar->addAction(action);
        return action;
    };
    actZoomIn = add("actZoomIn", "In (&+)", "Zoom In", QStyle::SP_ArrowUp);
    actZoomOut = add("actZoomOut", "Out (&-)", "Zoom Out", QStyle::SP_ArrowDown);
    actViewWidth = add("actViewWidth", "&Width", "View Page Width", QStyle::SP_ToolBarHorizontalExtensionButton);
    actViewPage = add("actViewPage", "&Height", "View Whole Page", QStyle::SP_ToolBarVerticalExtensionButton);
    actFirstPage = add("actFirstPage", "First Page", "First Page", QStyle::SP_MediaSkipBackward);
    actPrevPage = add("actPrevPage", "Previous Page", "Previous Page", QStyle::SP_MediaSeekBackward);
    actNextPage = add("actNextPage", "Next Page", "Next Page", QStyle::SP_MediaSeekForward);
    actLastPage = add("actLastPage", "Last Page", "Last Page", QStyle::SP_MediaSkipForward);
    actPrint = add("actPrint", "Print", "Print", QStyle::SP_FileIcon);
    actSave = add("actSave", "Save", "Save Preview to File", QStyle::SP_DialogSaveButton);
    actCodes = add("actCodes", "Substitution Codes", "Substitution Codes", QStyle::SP_FileDialogDetailedView);
    // Steps are ten points from wherever the zoom stands, so a typed 104 goes on to 114; SetScale
    // still applies its own range.
    connect(actZoomIn, &QAction::triggered, this, [this] {
        if (fScale < 800) {
            SetScale(fScale + 10);
        }
    });
    // The smallest zoom that still steps down is 21, which gives 11, the lowest value SetScale
    // takes.
    connect(actZoomOut, &QAction::triggered, this, [this] {
        if (fScale > 20) {
            SetScale(fScale - 10);
        }
    });
    connect(actViewWidth, &QAction::triggered, this, &TfrmPrintPreview::ViewWidth);
    connect(actViewPage, &QAction::triggered, this, &TfrmPrintPreview::ViewPage);
    connect(actFirstPage, &QAction::triggered, this, [this] { SetCurrentPage(1); });
    connect(actPrevPage, &QAction::triggered, this, [this] { SetCurrentPage(fCurrentPage - 1); });
    connect(actNextPage, &QAction::triggered, this, [this] { SetCurrentPage(fCurrentPage + 1); });
    connect(actLastPage, &QAction::triggered, this, [this] { SetCurrentPage(LastPage()); });
    connect(actPrint, &QAction::triggered, this, [this] {
        if (fPrintHandler) {
            fPrintHandler();
        }
    });
    connect(actSave, &QAction::triggered, this, qOverload<>(&TfrmPrintPreview::SavePages));
    connect(actCodes, &QAction::triggered, this, [this] {
        if (fOnShowCodes) {
            fOnShowCodes();
        }
    });

    actTextLabels = new QAction(QStringLiteral("Text &Labels"), this);
    actTextLabels->setObjectName(QStringLiteral("actTextLabels"));
    actTextLabels->setCheckable(true);
    // triggered comes from the user's choice only. The setChecked in RefreshControls does not emit
    // it, so SetShowButtonText is not entered again from there.
    connect(actTextLabels, &QAction::triggered, this, [this](bool checked) { SetShowButtonText(checked); });
    FToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FToolBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu menu(this);
        menu.addAction(actTextLabels);
        menu.exec(FToolBar->mapToGlobal(position));
    });
}

// The reference stays good for the window's lifetime, but the image behind it is replaced by
// NewPage, Redraw and SetPaperSize. The first two leave it alone while a painter is active;
// SetPaperSize does not check, so end painting before calling it.
QImage& TfrmPrintPreview::Bitmap()
{
    return fBitmap;
}

void TfrmPrintPreview::ResizeBitmap()
{
    const QSizeF inches = PaperSizeInches(fPaperSize);
    // Pixels are inches times screen dpi: 8 inches at 96 dpi give 768 pixels. The dots per metre
    // tell painters and saved files the same resolution, 96 / 0.0254 being rounded to 3780.
    fBitmap = QImage(RoundToInt(fLogX * inches.width()), RoundToInt(fLogY * inches.height()), QImage::Format_RGB32);
    fBitmap.setDotsPerMeterX(RoundToInt(fLogX / 0.0254));
    fBitmap.setDotsPerMeterY(RoundToInt(fLogY / 0.0254));
    // A new QImage holds undefined pixels until it is filled.
    fBitmap.fill(Qt::white);
}

void TfrmPrintPreview::NewPage()
{
    // A deep copy, so that drawing the next page on the bitmap cannot alter the stored one.
    fPageList.append(fBitmap.copy());
    // While the layout still paints on the bitmap it clears the page itself; the bitmap may not be replaced.
    if (!fBitmap.paintingActive()) {
        ResizeBitmap();
    }
}

// Only the list and the page number are reset. The bitmap, the picture on screen and the page
// controls keep their state until the next Redraw or RefreshControls.
void TfrmPrintPreview::Clear()
{
    fPageList.clear();
    fCurrentPage = 0;
}

void TfrmPrintPreview::Update()
{
    // Page numbers count from 1 and the list from 0. With no current page nothing is stored and
    // the bitmap is merely shown. The store has to come before Redraw, which would otherwise
    // overwrite the bitmap with the old page.
    if (fCurrentPage >= 1 && fCurrentPage <= fPageList.size()) {
        fPageList[fCurrentPage - 1] = fBitmap.copy();
    }
    Redraw();
}

void TfrmPrintPreview::Redraw()
{
    // While a painter is active, or when there is no current page, the bitmap is shown as it
    // stands instead of being replaced by a stored page.
    if (fCurrentPage >= 1 && fCurrentPage <= fPageList.size() && !fBitmap.paintingActive()) {
        fBitmap = fPageList.at(fCurrentPage - 1).copy();
    }
    ui->imgMain->setPixmap(QPixmap::fromImage(fBitmap));
    // The zoom changes only the widget's size, never the bitmap: 800 pixels at 150 per cent make a
    // widget 1200 wide. Saved pages therefore do not depend on the zoom.
    ui->imgMain->resize(fBitmap.width() * fScale / 100, fBitmap.height() * fScale / 100);
    RefreshControls();
    ui->imgMain->update();
}

int TfrmPrintPreview::CurrentPage() const
{
    return fCurrentPage;
}

void TfrmPrintPreview::SetCurrentPage(int page)
{
    // Of three pages, 5 becomes 3 and 0 or -2 becomes 1. With an empty list a positive number
    // becomes 0, meaning no current page.
    fCurrentPage = page > 0 ? std::min(page, LastPage()) : 1;
    Redraw();
}

int TfrmPrintPreview::LastPage() const
{
    return static_cast<int>(fPageList.size());
}

int TfrmPrintPreview::Scale() const
{
    return fScale;
}

void TfrmPrintPreview::SetScale(int scale)
{
    // A value out of range is dropped without a message and the old zoom stays, with no redraw.
    if (scale > 10 && scale < 800) {
        fScale = scale;
        Redraw();
    }
}

TTwPaperSize TfrmPrintPreview::PaperSize() const
{
    return fPaperSize;
}

// Starts a blank bitmap, so whatever was drawn and not yet stored is lost. Pages already in the
// list keep their old size, and Redraw brings that size back when it shows one of them.
void TfrmPrintPreview::SetPaperSize(TTwPaperSize paperSize)
{
    fPaperSize = paperSize;
    ResizeBitmap();
    ui->imgMain->setPixmap(QPixmap::fromImage(fBitmap));
    ui->imgMain->resize(fBitmap.width() * fScale / 100, fBitmap.height() * fScale / 100);
}

QString TfrmPrintPreview::Message() const
{
    return fMessage;
}

void TfrmPrintPreview::SetMessage(const QString& message)
{
    fMessage = message;
    ui->OsceStationInfoEdit->setText(message);
}

bool TfrmPrintPreview::OsceStationInfoVisible() const
{
    return FOsceStationInfoVisible;
}

void TfrmPrintPreview::SetOsceStationInfoVisible(bool visible)
{
    FOsceStationInfoVisible = visible;
    ui->OsceStationInfoEdit->setVisible(visible);
}

bool TfrmPrintPreview::ShowButtonText() const
{
    return fShowButtonText;
}

void TfrmPrintPreview::SetShowButtonText(bool show)
{
    fShowButtonText = show;
    RefreshControls();
}

QColor TfrmPrintPreview::BackgroundColor() const
{
    return ui->sbMain->palette().color(QPalette::Window);
}

void TfrmPrintPreview::SetBackgroundColor(const QColor& colour)
{
    QPalette palette = ui->sbMain->palette();
    palette.setColor(QPalette::Window, colour);
    ui->sbMain->setPalette(palette);
    ui->sbMain->setBackgroundRole(QPalette::Window);
}

void TfrmPrintPreview::SetMouseClickEvent(TMouseHandler handler)
{
    fMouseClickEvent = std::move(handler);
    // The cursor tells what a click does: the magnifier stands for the built-in zooming and
    // returns when an empty handler is set.
    ui->imgMain->setCursor(fMouseClickEvent ? QCursor(Qt::ArrowCursor) : MagnifierCursor());
}

void TfrmPrintPreview::SetMouseMoveEvent(TMouseHandler handler)
{
    fMouseMoveEvent = std::move(handler);
}

TfrmPrintPreview::TMouseHandler TfrmPrintPreview::MouseMoveEvent() const
{
    return fMouseMoveEvent;
}

// The window only keeps this handler for its users; it does not call it itself.
TfrmPrintPreview::TMouseHandler TfrmPrintPreview::SaveMouseMoveEvent() const
{
    return fSaveMouseMoveEvent;
}

void TfrmPrintPreview::SetSaveMouseMoveEvent(TMouseHandler handler)
{
    fSaveMouseMoveEvent = std::move(handler);
}

void TfrmPrintPreview::SetOnShowCodes(std::function<void()> handler)
{
    fOnShowCodes = std::move(handler);
    RefreshControls();
}

void TfrmPrintPreview::SetPrintHandler(std::function<void()> handler)
{
    fPrintHandler = std::move(handler);
    RefreshControls();
}

QMenu* TfrmPrintPreview::PageMenu() const
{
    return pupMain;
}

void TfrmPrintPreview::PopupPageMenu(const QPoint& onPage)
{
    pupMain->exec(ui->imgMain->mapToGlobal(onPage));
}

// Brings every control in line with the fields. It changes neither page nor zoom, so setters can
// call it freely once the actions exist.
void TfrmPrintPreview::RefreshControls()
{
    FToolBar->setToolButtonStyle(fShowButtonText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    const QSize buttonSize = fShowButtonText ? QSize(51, 39) : QSize(26, 25);
    for (QAction* action : FToolBar->actions()) {
        if (QWidget* button = FToolBar->widgetForAction(action)) {
            button->setFixedSize(buttonSize);
        }
    }
    FToolBar->setFixedHeight(fShowButtonText ? 43 : 29);
    actTextLabels->setChecked(fShowButtonText);
    {
        const QSignalBlocker blockPage(ui->edPage);
        const QSignalBlocker blockZoom(ui->edZoom);
        ui->edPage->setText(QString::number(fCurrentPage));
        ui->edZoom->setText(QString::number(fScale));
    }
    ui->lblPageCount->setText(QStringLiteral(" of ") + QString::number(LastPage()));
    // With no page or a single one all four paging buttons are off; on page 3 of 3 only First and
    // Previous are on.
    const bool several = LastPage() > 1;
    actFirstPage->setEnabled(several && fCurrentPage > 1);
    actPrevPage->setEnabled(several && fCurrentPage > 1);
    actNextPage->setEnabled(several && fCurrentPage < LastPage());
    actLastPage->setEnabled(several && fCurrentPage < LastPage());
    actCodes->setVisible(static_cast<bool>(fOnShowCodes));
    actPrint->setVisible(static_cast<bool>(fPrintHandler));
    actZoomOut->setEnabled(fScale > 20);
    actZoomIn->setEnabled(fScale < 800);
}

// Sets fScale directly, past the limits of SetScale. A scroll area 817 wide with a bar of 15
// leaves 800 pixels, which is 100 per cent for a bitmap 800 wide.
void TfrmPrintPreview::ViewWidth()
{
    const QScrollBar* bar = ui->sbMain->verticalScrollBar();
    int barWidth = bar->isVisible() ? bar->width() : 0;
    if (barWidth == 0) {
        // A hidden bar still gets its room, taken from the style.
        barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    if (fBitmap.width() > 0) {
        fScale = (ui->sbMain->width() - barWidth - 2) * 100 / fBitmap.width();
    }
    Redraw();
}

void TfrmPrintPreview::ViewPage()
{
    if (fBitmap.height() > 0) {
        // The division rounds down, so the page does not come out taller than the area: 600 over a
        // bitmap of 1123 gives 53 per cent.
        fScale = ui->sbMain->height() * 100 / fBitmap.height();
    }
    Redraw();
}

// Runs on each keystroke as well as on Enter. While 150 is typed, 1 is ignored, 15 is applied and
// then 150. An empty text or a number too large for int fails to convert and changes nothing.
void TfrmPrintPreview::ZoomEdited()
{
    bool ok = false;
    const int value = ui->edZoom->text().toInt(&ok);
    if (ok) {
        SetScale(value);
    }
}

// The number is limited by SetCurrentPage, and the redraw writes the result back: typing 7 with
// three pages shows page 3 and puts 3 in the edit.
void TfrmPrintPreview::PageEdited()
{
    bool ok = false;
    const int value = ui->edPage->text().toInt(&ok);
    if (ok) {
        SetCurrentPage(value);
    }
}

void TfrmPrintPreview::showEvent(QShowEvent* event)
{
    TfrmBaseSizeableDialog::showEvent(event);
    // Show events can come again, for instance after minimising, and must not append the bitmap
    // once more. For a sheet of three pages the layout has stored two at its page ends, and this
    // adds the third. The flag is not reset, so pages drawn later have to go through NewPage.
    if (!FShownOnce) {
        FShownOnce = true;
        // The page drawn before the window opened is the last one.
        NewPage();
        SetCurrentPage(1);
    }
}

bool TfrmPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->imgMain && event->type() == QEvent::MouseButtonPress) {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        // An installed handler replaces zooming for every button. Its standard exceptions are
        // caught here because they must not travel through Qt's event loop.
        if (fMouseClickEvent) {
            try {
                fMouseClickEvent(mouse);
            } catch (const std::exception& error) {
                TMessageBox::Error(this, QString::fromLocal8Bit(error.what()));
            }
        } else if (mouse.button() == Qt::LeftButton) {
            // trigger() does nothing on a disabled action, so clicks obey the same limits as the
            // toolbar buttons.
            actZoomIn->trigger();
        } else if (mouse.button() == Qt::RightButton) {
            actZoomOut->trigger();
        }
        return true;
    }
    if (watched == ui->imgMain && event->type() == QEvent::MouseMove && fMouseMoveEvent) {
        try {
            fMouseMoveEvent(static_cast<QMouseEvent&>(*event));
        } catch (...) {
            // A pointer move only updates hints; a failing handler must not stop the window.
        }
        // The move is only observed, and the page widget still gets it.
        return false;
    }
    if (watched == ui->sbMain->viewport() && event->type() == QEvent::Wheel) {
        Wheel(static_cast<QWheelEvent&>(*event));
        // Swallowed, because Wheel has already scrolled and the scroll area would otherwise scroll
        // a second time.
        return true;
    }
    return TfrmBaseSizeableDialog::eventFilter(watched, event);
}

void TfrmPrintPreview::Wheel(QWheelEvent& event)
{
    QScrollBar* bar = ui->sbMain->verticalScrollBar();
    // A usual wheel notch is 120 units and moves the bar by 120: turning away from the user takes
    // it from 300 to 180. The bar itself stops at its ends.
    bar->setValue(bar->value() - event.angleDelta().y());
    if (fMouseMoveEvent) {
        // The page moves under a resting pointer, which produces no mouse move of its own, so the
        // handler gets one made up here. The page's position is read after scrolling to give the
        // new spot on the page.
        const QPointF onPage = event.position() - QPointF(ui->imgMain->pos());
        QMouseEvent move(
            QEvent::MouseMove, onPage, event.globalPosition(), Qt::NoButton, event.buttons(), event.modifiers());
        try {
            fMouseMoveEvent(move);
        } catch (...) {
            // As for pointer moves.
        }
    }
}

std::unique_ptr<QFileDialog> TfrmPrintPreview::MakeSaveDialog()
{
    auto dialog = std::make_unique<QFileDialog>(this, QStringLiteral("Save Preview to File"));
    dialog->setObjectName(QStringLiteral("dlgSave"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({BitmapFilter, JpegFilter});
    dialog->selectNameFilter(JpegFilter);
    dialog->setDirectory(GetMyDocumentsDir(true));
    // The proposed name ends in .jpg to match the preselected JPEG filter.
    dialog->selectFile(RemoveInvalidChars(windowTitle(), 0, false) + QStringLiteral(".jpg"));
    return dialog;
}

void TfrmPrintPreview::SavePages()
{
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog();
    if (!ExecuteSaveDialog(dialog.get())) {
        return;
    }
    SavePages(dialog->selectedFiles().constFirst(), dialog->selectedNameFilter() == BitmapFilter);
}

void TfrmPrintPreview::SavePages(const QString& fileName, bool bitmap)
{
    const QFileInfo chosen(fileName);
    // The typed extension is dropped and the filter decides the real one. Only the last suffix
    // goes: "Exam.v2.jpg" gives "Exam.v2", and its second page of several becomes "Exam.v2 Page
    // 2.jpg", while a single page gets no number.
    const QString base = chosen.dir().filePath(chosen.completeBaseName());
    const int shown = fCurrentPage;
    const int pages = LastPage();
    for (int page = 1; page <= pages; ++page) {
        // Making the page current loads it into fBitmap, which is what gets saved below, so the
        // window leafs through the pages while saving.
        SetCurrentPage(page);
        const QString name = base + (pages > 1 ? QStringLiteral(" Page %1").arg(page) : QString())
                             + (bitmap ? QStringLiteral(".bmp") : QStringLiteral(".jpg"));
        if (!fBitmap.save(name, bitmap ? "BMP" : "JPG")) {
            TMessageBox::Warning(this,
                                 QStringLiteral("Cannot write to: %1. Please check if you have sufficient permissions "
                                                "to write to this file.")
                                     .arg(name));
            // One failure ends the run, so that the user is not warned again for each further
            // page. Files already written stay.
            break;
        }
    }
    // Reached after a failure too, so the user returns to the page that was on view.
    SetCurrentPage(shown);
}
