#pragma once

#include <QString>

#include "platform/reportcanvas/ReportOutput.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "platform/reportcanvas/ReportTypes.h"
#include "foundation/PrintTypes.h"

// A set of output devices: bit n for device n.
using TTwOutputDevices = int;

constexpr TTwOutputDevices OutputDeviceBit(TTwOutputDevice device)
{
    return 1 << device;
}

// Where a report's pages go, as the print set-up chooses it: the screen preview, a printer or a document file. It
// owns the report system that the report binds its page events to, and is the output that system delivers to: the
// preview and the printer through the report windows, a document through a page snapshot ("report.ndr" in the
// version's local data folder) that is written by the run, read once and deleted. The report fills it, the print
// set-up window shows it and on Print takes the choice back into it (Apply).
class TPrintSetup final : public IReportOutput
{
public:
    TPrintSetup();
    ~TPrintSetup() override;
    TPrintSetup(const TPrintSetup&) = delete;
    TPrintSetup& operator=(const TPrintSetup&) = delete;

    // The job title of every report.
    static QString JobTitle();

    // sodNone is shown as the printer.
    TTwOutputDevice OutputDevice = sodNone;
    TTwOutputDevices OutputOptions =
        OutputDeviceBit(sodPreview) | OutputDeviceBit(sodPrinter) | OutputDeviceBit(sodFile);
    // The document; empty is the product's folder in the user's documents with "report.pdf".
    QString OutputFile;
    TTwOutputFileType OutputFileType = ftPDF;
    QString OutputPrinter;
    int OutputCopies = 1;
    int OutputFromPage = 1;
    int OutputToPage = 99999;
    TReportOrientation OutputOrientation = roPortrait;
    bool AllowOrientationChange = true;
    // The "Individual Files" choice is offered, reading "Individual files for each " + SeparateText when that is set.
    bool ShowSeparate = false;
    QString SeparateText;
    // One document per candidate was chosen.
    bool SeparateFiles = false;
    // The document writer first shows its options.
    bool ShowSetupDialog = false;

    // A text put before the extension of the document's name ("-0123": Results.pdf becomes Results-0123.pdf).
    QString OutputFileSuffix() const;
    void SetOutputFileSuffix(const QString& value);
    // The document the next run writes: the output file with the suffix.
    QString DocumentFile() const;
    QString SnapshotFile() const;

    TReportSystem& ReportSystem();

    // Takes the choice onto the report system: printer, orientation, and for a printer or a file the copies and
    // page range; a file run starts without suffix.
    void Apply();
    // After a document was written, offers to open it.
    void CheckAskOpen() const;

    // Hands the pages to the preview, the printer or (through the snapshot) the document writer of the file type.
    void Deliver(const TReportDocument& document, const TReportSystem& system) override;

private:
    TReportSystem fGeneral;
    QString fOutputFileSuffix;
    QString fTempFile;
};
