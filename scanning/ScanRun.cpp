/*
 * Sets up a reader driver on its serial link and runs the loop that turns incoming sheets into
 * stored or rejected documents. Prepare must come before ScanLoop: it reads the settings, builds
 * the driver through CreateScanner and gives it to the sheet, from which Scanner() fetches it
 * again. ScanLoop then configures the link, opens the port and alternates between waiting for a
 * sheet, passing it to HandleSheet and requesting the next one. The driver's cancelled flag is the
 * shared stop signal; it can change whenever events are processed, so the loop tests it again
 * after such calls.
 */
#include "scanning/ScanRun.h"

#include <exception>

#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "model/ModelPrompt.h"
#include "scanning/AxiomeScanner.h"
#include "scanning/ComConfig.h"
#include "scanning/DRSScanner.h"
#include "scanning/Decode.h"
#include "scanning/NCSScanner.h"
#include "scanning/QtSerialLink.h"
#include "scanning/ScanmarkScanner.h"
#include "scanning/ScanningErrors.h"
#include "scanning/ScantronScanner.h"
#include "scanning/Sheet.h"
#include "scanning/XR5Scanner.h"

namespace
{
    constexpr char STX = 2;
    constexpr char ETX = 3;

    QString ErrorText(const std::exception& e)
    {
        // ETwError keeps its text as a QString; taking it from there avoids the conversion from
        // the local 8-bit encoding that other exceptions need.
        if (const auto* own = dynamic_cast<const ETwError*>(&e)) {
            return own->Message();
        }
        return QString::fromLocal8Bit(e.what());
    }

    // An error box offering the error's details, with its help topic.
    void ShowErrorWithDetails(const QString& text, const std::exception& e, int helpContext)
    {
        // A lost connection gets its own box, without the question about details and without the
        // caller's text or help topic.
        if (IsConnectionLost(e)) {
            ModelPrompt().ShowConnectionLost(e);
            return;
        }
        TPromptMessage message;
        message.Kind = pkError;
        message.Text = text + QStringLiteral("\r\n\r\nDo you want to see the details of this problem ?");
        message.Buttons = {pbYes, pbNo};
        message.DefaultButton = pbNo;
        message.HelpContext = helpContext;
        if (ModelPrompt().Show(message) == pbYes) {
            PromptError(ErrorText(e));
        }
    }

    // The set-up shared by the Scantron and Scanmark drivers. Their SetDensities takes two values,
    // without the MinAdd that the NCS and DRS drivers are given.
    template <class TDriver> std::unique_ptr<TScanner> ScantronFamily(const TOMRParams& omr, ISerialLink* link)
    {
        auto driver = std::make_unique<TDriver>(link);
        driver->SetDensities(omr.MinDark, omr.MinDiff);
        driver->SetTracks(omr.Tracks);
        driver->SetPrinter(omr.Printer);
        return driver;
    }
} // namespace

TScanRun::TScanRun() = default;

TScanRun::~TScanRun() = default;

std::unique_ptr<TScanner> TScanRun::CreateScanner(const TOMRParams& omr, const TComParams& com, ISerialLink* link)
{
    std::unique_ptr<TScanner> scanner;
    switch (omr.Scanner) {
    case stNCSOpscan: {
        auto ncs = std::make_unique<TNCSScanner>(link);
        ncs->SetDensities(omr.MinDark, omr.MinDiff, omr.MinAdd);
        ncs->SetConfig(omr.Config);
        ncs->SetAutoStart(omr.AutoStart);
        ncs->SetChars();
        ncs->SetPrinter(omr.Printer);
        scanner = std::move(ncs);
        break;
    }
    case stDRS: {
        auto drs = std::make_unique<TDRSScanner>(link);
        drs->SetDensities(omr.MinDark, omr.MinDiff, omr.MinAdd);
        scanner = std::move(drs);
        break;
    }
    case stXR5:
        scanner = std::make_unique<TXR5Scanner>(link);
        break;
    case stScanmark:
        scanner = ScantronFamily<TScanmarkScanner>(omr, link);
        break;
    case stAxiome:
        scanner = std::make_unique<TAxiomeScanner>(link);
        break;
    case st8400:
        scanner = ScantronFamily<TScantronScanner>(omr, link);
        break;
    }
    // A reader number that matches no case leaves the pointer empty, which Prepare reports to the
    // user.
    if (!scanner) {
        return nullptr;
    }
    scanner->SetSwapOutput(omr.SwapOutput);
    scanner->SetSpeed(com.Baud);
    // With these characters, TScanner's receiver skips bytes until a 2 arrives and ends the sheet
    // at a 3; the empty record end never matches there. The NCS Opscan driver is passed over so
    // that its own set-up above stays in force.
    if (omr.Scanner != stNCSOpscan) {
        scanner->SetStartChars(QByteArray(1, STX));
        scanner->SetEndRecChars(QByteArray());
        scanner->SetEndDocChars(QByteArray(1, ETX));
    }
    return scanner;
}

void TScanRun::SetSheet(TSheet* sheet)
{
    fSheet = sheet;
}

TSheet* TScanRun::Sheet() const
{
    return fSheet;
}

bool TScanRun::Prepare()
{
    fOMRParams.GetParams();
    fComParams.GetParams();
    // Owned by nobody until it gets its parent below, so each earlier way out has to delete it.
    // When CreateScanner throws, a half-configured driver is destroyed before the handler runs,
    // while the link its destructor uses still exists.
    auto* link = new TQtSerialLink();
    std::unique_ptr<TScanner> scanner;
    try {
        scanner = CreateScanner(fOMRParams, fComParams, link);
    } catch (...) {
        delete link;
        throw;
    }
    if (!scanner) {
        delete link;
        PromptError(QStringLiteral("There is no driver for the reader model number ")
                    + QString::number(int(fOMRParams.Scanner)) + QStringLiteral(". Please check the reader settings."));
        return false;
    }
    // The link lives as long as the driver that talks over it.
    link->setParent(scanner.get());
    fLink = link;
    // Without a sheet the driver is destroyed when this method returns and takes the link with it,
    // which turns fLink null.
    if (fSheet != nullptr) {
        fSheet->SetScanner(std::move(scanner));
    }
    return true;
}

TScanner* TScanRun::Scanner() const
{
    return fSheet != nullptr ? fSheet->Scanner() : nullptr;
}

TOMRParams& TScanRun::OMRParams()
{
    return fOMRParams;
}

TComParams& TScanRun::ComParams()
{
    return fComParams;
}

void TScanRun::Cancel()
{
    // Cancelling only sets a flag: the loop sees it at its next test, and takes it back if the
    // sheet cannot leave its document incomplete.
    if (TScanner* scanner = Scanner()) {
        scanner->SetStatus(QStringLiteral("Cancel request acknowledged"));
        scanner->SetCancelled(true);
    }
}

bool TScanRun::Cancelled() const
{
    const TScanner* scanner = Scanner();
    return scanner == nullptr || scanner->Cancelled();
}

bool TScanRun::DecodeChanged() const
{
    const TScanner* scanner = Scanner();
    return scanner != nullptr && scanner->GetDecodeChanged();
}

std::optional<TDetectedPort> TScanRun::DetectedPort() const
{
    const TScanner* scanner = Scanner();
    if (scanner == nullptr || fLink.isNull() || !scanner->AutoDetectPort() || !scanner->AutoDetectedPort()) {
        return std::nullopt;
    }
    return TDetectedPort {fLink->PortNumber(), fLink->Baud()};
}

void TScanRun::OpenPort()
{
    // The failure is held back so that a port number changed by the link is stored even when
    // opening failed; only then does the caller get the exception.
    std::exception_ptr failure;
    if (!fLink->IsOpen()) {
        try {
            fLink->Open();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // ScanLoop gave the link the configured number, so a difference here means that the link has
    // moved to another port.
    if (fLink->PortNumber() != fComParams.Port) {
        fComParams.Port = fLink->PortNumber();
        fComParams.SetParams();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TScanRun::HandleSheet(const TScanHelpContexts& help)
{
    TScanner& scanner = *Scanner();
    bool decoded = false;
    bool complete = false;
    bool accepted = false;
    try {
        // Each step runs only if the one before succeeded: a sheet that decodes but leaves its
        // document short of sheets gives decoded without complete, and AcceptData is not asked
        // yet.
        decoded = fSheet->BufferDecode();
        complete = decoded && fSheet->AllSheetsRead();
        accepted = complete && fSheet->AcceptData();
    } catch (const std::exception& e) {
        // A failure while decoding or accepting costs this document only: it is rejected and the
        // loop goes on with the next sheet.
        fSheet->Reject();
        ShowErrorWithDetails(QStringLiteral("An Error occurred during data transfer"), e, help.DataError);
        return;
    }
    // Storing ejects the sheet: a reader failure there ends the run, while the document stays accepted.
    if (complete) {
        if (accepted) {
            fSheet->StoreBuffer();
        } else {
            fSheet->Reject();
        }
    } else if (decoded) {
        // One sheet of a document that still waits for others: it leaves the reader as good, and
        // nothing is stored until the last one is in.
        scanner.Eject(Good);
    } else if (scanner.SheetLength() != 0) {
        // An undecoded sheet is rejected only if it has a length; with length 0 there is nothing
        // to reject, and the loop simply requests again.
        fSheet->Reject();
    }
}

TScanErrorCode TScanRun::ScanLoop(const TScanTexts& texts, const TScanHelpContexts& help)
{
    // Null without a sheet as well as without a driver; the checks inside the try tell the two
    // apart.
    TScanner* scanner = Scanner();
    if (scanner != nullptr && scanner->Cancelled()) {
        // Done before the loop started: nothing was opened.
        fSheet->CloseDataFile();
        return seNoError;
    }
    TScanErrorCode result = seNoError;
    // A port that cannot be opened is a matter of the port settings, whose help tells how to connect the reader.
    bool openingPort = false;
    try {
        if (fSheet == nullptr) {
            // The result is set before the throw because the outer handler only shows the message
            // and leaves the result as it is.
            result = seNoDecode;
            throw EScannerError(QStringLiteral("No decode object was supplied"));
        }
        if (scanner == nullptr || fLink.isNull()) {
            result = seNoSheet;
            throw EScannerError(QStringLiteral("No sheet object was supplied"));
        }
        // A port the machine lacks is stored as none, and the run stops there naming the port that was missing.
        const int configuredPort = fComParams.Port;
        const bool portPresent = CheckComPort(&fComParams);
        fLink->SetPortNumber(fComParams.Port);
        fLink->SetBaud(fComParams.Baud);
        fLink->SetParity(fComParams.Parity);
        fLink->SetDataBits(fComParams.DataBits);
        fLink->SetStopBits(fComParams.StopBits);
        scanner->SetAutoDetectPort(fComParams.AutoDetectPort);
        TDecode& decode = fSheet->Decode();
        decode.Process();
        scanner->ClearAutoDetectStatus();
        // Cleared before events are processed below: a Done pressed during PumpMessages or a later
        // step would be lost if this came after it.
        scanner->SetCancelled(false);
        scanner->SetDoubleSided(fOMRParams.Heads);
        scanner->PumpMessages();
        scanner->SetActionPanel(texts.Action);
        scanner->SetStatusPanel(texts.Status);
        scanner->SetGoodEdit(texts.Good);
        scanner->SetBadEdit(texts.Bad);
        scanner->SetMessageEdit(texts.Message);
        openingPort = true;
        if (!portPresent) {
            throw EScannerError(MissingPortText(configuredPort));
        }
        OpenPort();
        openingPort = false;
        try {
            // Swallows a failed request only while a port search is under way; otherwise the error
            // goes to the handler that points to the port settings.
            const auto requestFirst = [scanner] {
                try {
                    scanner->RequestSheetBuffer();
                } catch (const std::exception&) {
                    // A port or speed being tried that does not answer: the search goes on.
                    if (!(scanner->AutoDetectPort() && scanner->ProbingPortBaud())) {
                        throw;
                    }
                }
            };
            requestFirst();
            // Repeats the request until the search ends. ClearAutoDetectStatus turns
            // ProbingPortBaud off both when a reader answered and when the list of ports is used
            // up.
            while (scanner->AutoDetectPort() && !scanner->Cancelled() && scanner->ProbingPortBaud()) {
                requestFirst();
            }
            // The sheet the driver holds was handled; the next request replaces it.
            bool sheetHandled = false;
            const auto requestNext = [scanner, &sheetHandled] {
                scanner->RequestSheetBuffer();
                sheetHandled = false;
            };
            while (!scanner->Cancelled()) {
                scanner->WaitForSheet();
                // WaitForSheet also returns when the run is cancelled, so a return alone does not
                // mean that a sheet is there.
                if (scanner->GotSheet() && !scanner->Cancelled()) {
                    scanner->GotSheetData(decode.RLineParams.DoubleSided);
                    if (!scanner->Cancelled()) {
                        HandleSheet(help);
                        // The driver goes on reporting GotSheet for a sheet already handled until
                        // the next request resets it; this flag tells the two states apart.
                        sheetHandled = true;
                        scanner->PumpMessages();
                        if (!scanner->Cancelled()) {
                            requestNext();
                        }
                        scanner->PumpMessages();
                    }
                }
                scanner->PumpMessages();
                // Done in the middle of a document is taken back until the sheet agrees. If it
                // came right after HandleSheet, no request is out and the sheet is handled, so a
                // new request has to go out or the loop would wait for nothing.
                if (scanner->Cancelled() && !fSheet->CanCancelIncomplete()) {
                    scanner->SetCancelled(false);
                    // Done may come after the request went out, or once the sheet is in: asking again would drop
                    // it, so the loop waits for it or handles it.
                    const bool sheetWaiting = scanner->GotSheet() && !sheetHandled;
                    if (!scanner->SheetRequested() && !sheetWaiting) {
                        requestNext();
                    }
                }
            }
        } catch (const std::exception& e) {
            // A sheet's store that met a lost connection is no port problem: said below as what it is.
            if (IsConnectionLost(e)) {
                throw;
            }
            // Reached from the first request up to the end of the loop, so a reader that fails
            // after many sheets gets this text too.
            TPromptMessage message;
            message.Kind = pkError;
            message.Text = QStringLiteral("A problem occurred when attempting to initialise the scanner.\r\n"
                                          "Please check port settings.");
            message.HelpContext = help.PortSettings;
            ModelPrompt().Show(message);
            result = seNoResponse;
        }
    } catch (const std::exception& e) {
        // Takes the set-up errors thrown above, a port that does not open, and a lost connection
        // passed on by the inner handler.
        ShowErrorWithDetails(QStringLiteral("During the scanning process, the following error occurred: \r\n")
                                 + ErrorText(e),
                             e,
                             openingPort ? help.PortSettings : help.ScannerError);
    }
    // Null when the driver, and the link with it, is gone. The port is closed before the data
    // file, and its failure is swallowed so that the file is still closed.
    if (!fLink.isNull()) {
        try {
            fLink->Close();
        } catch (const std::exception&) {
            // A port that fails to close is closed as far as the run goes.
        }
    }
    if (fSheet != nullptr) {
        fSheet->CloseDataFile();
    }
    return result;
}
