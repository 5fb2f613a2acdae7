/*
 * Runs one scan inside a modal window. Execute prepares the run, opens the window and returns the
 * last result. Showing the window starts a timer, and its first tick calls Start, which stays
 * inside the scan loop until that loop ends. The loop reports its progress through five text
 * adapters laid over the window's controls. Closing depends on two marks: done refuses until the
 * run is cancelled, and while FRunning is set it only notes the request, which Start carries out
 * after the loop.
 */
#include "scanning/ui/frmScanForm.h"

#include <QApplication>

#include "foundation/TextUtils.h"
#include "foundation/ui/ErrorDetails.h"
#include "scanning/ScanText.h"
#include "scanning/Scanner.h"
#include "scanning/Sheet.h"
#include "scanning/ui/frmBufferPreview.h"
#include "ui_frmScanForm.h"

namespace
{
    // The first tick comes once the window is on the screen.
    constexpr int StartDelayMs = 100;
} // namespace

// A panel or edit of the window as the driver's text: shown at once, the driver processing events afterwards.
class TfrmScanForm::TControlText final : public IScanText
{
public:
    explicit TControlText(QWidget* control)
        : FControl(control)
    {}

    QString Text() const override
    {
        // Going through the property name lets one class serve labels and edits alike; the control
        // only needs a property called "text".
        return FControl->property("text").toString();
    }

    void SetText(const QString& text) override
    {
        FControl->setProperty("text", text);
        FControl->update();
    }

private:
    QWidget* FControl;
};

TfrmScanForm::TfrmScanForm(QWidget* parent)
    : TfrmBase(parent)
    , FUi(std::make_unique<Ui::frmScanForm>())
{
    FUi->setupUi(this);
    // The adapters do not own their controls. Those are children of the window, which deletes them
    // after its members are gone.
    FAction = std::make_unique<TControlText>(FUi->pnlUserAction);
    FStatus = std::make_unique<TControlText>(FUi->pnlScannerStatus);
    FMessage = std::make_unique<TControlText>(FUi->txLastSheetStatus);
    FGood = std::make_unique<TControlText>(FUi->txGoodCount);
    FBad = std::make_unique<TControlText>(FUi->txBadCount);
    ResetScannerTimerTrigger();
    tmrMain.setInterval(StartDelayMs);
    connect(&tmrMain, &QTimer::timeout, this, &TfrmScanForm::Start);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &TfrmScanForm::bCancelClick);
    connect(FUi->btnHelp, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
}

TfrmScanForm::~TfrmScanForm()
{
    QApplication::processEvents();
}

void TfrmScanForm::SetSheet(TSheet* sheet)
{
    FRun.SetSheet(sheet);
}

TScanErrorCode TfrmScanForm::Execute()
{
    // Without a prepared run no window is shown, and the result is returned directly instead of
    // through fLastError.
    if (!FRun.Prepare()) {
        return seNoScanner;
    }
    TSheet* sheet = FRun.Sheet();
    if (sheet != nullptr && sheet->ShowBuffer()) {
        sheet->SetBufferPreview(ShowBufferPreview);
    }
    exec();
    QApplication::processEvents();
    return fLastError;
}

TScanner* TfrmScanForm::Scanner() const
{
    return FRun.Scanner();
}

TScanErrorCode TfrmScanForm::LastError() const
{
    return fLastError;
}

TComParams& TfrmScanForm::COMParams()
{
    return FRun.ComParams();
}

bool TfrmScanForm::DecodeChanged() const
{
    return FRun.DecodeChanged();
}

std::optional<TDetectedPort> TfrmScanForm::DetectedPort() const
{
    return FRun.DetectedPort();
}

int TfrmScanForm::HelpDataError() const
{
    return FHelp.DataError;
}

void TfrmScanForm::SetHelpDataError(int context)
{
    FHelp.DataError = context;
}

int TfrmScanForm::HelpPortSettings() const
{
    return FHelp.PortSettings;
}

void TfrmScanForm::SetHelpPortSettings(int context)
{
    FHelp.PortSettings = context;
}

int TfrmScanForm::HelpScannerError() const
{
    return FHelp.ScannerError;
}

void TfrmScanForm::SetHelpScannerError(int context)
{
    FHelp.ScannerError = context;
}

int TfrmScanForm::OwnOr(int context)
{
    // The window's own topic, without offering it to the help designer three times over.
    return context > 0 ? context : HashString(GetHashBase(nullptr));
}

int TfrmScanForm::PortSettingsOr(int context)
{
    return context > 0 ? context : HashString(GetHashClassName() + QStringLiteral("_PortSettings"));
}

void TfrmScanForm::showEvent(QShowEvent* event)
{
    TfrmBase::showEvent(event);
    // A window shown again after the run began must not begin a second one.
    if (!FStarted) {
        tmrMain.start();
    }
}

void TfrmScanForm::Start()
{
    // The timer repeats, and events are processed while the loop runs, so a timer left active
    // would enter Start again from inside the loop.
    tmrMain.stop();
    FStarted = true;
    FRunning = true;
    const TScanHelpContexts help {
        OwnOr(FHelp.DataError), PortSettingsOr(FHelp.PortSettings), OwnOr(FHelp.ScannerError)};
    try {
        fLastError = FRun.ScanLoop({FAction.get(), FStatus.get(), FMessage.get(), FGood.get(), FBad.get()}, help);
    } catch (const std::exception& e) {
        ShowException(e);
    }
    // Must be cleared before done is called below, or done would only note the request once more
    // and the window would stay open.
    FRunning = false;
    if (TScanner* scanner = FRun.Scanner()) {
        scanner->SetCancelled(true);
    }
    if (FCloseRequested) {
        done(QDialog::Rejected);
        return;
    }
    // The run ended without Done (the port or the reader failed): the window no longer asks to wait for the reader.
    FAction->SetText(QStringLiteral("Press Done"));
    FStatus->SetText(QStringLiteral("Stopped"));
    FMessage->SetText(QStringLiteral("Scanning stopped."));
}

void TfrmScanForm::bCancelClick()
{
    FRun.Cancel();
    if (tmrMain.isActive()) {
        if (TSheet* sheet = FRun.Sheet()) {
            sheet->CloseDataFile();
        }
    }
    done(QDialog::Rejected);
}

void TfrmScanForm::done(int result)
{
    // Qt also sends Escape and the title bar's close button here through reject, so this test is
    // what keeps them from closing the window during a scan.
    if (!FRun.Cancelled()) {
        return;
    }
    if (FRunning) {
        // The loop ends at its next test of the cancel mark; the window closes then.
        FCloseRequested = true;
        return;
    }
    tmrMain.stop();
    TfrmBase::done(result);
}
