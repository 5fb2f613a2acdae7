#pragma once

#include <memory>

#include <QSqlDatabase>
#include <QString>

class QWidget;
class TOSCE;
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
    // Takes the page's settings and saves them; raises ETwError when they cannot be taken or saved.
    virtual void ConfirmPage(TPage page) = 0;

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

protected:
    IScanningPort() = default;
};

// The registered scanning windows; nullptr until the start-up registers them.
IScanningPort* ScanningPort();
// Registers the scanning windows (nullptr unregisters them); the caller keeps ownership.
void SetScanningPort(IScanningPort* port);
