#pragma once

#include <memory>
#include <optional>

#include <QTimer>

#include "foundation/ui/frmBase.h"
#include "scanning/ScanRun.h"

class TSheet;

namespace Ui
{
    class frmScanForm;
}

// The "Scanning" window of one scan run: the counts of accepted and rejected sheets, what the operator is to do,
// the reader's status and the outcome of the last sheet, while the run reads sheets. The run starts on the first
// tick of the window's timer and ends when Done is pressed and the sheet agrees, or when the reader fails; the
// window cannot be closed while it runs.
class TfrmScanForm final : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmScanForm)

public:
    explicit TfrmScanForm(QWidget* parent = nullptr);
    ~TfrmScanForm() override;

    // The sheet read into (not owned; freed by the caller after the window is done with it). It holds the decode
    // definition and takes the driver that Execute creates.
    void SetSheet(TSheet* sheet);
    // Reads the reader and port settings, hands the driver of the configured reader to the sheet, and shows the
    // window modally while the run reads sheets; the run's result.
    TScanErrorCode Execute();

    TScanner* Scanner() const;
    TScanErrorCode LastError() const;
    TComParams& COMParams();
    // The driver replaced the decode definition during the run.
    bool DecodeChanged() const;
    // The port and speed the driver found when it searched for its reader.
    std::optional<TDetectedPort> DetectedPort() const;

    int HelpDataError() const;
    void SetHelpDataError(int context);
    int HelpPortSettings() const;
    void SetHelpPortSettings(int context);
    int HelpScannerError() const;
    void SetHelpScannerError(int context);

    // Closing is allowed once the driver is told to stop; while the run still ends, the close waits for it.
    void done(int result) override;

public slots:
    // Done: the driver is told to stop; before the run started, the sheet's tables are closed at once.
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class TControlText;

    // The timer's first tick: the run, then the driver marked as stopped so that the window may close; a run that
    // stopped by itself says so.
    void Start();
    // A help context, or the window's own for 0.
    int OwnOr(int context);
    // The port settings' context, or for 0 the one of the window's purpose "PortSettings": the guide tells of the
    // port where it tells how to connect the reader, not where it tells of scanning.
    int PortSettingsOr(int context);

    std::unique_ptr<Ui::frmScanForm> FUi;
    std::unique_ptr<TControlText> FAction;
    std::unique_ptr<TControlText> FStatus;
    std::unique_ptr<TControlText> FMessage;
    std::unique_ptr<TControlText> FGood;
    std::unique_ptr<TControlText> FBad;
    QTimer tmrMain;
    TScanRun FRun;
    TScanErrorCode fLastError = seNoError;
    TScanHelpContexts FHelp;
    bool FStarted = false;
    bool FRunning = false;
    bool FCloseRequested = false;
};
