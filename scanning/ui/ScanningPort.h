#pragma once

#include <memory>
#include <optional>

#include <QSqlDatabase>
#include <QString>

#include "scanning/ScanResult.h"

class QWidget;
class TComParams;
class TOSCE;
class TOSCESheet;
class TtwDataset;

// The reader, port and scan-error settings as pages of the options dialog: each page sits in a group box of the
// host. The host initialises the pages when it is shown and confirms them one by one on OK; a page whose
// confirmation raises is the one to bring to the front, with the error shown and the host still open.
class IScanOptionPages
{
public:
    virtual ~IScanOptionPages() = default;

    // The pages in the order the options dialog shows them: port, reader, scan errors.
    enum TPage
    {
        opPort,
        opScanner,
        opErrorHandling
    };

    static constexpr int PageCount = 3;

    // Shows the stored settings on every page.
    virtual void Initialize() = 0;
    // Takes the page's settings; raises ETwError when they cannot be taken or saved. The scan-error page saves its
    // settings at once, beside the database's; the port and reader pages keep theirs for StoreTakenPages.
    virtual void ConfirmPage(TPage page) = 0;
    // Writes the port and reader settings taken to the reader-settings file. The host calls it once its database
    // part is stored, so that an OK that fails there leaves the file as it was.
    virtual void StoreTakenPages() = 0;

protected:
    IScanOptionPages() = default;
};

// Where the scan-error options are kept: the database connection and the root of the machine's settings.
struct TScanOptionsStore
{
    QSqlDatabase Connection;
    QString Root;
};

// The candidate whose stored responses the "Responses" window shows, and the tables it works on.
struct TResponsesRequest
{
    TOSCE* OSCE = nullptr;
    // The candidates, on the row of the candidate shown; the window's previous and next candidate move it.
    TtwDataset* CandTable = nullptr;
    // The examiners when the examination's records include examiners (named on the person tabs), else none.
    TtwDataset* ExaminerTable = nullptr;
};

// The "Scanning" window of one scan run. The caller sets up the sheet reader, runs Execute, then reads what the
// reader detected, and frees the sheet before the window.
class IScanWindow
{
public:
    virtual ~IScanWindow() = default;

    // The sheet reader the run reads into (not owned; it takes the driver Execute creates, and the driver's serial
    // link with it).
    virtual void SetSheet(TOSCESheet* sheet) = 0;
    // Reads the reader and port settings, creates the driver of the configured reader, and shows the window
    // modally while sheets are read until the operator presses Done; the run's result. With the sheet's ShowBuffer
    // set, the dump of every sheet is shown. seNoScanner (after a message) when the reader model has no driver.
    virtual TScanErrorCode Execute() = 0;
    // The driver replaced the decode definition during the run: the sheet definition is to be saved.
    virtual bool DecodeChanged() const = 0;
    // The port and speed the driver found when it searched for its reader; none when it did not search or found
    // nothing. Read before the sheet is freed.
    virtual std::optional<TDetectedPort> DetectedPort() const = 0;
    // The serial-port settings the run read, to store a detected port and speed in (SetParams).
    virtual TComParams& ComParams() = 0;

protected:
    IScanWindow() = default;
};

// What the shell calls of scanning. The scanning windows implement it and the start-up registers it; until then
// the commands that need it stay disabled.
class IScanningPort
{
public:
    virtual ~IScanningPort() = default;

    // The three option pages embedded in the host's group boxes "Port configuration", "Scanner" and "Error Handling"
    // (the port page with automatic port detection shown).
    virtual std::unique_ptr<IScanOptionPages> CreateOptionPages(QWidget* portGroup,
                                                                QWidget* scannerGroup,
                                                                QWidget* errorGroup,
                                                                const TScanOptionsStore& store) = 0;

    // "View Scores": the "Responses" window over the stored responses of the candidate on the table's row, per
    // station and marking person. Read-only for an examination that is complete or exported, and for a candidate
    // whose lock another user holds (that lock's message shown); the lock follows the candidate shown and is
    // released at the end. Corrections are saved before every change of tab or candidate and on OK, which writes
    // the audit entry. True when the window was confirmed.
    virtual bool ViewResponses(QWidget* parent, const TResponsesRequest& request) = 0;

    // The examination's reader of scanned sheets, with the scan-error options of the store; no decode file.
    virtual std::unique_ptr<TOSCESheet> NewSheet(const TScanOptionsStore& store) = 0;
    // The scanning window of one run.
    virtual std::unique_ptr<IScanWindow> NewScanWindow(QWidget* parent) = 0;
    // "Scanning Options Summary" with the scan-error options of the store: true when confirmed with OK. showSummary
    // in: the current setting; out: false when "Do not show this window before scanning" was ticked. It saves
    // nothing itself.
    virtual bool ShowScanSummary(QWidget* parent, const TScanOptionsStore& store, bool& showSummary) = 0;

protected:
    IScanningPort() = default;
};

// The registered scanning windows; nullptr until the start-up registers them.
IScanningPort* ScanningPort();
// Registers the scanning windows (nullptr unregisters them); the caller keeps ownership.
void SetScanningPort(IScanningPort* port);
