/*
 * Connects the shell's scanning commands to the dialogs that carry them out. Option pages and the
 * scan window are wrapped in small adapters that pass calls on to the forms, while the responses
 * and summary windows are built on the stack, filled through their setters and run modally. The
 * constructor also installs two handlers on TOSCESheet, through which a sheet can open windows
 * during a run. Viewing stored responses adds a lock per candidate and an audit entry around the
 * modal window.
 */
#include "scanning/ui/ScanningWindows.h"

#include <memory>

#include <QApplication>
#include <QPointer>

#include "foundation/ui/frmViewFile.h"
#include "data/Lock.h"
#include "data/twDataset.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "scanning/OSCESheet.h"
#include "scanning/ui/frmComConfig.h"
#include "scanning/ui/frmOMRConfig.h"
#include "scanning/ui/frmScanForm.h"
#include "scanning/ui/frmScanOptions.h"
#include "scanning/ui/frmScanSummary.h"
#include "scanning/ui/frmViewResp.h"

namespace
{
    constexpr const char* CandidateLockType = "cands";

    // The three dialogs embedded in the host; they belong to their group boxes.
    class TScanOptionPages final : public IScanOptionPages
    {
    public:
        // Each dialog is created as a child of its group box, so Qt deletes it with the group and
        // this object never does. The connection and root are handed over before Initialize loads
        // the scan-error page.
        TScanOptionPages(QWidget* portGroup, QWidget* scannerGroup, QWidget* errorGroup, const TScanOptionsStore& store)
            : FPort(new TfrmComConfig(portGroup))
            , FScanner(new TfrmOMRConfig(scannerGroup))
            , FErrors(new TfrmScanOptions(errorGroup))
        {
            FPort->SetShowAutoDetect(true);
            FPort->EmbedInto(portGroup);
            FScanner->EmbedInto(scannerGroup);
            FErrors->Options().Connection = store.Connection;
            FErrors->Options().Root = store.Root;
            FErrors->EmbedInto(errorGroup);
        }

        void Initialize() override
        {
            FPort->Initialize();
            FScanner->Initialize();
            FErrors->Initialize();
            // The pages appear only after loading. Embedding has switched off the port and reader
            // pages' own loading on show, so showing them does not read the settings a second
            // time.
            for (QWidget* page : {static_cast<QWidget*>(FPort.data()),
                                  static_cast<QWidget*>(FScanner.data()),
                                  static_cast<QWidget*>(FErrors.data())}) {
                page->setVisible(true);
            }
        }

        void ConfirmPage(TPage page) override
        {
            // Nothing is caught here: an error raised by a page reaches the host, which then knows
            // which page it was confirming.
            switch (page) {
            case opPort:
                FPort->TakeSettings();
                break;
            case opScanner:
                FScanner->TakeSettings();
                break;
            case opErrorHandling:
                FErrors->Save();
                break;
            }
        }

        void StoreTakenPages() override
        {
            // Writes whatever the two parameter objects hold, so ConfirmPage must have run for
            // both pages first; without it, the values loaded by Initialize would be written back.
            FPort->ComParams().SetParams();
            FScanner->OMRParams().SetParams();
        }

    private:
        // The pointers turn null when the group boxes delete the dialogs. The methods use them
        // untested, so the group boxes must outlive the calls.
        QPointer<TfrmComConfig> FPort;
        QPointer<TfrmOMRConfig> FScanner;
        QPointer<TfrmScanOptions> FErrors;
    };

    // The scanning window behind the port; it belongs to the caller.
    class TScanWindow final : public IScanWindow
    {
    public:
        explicit TScanWindow(QWidget* parent)
            : FForm(new TfrmScanForm(parent))
        {}

        ~TScanWindow() override
        {
            // If the parent widget was destroyed first, it took the form with it and the pointer
            // is null, which makes this delete do nothing instead of freeing the form twice.
            delete FForm.data();
        }

        TScanWindow(const TScanWindow&) = delete;
        TScanWindow& operator=(const TScanWindow&) = delete;

        void SetSheet(TOSCESheet* sheet) override
        {
            FForm->SetSheet(sheet);
        }

        TScanErrorCode Execute() override
        {
            return FForm->Execute();
        }

        bool DecodeChanged() const override
        {
            return FForm->DecodeChanged();
        }

        std::optional<TDetectedPort> DetectedPort() const override
        {
            return FForm->DetectedPort();
        }

        TComParams& ComParams() override
        {
            // The reference points into the form and is valid only as long as this window exists.
            return FForm->COMParams();
        }

    private:
        QPointer<TfrmScanForm> FForm;
    };
} // namespace

// The handlers belong to the class TOSCESheet and not to one sheet, so they serve all sheets, and
// destroying any TScanningWindows clears them. They capture nothing and do not depend on this
// object.
TScanningWindows::TScanningWindows()
{
    // The sheet being read is reviewed in the responses window; OK accepts it with the corrections.
    TOSCESheet::SetReviewHandler([](const TSheetReview& review) {
        // A handler is given no parent widget, so the window active at that moment, such as the
        // running scan window, becomes the parent.
        TfrmViewResp form(QApplication::activeWindow());
        form.SetScanning(true);
        form.SetQuestionList(review.List);
        form.SetCand(review.Cand);
        form.SetOSCE(review.OSCE);
        form.SetViewStationNo(review.StationNo);
        form.SetViewSheetNo(review.SheetNo);
        form.SetViewPerson(review.Person);
        form.SetExaminerTable(review.ExaminerTable);
        return form.exec() == QDialog::Accepted;
    });
    TOSCESheet::SetLogViewer([](const QString& fileName, const QString& caption) {
        TfrmViewFile viewer(QApplication::activeWindow());
        viewer.setWindowTitle(caption);
        viewer.SetFileName(fileName);
        viewer.exec();
    });
}

TScanningWindows::~TScanningWindows()
{
    TOSCESheet::SetReviewHandler({});
    TOSCESheet::SetLogViewer({});
}

std::unique_ptr<IScanOptionPages> TScanningWindows::CreateOptionPages(QWidget* portGroup,
                                                                      QWidget* scannerGroup,
                                                                      QWidget* errorGroup,
                                                                      const TScanOptionsStore& store)
{
    return std::make_unique<TScanOptionPages>(portGroup, scannerGroup, errorGroup, store);
}

bool TScanningWindows::ViewResponses(QWidget* parent, const TResponsesRequest& request)
{
    // Without an examination or a current candidate row no window opens, and the result is the
    // same false as for a cancelled one. The null tests come first because the later ones use the
    // table.
    if (request.OSCE == nullptr || request.CandTable == nullptr || !request.CandTable->Active()
        || request.CandTable->IsEmpty()) {
        return false;
    }
    TOSCE& osce = *request.OSCE;
    TtwDataset& candTable = *request.CandTable;
    // Without a session the window still works, with a default label and an empty user name, but
    // no audit entry is written.
    TGlobals* session = TGlobals::Instance();
    const QString candLabel = session != nullptr ? session->ExamSettings().CandLabel : QStringLiteral("Candidate");
    const QString userName = session != nullptr ? session->User().fUserName : QString();

    TCandidate cand(osce.fClientDef ? &osce.fClientDef->ExtraFields() : nullptr);
    cand.LoadFromFile(&candTable);
    TfrmViewResp form(parent);
    form.SetScanning(false);
    form.SetCand(&cand);
    form.SetOSCE(&osce);
    form.SetViewStationNo(-1);
    form.SetViewPerson(ptCandidate);
    form.SetExaminerTable(request.ExaminerTable);
    form.SetCandTable(&candTable);
    form.SetConnectionName(candTable.DatabaseName());
    const bool examReadOnly = osce.fStatus == esComplete || osce.fStatus == esExported;
    form.SetFormReadOnly(examReadOnly);
    std::unique_ptr<TLock> lock;
    // A read-only examination gets no lock callback, so viewing it does not keep other users from
    // the candidate.
    if (!examReadOnly) {
        form.SetCandidateLock([&](const TCandidate& shown) {
            // The previous candidate's lock must go first: assigning alone would create the new
            // lock while the old one still existed.
            lock.reset();
            lock = std::make_unique<TLock>(candTable.Database(),
                                           QString::fromLatin1(CandidateLockType),
                                           shown.LockObject(),
                                           userName,
                                           QDateTime(),
                                           candLabel);
            // An empty text tells the form that the lock was obtained; otherwise it gets the
            // message to show.
            return lock->Obtain() ? QString() : lock->MessageReadOnly();
        });
    }
    const bool confirmed = form.exec() == QDialog::Accepted;
    // Asks the form and not examReadOnly, because a candidate locked by another user also makes
    // the form read-only. The lock is still held while the entry is written.
    if (confirmed && !form.FormReadOnly() && session != nullptr && session->Options().AuditEnabled) {
        session->Audit(QStringLiteral("Edited responses of %1 %2 (reference %3) in %4 %5")
                           .arg(candLabel, cand.fCandNo)
                           .arg(cand.fCandRef)
                           .arg(session->ExamSettings().ExamLabel)
                           .arg(osce.fExamNo),
                       osce.fExamNo);
    }
    return confirmed;
}

std::unique_ptr<TOSCESheet> TScanningWindows::NewSheet(const TScanOptionsStore& store)
{
    TScanErrorOptions options;
    options.Connection = store.Connection;
    options.Root = store.Root;
    return std::make_unique<TOSCESheet>(options);
}

std::unique_ptr<IScanWindow> TScanningWindows::NewScanWindow(QWidget* parent)
{
    return std::make_unique<TScanWindow>(parent);
}

bool TScanningWindows::ShowScanSummary(QWidget* parent, const TScanOptionsStore& store, bool& showSummary)
{
    TfrmScanSummary summary(parent);
    summary.SetConnection(store.Connection);
    summary.SetRoot(store.Root);
    summary.SetShowSummary(showSummary);
    if (summary.exec() != QDialog::Accepted) {
        return false;
    }
    // Written back only after OK, so cancelling leaves the caller's setting as it was.
    showSummary = summary.ShowSummary();
    return true;
}
