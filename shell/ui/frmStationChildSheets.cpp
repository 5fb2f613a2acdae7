// The station list's sheet commands: a station's sheet layout, and printing the examination's marking sheets.
#include <algorithm>

#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>

#include "platform/crashreport/FreezeWatchdog.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmPleaseWait.h"
#include "data/AuditBatch.h"
#include "data/Lock.h"
#include "data/User.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "model/SheetDef.h"
#include "sheets/StationPrint.h"
#include "sheets/StnPrintJob.h"
#include "sheets/ui/SheetsPort.h"
#include "shell/StationPrintPlan.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/StationSheetPrinter.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStationChild.h"

namespace
{
    QString StationLabel()
    {
        return SessionTerms().StationLabel;
    }

    // Writes a print run's entries in one transaction: the run's sheets cost one commit however many they are.
    void WriteRunAudit(QSqlDatabase db, int examNo, const QStringList& entries)
    {
        // No audit for this session, or no entries, means no transaction is opened at all.
        const std::unique_ptr<TExamAudit> audit = SessionSaveAudit(examNo);
        if (audit == nullptr || entries.isEmpty()) {
            return;
        }
        // Commit is reached only when every entry was written; an exception in the loop leaves the
        // transaction uncommitted.
        TSqlTransaction transaction(db);
        TAuditBatch batch(audit.get(), db);
        for (const QString& text : entries) {
            batch.Write(text);
        }
        transaction.Commit();
    }

    // What a cancelled run printed and what it did not.
    QString CancelledText(int printed, int total, const QString& lastPage)
    {
        // With no page printed there is no last page to name, so this case has its own text.
        if (printed == 0) {
            return QStringLiteral("Printing cancelled: no page was printed.");
        }
        // With 3 of 10 pages printed the text gives 7 as not printed. The max keeps that number
        // from going below zero if more pages were printed than counted.
        return QStringLiteral("Printing cancelled after %1 of %2 pages; the last one printed was %3. The other %4 "
                              "pages were not printed.")
            .arg(printed)
            .arg(total)
            .arg(lastPage)
            .arg(std::max(0, total - printed));
    }

    // Combines two sources: the check list setting comes from the printer, the rest from the
    // dialog's choices. It is therefore called after the dialog has run.
    TStationPrintChoice PlanChoice(const TPrintExamChoices& choices, const TStationPrint& printer)
    {
        TStationPrintChoice choice;
        choice.AllStations = choices.AllStations;
        choice.Merge = choices.Merge;
        choice.Person = choices.Person;
        choice.SkipRest = choices.SkipRest;
        choice.SpareSheets = choices.SpareSheets;
        choice.CheckList = printer.PrintCheckList;
        return choice;
    }
} // namespace

// Shows the layout from a freshly read row and compares it with a copy taken beforehand. It saves
// only if the layout changed, the user may modify stations, the examination is inactive and the
// station's lock was obtained and is still held.
void TfrmStationChild::OpenStationSheet(TPersonType person)
{
    ISheetsPort* sheets = SheetsPort();
    if (sheets == nullptr || fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    // The examination as stored now: another user may have locked it meanwhile.
    if (fExam->ExamTable() == nullptr || !fExam->Find(fExam->fExamNo, false) || !fExam->LoadFromFile()) {
        return;
    }
    // Remembered even if nothing is saved: it selects the popup's default entry and the person
    // first offered by Print Exam.
    fLastType = person;
    const int number = CurrentNumber();
    const auto end = qScopeGuard([this, number] {
        LocateStation(number);
        ShowSheetDefault();
    });
    TLock lock(fTable->Database(),
               QStringLiteral("osce"),
               CurrentLockObject(),
               SessionUserName(),
               QDateTime(),
               StationLabel());
    // A refused lock does not end the command. The sheet still opens, but locked, and nothing is
    // saved.
    const bool held = lock.Obtain();
    // The layout starts from the row as stored now that the lock is held, not from the list's copy.
    const std::unique_ptr<TOSCEStation> station = ReloadCurrentStation(lock);
    if (station == nullptr) {
        return;
    }
    // The copy is taken before the preview can change the station; the comparison afterwards
    // depends on it.
    TOSCEStation original(fExam);
    original.Assign(station.get());
    MainWindowPort().SetStatus(QStringLiteral("Opening ") + StationLabel() + u' '
                               + station->StationDetail().fShortTitle);
    const bool mayModify = SessionMayModifyStations();
    const bool examLocked = fExam->fStatus != esInactive;
    TStationPreview preview;
    preview.Person = person;
    // Holding Shift while the command starts draws the region frames.
    preview.DrawRegionFrames = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // Without the right to change stations the layout is shown read-only rather than edited for nothing.
    preview.Locked = examLocked || !mayModify;
    bool stationLocked = false;
    if (!held) {
        preview.Locked = stationLocked = true;
        TMessageBox::Warning(this, lock.MessageReadOnly());
    }
    // The preview can set Locked itself. Comparing with the value from before tells a lock met
    // during the preview from the reasons already known here.
    const bool lockedBefore = preview.Locked;
    sheets->PreviewStation(*fExam, *station, preview, this);
    stationLocked = stationLocked || (preview.Locked && !lockedBefore);
    const bool unchanged = station->Compare(&original);
    // One reason is enough to skip the save, but the status line collects all that apply. A locked
    // examination with an untouched layout gives both the locked text and "No changes."
    if (stationLocked || !mayModify || examLocked || unchanged) {
        QString status;
        if (!mayModify) {
            status += QStringLiteral(" No permissions to save.");
        }
        if (examLocked) {
            status += u' ' + SessionTerms().ExamLabel + QStringLiteral(" is locked.");
        }
        if (stationLocked) {
            status += u' ' + StationLabel() + QStringLiteral(" is locked.");
        }
        if (unchanged) {
            status += QStringLiteral(" No changes.");
        }
        MainWindowPort().SetStatus(status);
        return;
    }
    // An invalid QTime with a valid date gives midnight, so only the day of the change is kept.
    station->Header().fChangedDate = QDateTime(QDate::currentDate(), QTime());
    station->Header().fChanger = SessionUserName();
    station->fPrinting = fExam->fSheetDef != nullptr && fExam->fSheetDef->fPrePrinted;
    QSqlDatabase db = fTable->Database();
    TSqlTransaction transaction(db);
    // Checked inside the transaction, directly before the write, because the preview may have
    // stayed open long enough for the lock to be removed.
    if (!StationLockStillHeld(lock, transaction)) {
        return;
    }
    // The row is looked up again by number, version and language, as the table may have moved
    // during the preview. If it is not found, the layout is stored as a new row.
    if (station->FindQuestion(fTable, number, station->Header().fVersion, station->fLanguage)) {
        fTable->Edit();
    } else {
        fTable->Append();
    }
    SaveStationRow(*station, *fTable);
    transaction.Commit();
    // The printed sheets no longer match the layout.
    fExam->FreezeExam(fExam->fExamNo, false);
    MainWindowPort().SetStatus(QStringLiteral("Saved."));
    Audit(QStringLiteral("Changed layout of %1 %2 in %3 %4")
              .arg(StationLabel())
              .arg(number)
              .arg(SessionTerms().ExamLabel)
              .arg(fExam->fExamNo));
    RefreshData(this);
}

void TfrmStationChild::ShowSheetDefault()
{
    if (FPopupOpen == nullptr) {
        return;
    }
    const QList<QAction*> items = FPopupOpen->actions();
    // The popup's entries must stay in this order: candidate default first, examiner second, role
    // player third. With only two entries a role player's index 2 is out of range and the default
    // stays as it was.
    const int index = fLastType == ptExaminer ? 1 : fLastType == ptRolePlayer ? 2 : 0;
    if (index < items.size()) {
        FPopupOpen->setDefaultAction(items[index]);
    }
}

TCandSortType TfrmStationChild::CandidateSortOrder() const
{
    // Gives null both without a main window and when the Candidates view is not open or is of
    // another type; sorting then falls back to the name.
    const auto* candidates =
        FMain != nullptr ? qobject_cast<TfrmCandChild*>(FMain->Child(TfrmOSCEMain::cvCandidates)) : nullptr;
    return candidates != nullptr ? candidates->SortOrder() : cstName;
}

// The run object asks for the choices and owns the printer and its job; the plan decides the order
// of the sheets and the target prints them and counts pages. Audit entries are gathered on the way
// and written when the job is over.
void TfrmStationChild::PrintSheets()
{
    ISheetsPort* sheets = SheetsPort();
    if (sheets == nullptr || fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    const int number = CurrentNumber();
    // Starts one level of the update lock, which the guard below ends on every return or
    // exception. The two calls must stay paired.
    UpdateStationActions(false);
    const auto end = qScopeGuard([this, number] {
        UpdateStationActions(true);
        RefreshData(this);
        LocateStation(number);
    });
    const std::unique_ptr<TOSCEStation> station = LoadCurrentStation();
    const std::unique_ptr<IStationPrintRun> run = sheets->CreateStationPrint(*fExam, *station, this);
    run->SetDefaultPerson(fLastType);
    // Handed over as a function, so the examination's stations are loaded only when the run asks
    // for them.
    run->SetAllStations([this] { return TStationPrintPlan::LoadStations(*fExam, *fTable); });
    if (!run->Execute()) {
        return;
    }
    // These two entries are written at once, unlike those of the sheets, so the start of the job
    // is on record even if printing fails.
    Audit(QStringLiteral("Printing %1 sheets in %2 %3")
              .arg(StationLabel(), SessionTerms().ExamLabel)
              .arg(fExam->fExamNo));
    Audit(QStringLiteral("Using Printer '") + run->Job().PrinterName() + u'\'');
    TStationPrint& printer = run->Printer();
    printer.Person = run->Choices().Person;

    TStationPrintSource source;
    source.OSCE = fExam;
    source.StationTable = fTable;
    source.CurrentNumber = number;
    source.CandTable = &TdmOSCECandData::Instance()->dsCand();
    source.SortOrder = CandidateSortOrder();

    const TStationPrintChoice choice = PlanChoice(run->Choices(), printer);
    // The sheets' audit entries are written together once the job has ended: one commit for the whole run.
    QStringList entries;
    // The callback holds a reference to the local list, which is destroyed before the run that
    // owns the printer. It is cleared when the job ends, so it cannot outlive the list.
    printer.SheetAudited = [&entries](const QString& text) { entries << text; };
    const int examNo = fExam->fExamNo;
    // A long job: the window stays disabled and the freeze watchdog quiet until the job has gone to the printer.
    // The progress window follows the pages and takes its events between them, so that it stays painted and its
    // Cancel stops the run before the next page.
    const TFreezeWatchdogPause pause;
    fTable->DisableControls();
    MainWindowPort().SetEnabled(false);
    TfrmPleaseWait wait(this);
    wait.SetShowCancel(true);
    wait.show();
    wait.SetText(QStringLiteral("Printing ") + StationLabel() + QStringLiteral(" sheets."));
    bool completed = false;
    int printed = 0;
    int total = 0;
    QString lastPage;
    printer.BeginJob(run->Job());
    {
        // Set up right after BeginJob, so a begun job is ended on completion, cancel and failure
        // alike. The main window is enabled again and the table's controls are reconnected in the
        // same place.
        const auto endJob = qScopeGuard([this, &printer, &wait] {
            wait.hide();
            printer.SheetAudited = nullptr;
            MainWindowPort().SetEnabled(true);
            printer.EndJob();
            fTable->EnableControls();
        });
        TStationSheetPrinter target(printer, run->Job());
        TStationPrintPlan plan(source, target);
        // The pages are counted before the first is printed, to give the progress window its
        // maximum and the cancel message its total.
        total = plan.PageCount(choice);
        wait.SetMaxValue(total);
        target.SetPagePrinted([&wait, total](int done, const QString& page) {
            // The min keeps the progress within its maximum: with a total of 10, an eleventh page
            // still shows as 10. The result of Step goes back to the target, which is how Cancel
            // reaches the run.
            return wait.Step(std::min(done, total), QStringLiteral("Printing ") + page);
        });
        try {
            completed = plan.Run(choice);
        } catch (...) {
            // Sheets already printed are still put on record when the job fails. A failure of that
            // write is dropped, and the throw below passes on the printing error.
            try {
                WriteRunAudit(fTable->Database(), examNo, entries);
            } catch (const std::exception&) {
                // The printer's failure is the one to report.
            }
            throw;
        }
        // Copied out here because the target is destroyed with this block, while the messages
        // below need both values.
        printed = target.Printed();
        lastPage = target.LastPage();
    }
    if (completed) {
        MainWindowPort().SetStatus(QStringLiteral("Printing Complete"));
        entries << QStringLiteral("Finish printing ") + StationLabel() + QStringLiteral(" sheets.");
    } else {
        MainWindowPort().SetStatus(QStringLiteral("Printing Cancelled"));
        entries << QStringLiteral("Printing cancelled after %1 of %2 pages.").arg(printed).arg(total);
    }
    // The closing entry goes into the same transaction as the sheets' entries. The job has ended
    // by now, so no more entries can arrive.
    WriteRunAudit(fTable->Database(), examNo, entries);
    if (!completed) {
        // Shown only after the block above has enabled the main window again and hidden the
        // progress window.
        TMessageBox::Information(this, CancelledText(printed, total, lastPage));
    }
}
