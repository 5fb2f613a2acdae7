#pragma once

#include <memory>
#include <optional>

#include <QPointer>

#include "scanning/ComParams.h"
#include "scanning/OMRParams.h"
#include "scanning/ScanResult.h"
#include "scanning/SerialLink.h"

class IScanText;
class TScanner;
class TSheet;

// The texts of the scanning window the driver shows its progress in.
struct TScanTexts
{
    IScanText* Action = nullptr;
    IScanText* Status = nullptr;
    IScanText* Message = nullptr;
    IScanText* Good = nullptr;
    IScanText* Bad = nullptr;
};

// The help topics of the run's error boxes; 0 leaves a box without Help. The port settings' topic also serves a port
// that cannot be opened.
struct TScanHelpContexts
{
    int DataError = 0;
    int PortSettings = 0;
    int ScannerError = 0;
};

// One scan run without its window: the reader and port settings, the driver of the configured reader on its own
// serial link, and the loop that reads sheets into the sheet object until the run is cancelled. The loop processes
// events throughout, so the window's Done button reaches Cancel while it runs. Boxes go through the model's prompt.
class TScanRun final
{
public:
    TScanRun();
    ~TScanRun();
    TScanRun(const TScanRun&) = delete;
    TScanRun& operator=(const TScanRun&) = delete;

    // The driver of the reader model with the settings applied, on the link given (not owned); nullptr for a model
    // without a driver.
    static std::unique_ptr<TScanner> CreateScanner(const TOMRParams& omr, const TComParams& com, ISerialLink* link);

    // The sheet read into (not owned): it holds the decode definition and takes the driver.
    void SetSheet(TSheet* sheet);
    TSheet* Sheet() const;
    // Reads the reader and port settings and hands the driver of the configured reader, on a new serial link that
    // it owns, to the sheet. False when the reader model has no driver (after saying so).
    bool Prepare();
    // Reads sheets until the run is cancelled and the sheet agrees, or the reader fails; the port and the sheet's
    // tables are closed on every way out.
    TScanErrorCode ScanLoop(const TScanTexts& texts, const TScanHelpContexts& help);
    // Done: the driver says so and is told to stop.
    void Cancel();
    // There is no driver, or it was told to stop: the window may close.
    bool Cancelled() const;

    TScanner* Scanner() const;
    TOMRParams& OMRParams();
    TComParams& ComParams();
    // The driver replaced the decode definition during the run.
    bool DecodeChanged() const;
    // The port and speed the driver found when it was told to search for its reader and did find it.
    std::optional<TDetectedPort> DetectedPort() const;

private:
    // Decodes the sheet the driver holds and accepts, rejects or keeps it for the rest of its document.
    void HandleSheet(const TScanHelpContexts& help);
    void OpenPort();

    TOMRParams fOMRParams;
    TComParams fComParams;
    TSheet* fSheet = nullptr;
    // The driver's link; it belongs to the driver, which belongs to the sheet.
    QPointer<ISerialLink> fLink;
};
