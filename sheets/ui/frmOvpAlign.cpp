/*
 * Lets the user align overprinting for a printer: offsets and scales are set by number or by
 * clicking in two pictures, and can be tried with a test page. The engine in FOpAlign holds the
 * working values; controls and pictures are views of it, filled by ShowAlignValues and written
 * back by ApplyAlignValues. FUpdatingControls keeps the code's own control updates from being
 * taken for user edits, and FOvpParsChanged decides whether Done stores anything. While the dialog
 * shows, it borrows the report system's output and gives it back on hiding. Engine and sheet must
 * be set before it is shown.
 */
#include "sheets/ui/frmOvpAlign.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>

#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "model/OverprintSheet.h"
#include "model/Printers.h"
#include "model/ui/PrinterReportOutput.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpAlignPictures.h"
#include "ui_frmOvpAlign.h"

namespace
{
    // Scales are shown in per cent with one decimal; a scale below 0.1 % would make the sheet vanish and the
    // inverse transform divide by nothing.
    constexpr double MinScalePercent = 0.1;
    constexpr double MaxScalePercent = 200;
    constexpr int MaxOffset = 100;

    // Returns the printer name left in the system dialog, which need not be the one passed in
    // because the user can pick another there. A cancel gives nullopt.
    std::optional<QString> SystemPrinterSetup(QWidget* parent, const QString& printerName)
    {
        QPrinter printer(QPrinterInfo::printerInfo(printerName));
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return printer.printerName();
    }

    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    int Round(double value)
    {
        return static_cast<int>(RoundHalfEvenToInt(value));
    }
} // namespace

TfrmOvpAlign::TfrmOvpAlign(QWidget* parent)
    : TfrmBase(parent)
    , FUi(std::make_unique<Ui::frmOvpAlign>())
    , FPrinterOutput(std::make_unique<TPrinterReportOutput>())
    , FPrinterSetup(SystemPrinterSetup)
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    for (TRTSpinEdit* offset : {FUi->speXStart, FUi->speYStart}) {
        offset->SetMinValue(-MaxOffset);
        offset->SetMaxValue(MaxOffset);
        offset->SetIncrement(1);
    }
    for (TRTSpinEdit* scale : {FUi->speXScale, FUi->speYScale}) {
        scale->SetDecimalPlaces(1);
        scale->SetIncrement(0.1);
        scale->SetMinValue(MinScalePercent);
        scale->SetMaxValue(MaxScalePercent);
    }
    FUi->pbOffset->installEventFilter(this);
    FUi->pbScale->installEventFilter(this);
    // Connected only after the ranges are set, so that a change signal from setting them cannot
    // reach ValuesEdited, which uses an engine that is not there yet.
    connect(FUi->cobPrinters, &QComboBox::currentIndexChanged, this, &TfrmOvpAlign::PrintersChanged);
    connect(FUi->cobTrays, &QComboBox::currentIndexChanged, this, &TfrmOvpAlign::ValuesEdited);
    for (TRTSpinEdit* edit : {FUi->speXStart, FUi->speYStart, FUi->speXScale, FUi->speYScale}) {
        connect(edit, &TRTSpinEdit::Change, this, &TfrmOvpAlign::ValuesEdited);
    }
    connect(FUi->btnReset, &QPushButton::clicked, this, &TfrmOvpAlign::ResetClicked);
    connect(FUi->bPrint, &QPushButton::clicked, this, &TfrmOvpAlign::PrintClicked);
    connect(FUi->bDone, &QPushButton::clicked, this, &TfrmOvpAlign::DoneClicked);
    connect(FUi->bCancel, &QPushButton::clicked, this, &TfrmOvpAlign::reject);
}

TfrmOvpAlign::~TfrmOvpAlign() = default;

TOverprintPrint* TfrmOvpAlign::OpAlign() const
{
    return FOpAlign;
}

void TfrmOvpAlign::SetOpAlign(TOverprintPrint* engine)
{
    FOpAlign = engine;
}

TOverprintSheet* TfrmOvpAlign::OsAlign() const
{
    return FOsAlign;
}

void TfrmOvpAlign::SetOsAlign(TOverprintSheet* sheet)
{
    FOsAlign = sheet;
}

// While this is false, the tray label and list stay hidden and TakePrinterChoice stores an empty
// tray name.
bool TfrmOvpAlign::OvpAlignTray() const
{
    return false;
}

// Gives 0 as long as no sheet is set, because Pictures dereferences the sheet.
double TfrmOvpAlign::MarkScale() const
{
    return FOsAlign ? Pictures().MarkScale() : 0;
}

void TfrmOvpAlign::SetPrinterSetup(TPrinterSetup setup)
{
    FPrinterSetup = std::move(setup);
}

void TfrmOvpAlign::SetTestPageOutput(IReportOutput* output)
{
    FTestPageOutput = output;
}

TOvpAlignPictures TfrmOvpAlign::Pictures() const
{
    return TOvpAlignPictures(*FOpAlign, *FOsAlign);
}

void TfrmOvpAlign::showEvent(QShowEvent* event)
{
    TfrmBase::showEvent(event);
    // A further show event while active must not run the set-up again: it would save the dialog's
    // own output as the one to restore later.
    if (FActivated) {
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the dialog. On an available area of 1920 x 1040 at the origin, a 400 x 300
        // dialog moves to (959 - 199, 519 - 149) = (760, 370).
        move(screen->availableGeometry().center() - rect().center());
    }
    // The report system prints the test page on the printer, without its status window, while the dialog shows.
    if (TReportSystem* system = FOpAlign->ReportSystem) {
        FSavedOutput = system->Output;
        FSavedShowStatus = system->ShowStatus;
        system->Output = FTestPageOutput ? FTestPageOutput : FPrinterOutput.get();
        system->ShowStatus = false;
    }
    // The stored sets have to be loaded before Activate, which takes the selected printer and the
    // values to show from the engine.
    FOpAlign->GetOvpPrinters();
    Activate();
}

void TfrmOvpAlign::hideEvent(QHideEvent* event)
{
    // The output set in showEvent may belong to this dialog, so the report system must not keep it
    // once the dialog is gone. Without a completed showEvent there is nothing saved to put back.
    if (FActivated && FOpAlign->ReportSystem) {
        FOpAlign->ReportSystem->Output = FSavedOutput;
        FOpAlign->ReportSystem->ShowStatus = FSavedShowStatus;
    }
    FActivated = false;
    TfrmBase::hideEvent(event);
}

// Once when the dialog opens: coming back from the printer set-up must not refill the list and forget that the
// user changed the values.
void TfrmOvpAlign::Activate()
{
    FActivated = true;
    {
        // Clearing and filling the list changes its index several times. The flag mutes
        // PrintersChanged meanwhile, and the explicit call below then runs it once for the final
        // choice.
        FUpdatingControls = true;
        const auto done = qScopeGuard([this] { FUpdatingControls = false; });
        FUi->cobPrinters->clear();
        FUi->cobPrinters->addItems(Printers().InstalledPrinters());
        // findText gives -1 for a selected printer that is no longer installed. Nothing is chosen
        // then, and the label below says that no printer has been aligned.
        FUi->cobPrinters->setCurrentIndex(FUi->cobPrinters->findText(FOpAlign->SelectedPrinter()));
    }
    PrintersChanged();
    FUi->lblLastAlignedPrinter->setText(FUi->cobPrinters->currentIndex() < 0 ? tr("No printer has yet been aligned")
                                                                             : FOpAlign->PrinterName);
    const auto position = [](const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; };
    FUi->lblPMarkPos->setText(position(FOsAlign->fPrimaryText, tr("Top Left")));
    FUi->lblSMarkPos->setText(position(FOsAlign->fSecondaryText, tr("Top Right")));
    FUi->lblTMarkPos->setText(position(FOsAlign->fTertiaryText, tr("Bottom")));
    FUi->lblProgress->clear();
    FUi->lblTray->setVisible(OvpAlignTray());
    FUi->cobTrays->setVisible(OvpAlignTray());
    const TOvpAlignPictures pictures = Pictures();
    FUi->pbOffset->setEnabled(pictures.OffsetEnabled());
    FUi->pbScale->setEnabled(pictures.ScaleEnabled());
    // PrintersChanged has just set this flag. Clearing it after that call is what lets Done on an
    // untouched dialog end as a cancel.
    FOvpParsChanged = false;
    ShowAlignValues();
}

void TfrmOvpAlign::PrintersChanged()
{
    if (FUpdatingControls) {
        return;
    }
    // Has to come before CheckLoadAlignSet, since after that the engine's values are those of the
    // newly chosen printer.
    FOpAlign->SaveOvpPrinter();
    const QString printer = FUi->cobPrinters->currentText();
    {
        FUpdatingControls = true;
        const auto done = qScopeGuard([this] { FUpdatingControls = false; });
        FUi->cobTrays->clear();
        // If the printer cannot be selected, the tray list stays empty.
        if (Printers().SelectPrinter(printer)) {
            FUi->cobTrays->addItems(Printers().Bins(printer));
        }
    }
    FOpAlign->CheckLoadAlignSet(printer);
    FOvpParsChanged = true;
    ShowAlignValues();
}

void TfrmOvpAlign::ShowAlignValues()
{
    // Without the flag, the first SetValue could trigger ValuesEdited, which would write the other
    // controls' old values over the engine's new ones. The guard resets the flag to false whatever
    // it was before, so call this outside any other block that has it set.
    FUpdatingControls = true;
    const auto done = qScopeGuard([this] { FUpdatingControls = false; });
    FUi->speXStart->SetValue(FOpAlign->LeftOffset);
    FUi->speYStart->SetValue(FOpAlign->TopOffset);
    // The engine counts scales in tenths of a per cent: 1000 shows as 100.0 and 987 as 98.7.
    FUi->speXScale->SetValue(FOpAlign->AcrossScale / 10.0);
    FUi->speYScale->SetValue(FOpAlign->DownScale / 10.0);
    FUi->pbOffset->update();
    FUi->pbScale->update();
}

void TfrmOvpAlign::ValuesEdited()
{
    if (FUpdatingControls) {
        return;
    }
    FOvpParsChanged = true;
    ApplyAlignValues();
}

void TfrmOvpAlign::ApplyAlignValues()
{
    FOpAlign->LeftOffset = Round(FUi->speXStart->Value());
    FOpAlign->TopOffset = Round(FUi->speYStart->Value());
    // The reverse of ShowAlignValues: 98.7 becomes 987. Rounding is needed because a decimal such
    // as 98.7 has no exact binary form, and a bare cast could cut the product to one less.
    FOpAlign->AcrossScale = Round(FUi->speXScale->Value() * 10);
    FOpAlign->DownScale = Round(FUi->speYScale->Value() * 10);
    FOpAlign->SaveOvpPrinter();
    FUi->pbOffset->update();
    FUi->pbScale->update();
}

void TfrmOvpAlign::TakePrinterChoice()
{
    // Printer and tray name are set first, so that the save inside ApplyAlignValues already finds
    // the new choice in the engine.
    FOpAlign->PrinterName = FUi->cobPrinters->currentText();
    FOpAlign->TrayName = OvpAlignTray() ? FUi->cobTrays->currentText() : QString();
    ApplyAlignValues();
}

void TfrmOvpAlign::ResetClicked()
{
    FOpAlign->LeftOffset = 0;
    FOpAlign->TopOffset = 0;
    FOpAlign->AcrossScale = 1000;
    FOpAlign->DownScale = 1000;
    // Set by hand, because ShowAlignValues mutes ValuesEdited. For the same reason the reset
    // values are not passed to SaveOvpPrinter here; that waits for the next edit, printer change,
    // test print or Done.
    FOvpParsChanged = true;
    ShowAlignValues();
}

void TfrmOvpAlign::PrintClicked()
{
    const QString printer = FUi->cobPrinters->currentText();
    if (printer.isEmpty()) {
        TMessageBox::Error(this, tr("Must select printer to align"));
        return;
    }
    FUi->bPrint->setEnabled(false);
    FUi->lblProgress->setText(tr("Printing Test Sheet"));
    // Gives the button back and clears the progress text on every way out, including a cancelled
    // set-up and an exception that is not caught below.
    const auto done = qScopeGuard([this] {
        FUi->bPrint->setEnabled(true);
        FUi->lblProgress->clear();
    });
    // Brings the engine in line with the controls before printing, so that the test page shows the
    // values on screen.
    TakePrinterChoice();
    Printers().SelectPrinter(printer);
    const std::optional<QString> chosen = FPrinterSetup(this, printer);
    if (chosen && !chosen->isEmpty()) {
        try {
            if (TReportSystem* system = FOpAlign->ReportSystem) {
                // Only the report system is pointed at the printer picked in the set-up; the
                // alignment stays under the printer chosen in this dialog's list.
                system->PrinterName = *chosen;
            }
            FOpAlign->PrintTestPage();
        } catch (const ETwError& error) {
            ShowException(this, error);
        }
    }
    FUi->lblLastAlignedPrinter->setText(printer);
}

void TfrmOvpAlign::DoneClicked()
{
    // Nothing to store, so this ends like Cancel, and the caller sees a rejected dialog.
    if (!FOvpParsChanged) {
        reject();
        return;
    }
    TakePrinterChoice();
    // The selection is set before PutOvpPrinters so that it is already in place when the sets are
    // stored.
    FOpAlign->SetSelectedPrinter(FUi->cobPrinters->currentText());
    FOpAlign->PutOvpPrinters();
    accept();
}

void TfrmOvpAlign::reject()
{
    // Whatever was changed and not confirmed goes: the sets are read from the store again.
    FOpAlign->GetOvpPrinters();
    TfrmBase::reject();
}

// Paints the two pictures and takes their clicks in place of the widgets themselves; events of
// other objects go straight to the base class.
bool TfrmOvpAlign::eventFilter(QObject* watched, QEvent* event)
{
    auto* picture = qobject_cast<QWidget*>(watched);
    if (picture != FUi->pbOffset && picture != FUi->pbScale) {
        return TfrmBase::eventFilter(watched, event);
    }
    TOvpAlignPictures pictures = Pictures();
    const bool offset = picture == FUi->pbOffset;
    const bool enabled = offset ? pictures.OffsetEnabled() : pictures.ScaleEnabled();
    if (event->type() == QEvent::Paint) {
        if (enabled) {
            PaintPicture(picture, offset ? pictures.OffsetDisplacement() : pictures.ScaleDisplacement());
        }
        // Also returned for a disabled picture, which keeps the widget's own painting out, so
        // nothing is drawn in it.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && enabled) {
        const QPoint click = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (offset) {
            pictures.OffsetClicked(picture->size(), click);
        } else {
            pictures.ScaleClicked(picture->size(), click);
        }
        // The click has worked on the engine, not on the spin boxes, and ShowAlignValues mutes
        // their signals. The change must therefore be noted here, or Done would discard it.
        FOvpParsChanged = true;
        ShowAlignValues();
        return true;
    }
    return TfrmBase::eventFilter(watched, event);
}

void TfrmOvpAlign::PaintPicture(QWidget* picture, const QPoint& displacement)
{
    const TOvpAlignPictures pictures = Pictures();
    QPainter painter(picture);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::white);
    // A one-pixel outline reaches one pixel beyond the rectangle's size. For a widget 100 wide,
    // the reduced width of 99 puts the right edge on column 99, the last visible one.
    painter.drawRect(picture->rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(128, 128, 128), Qt::DiagCrossPattern));
    painter.drawRect(pictures.TargetRect(picture->size()));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // The displacement moves only the mark, never the target. With (0, 0) the mark sits exactly at
    // MarkRect.
    painter.drawRect(pictures.MarkRect(picture->size()).translated(displacement));
}
