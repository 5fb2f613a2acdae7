/*
 * Imports candidates or examiners from a spreadsheet into an examination. The user first answers
 * in turn how to treat people on file, which file to read and which column means what. The reader
 * then turns the rows into people in memory, and errors, an early end of the list or numbers that
 * differ only in zeros are put to the user. Only after that does the store write, so each way out
 * before it leaves store.Save uncalled. From the reading on, a single scope guard undoes the wait
 * cursor, the disabled table controls and the progress window, whichever way the import ends.
 */
#include "shell/ui/CandidateListImport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/ProgressPace.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RowListBox.h"
#include "foundation/ui/frmPleaseWait.h"
#include "foundation/ui/frmViewFile.h"
#include "data/ExamAudit.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/CandidateList.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "shell/CandidateImport.h"
#include "shell/CandidateImportSave.h"
#include "shell/ui/frmFieldMap.h"

namespace
{
    enum class TImportMode
    {
        Merge,
        Append,
        Cancel
    };

    // imported: a list was imported into the examination before; otherwise the people on file were added by hand,
    // and the question speaks of them rather than of an import that never was.
    TImportMode AskMode(const QString& label, bool imported)
    {
        // With the label "Candidate" the text begins "Candidate list has already been imported."
        // or "There are already Candidates on file."; the plural is the label with an s, here and
        // in the other messages.
        const QString situation = imported
                                      ? label + QStringLiteral(" list has already been imported.")
                                      : QStringLiteral("There are already ") + label + QStringLiteral("s on file.");
        const QString message = situation + QStringLiteral(" Please select one of the options below:")
                                + QStringLiteral("\r\n\r\n") + QStringLiteral("Merge - ") + label
                                + QStringLiteral(" and exam information will be updated, missing entries will be added")
                                + QStringLiteral("\r\n") + QStringLiteral("Append - imported ") + label
                                + QStringLiteral("s will be added at the end of the list") + QStringLiteral("\r\n")
                                + QStringLiteral("Cancel - no operation will be performed");
        // The captions replace Yes, No and Cancel in that order, and the switch below depends on
        // it: reordering them would swap merging and appending.
        const auto answer = CustomMessageDlg(
            message,
            QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes,
            {QStringLiteral("   Merge   "), QStringLiteral("   Append   "), QStringLiteral("   Cancel   ")},
            600);
        switch (answer) {
        case QMessageBox::Yes:
            return TImportMode::Merge;
        case QMessageBox::No:
            return TImportMode::Append;
        default:
            return TImportMode::Cancel;
        }
    }

    QString ChooseFile(QWidget* parent, const QString& label)
    {
        QFileDialog dialog(parent,
                           QStringLiteral("Import ") + label + QStringLiteral(" List"),
                           Globals().ImportDir(),
                           QStringLiteral("Spreadsheets (*.xlsx *.xls *.csv);;Excel Workbooks (*.xlsx *.xls);;"
                                          "Comma-separated Files (*.csv);;All Files (*)"));
        dialog.setObjectName(QStringLiteral("dlgImport"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // An empty string stands for a cancelled dialog, and the caller stops on it. The first
        // selected file is read only after acceptance, when there is one.
        return ExecuteOpenDialog(&dialog) ? dialog.selectedFiles().constFirst() : QString();
    }

    // The list ends at the first empty number; rows below it that hold data are easily missed (a blank line, a
    // formula without a saved value), so the user hears of them before anything is saved. True: go on.
    bool AcceptListEnd(QWidget* parent, const TImportListEnd& end)
    {
        // With Row 12 and RowsBelow 3 the message reads "Import stops at row 12: its number is
        // empty; 3 rows below it are not imported." Cancel is the default button, so pressing
        // Enter by habit does not leave those rows out.
        const QString below = end.RowsBelow == 1
                                  ? QStringLiteral("1 row below it is not imported.")
                                  : QStringLiteral("%1 rows below it are not imported.").arg(end.RowsBelow);
        return TMessageBox::Show(
                   parent,
                   QMessageBox::Warning,
                   QString(),
                   QStringLiteral("Import stops at row %1: its number is empty; ").arg(end.Row) + below,
                   QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Cancel,
                   [](QMessageBox& box) { box.button(QMessageBox::Ok)->setText(QStringLiteral("Import")); })
               == QMessageBox::Ok;
    }

    // A sheet tells "7" from "0007", people reading a list may not: new numbers zeros apart from numbers on file are
    // listed, and stored only when the user says so. True: go on.
    bool AcceptZerosApart(QWidget* parent, const QStringList& rows, const QString& label)
    {
        // No is the default button, so Enter alone does not store a second person whose number
        // looks the same as one on file.
        return ShowRowList(parent,
                           QMessageBox::Question,
                           {QStringLiteral("These numbers differ from numbers on file only in leading zeros:"),
                            rows,
                            QStringLiteral("Store them as other ") + label + QStringLiteral("s?")},
                           QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No)
               == QMessageBox::Yes;
    }

    // Gives one entry for each station in the order of exam.Stations(), holding whether it is
    // linked and whether it is the header station. Without a data module the list is empty.
    QList<TImportStation> LoadStations(TOSCE& exam)
    {
        QList<TImportStation> stations;
        if (TdmOSCEData::Instance() == nullptr) {
            return stations;
        }
        // Loads the stations into the exam object first, since the loop reads them from there.
        exam.LoadStations(TdmOSCEData::Instance()->dsStation());
        for (const auto& station : exam.Stations()) {
            stations << TImportStation {station->fLinkedStn, station->StationDetail().fStnStyle == ossHeader};
        }
        return stations;
    }

    // Offers the error lines; they are kept in the temporary-files folder for viewing again.
    void OfferErrors(QWidget* parent, const QStringList& errors, const QString& label)
    {
        const auto answer = TMessageBox::Show(parent,
                                              QMessageBox::Question,
                                              QString(),
                                              QStringLiteral("Errors found in import file\r\nView them now?"),
                                              QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
        // The name is fixed and the file is truncated on opening, so it holds the errors of the
        // import viewed last.
        const QString fileName = QDir(Globals().TempFilesDir()).filePath(QStringLiteral("importerrors.txt"));
        QFile file(fileName);
        // A failure to open and a failure to write share one message; in both cases the viewer is
        // not opened.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write((errors.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0) {
            TMessageBox::Error(
                parent,
                QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
            return;
        }
        // QFile buffers what it writes: closing puts the lines on disk before the viewer opens the
        // file by its name.
        file.close();
        TfrmViewFile viewer(parent);
        viewer.setObjectName(QStringLiteral("frmViewImportErrors"));
        viewer.SetFileName(fileName);
        viewer.setWindowTitle(QStringLiteral("Errors Importing ") + label + QStringLiteral(" List"));
        viewer.exec();
    }
} // namespace

void ImportCandidateList(const TCandidateListImport& import)
{
    // Without an examination, a table or a session there is nothing to import into, and the call
    // ends without a message.
    if (import.Exam == nullptr || import.Table == nullptr || TGlobals::Instance() == nullptr) {
        return;
    }
    TOSCE& exam = *import.Exam;
    TGlobals& session = Globals();
    const TExamSettings& terms = session.ExamSettings();
    const QString label = import.Examiners ? terms.ExaminerLabel : terms.CandLabel;
    // The Status callback is optional; through this wrapper the steps below can report without
    // testing for it.
    const auto status = [&import](const QString& text) {
        if (import.Status) {
            import.Status(text);
        }
    };
    try {
        TCandidateImportSave store(import.Table->DatabaseName(),
                                   import.Examiners ? QStringLiteral("examiners") : QStringLiteral("cands"),
                                   exam.fExamNo);
        // A reference into the session's settings, not a copy: it gives AskMode the flag of the
        // right list, and setting it after the save changes that same flag.
        bool& imported =
            import.Examiners ? session.ExamSettings().ExaminersImported : session.ExamSettings().CandsImported;
        // With nobody on file the question is skipped and Merge is taken, as there are no entries
        // that it could update.
        const TImportMode mode = store.HasRows() ? AskMode(label, imported) : TImportMode::Merge;
        if (mode == TImportMode::Cancel) {
            return;
        }
        const QString fileName = ChooseFile(import.Parent, label);
        if (fileName.isEmpty()) {
            return;
        }
        TSpreadsheetReader sheet;
        // An unreadable file gets its own message with advice; other kinds of error go on to the
        // handler at the end.
        try {
            sheet.Open(fileName, AnsiToString);
        } catch (const ESpreadsheetError& error) {
            TMessageBox::Error(import.Parent,
                               QStringLiteral("Cannot read file ") + QDir::toNativeSeparators(fileName) + u'.'
                                   + QStringLiteral("\r\n") + QStringLiteral("Check file format.")
                                   + QStringLiteral("\r\n\r\n") + error.Message());
            return;
        }
        // The examiner list shows no extra fields, so none are offered for it.
        TExtraFields extraFields;
        if (!import.Examiners && exam.fClientDef != nullptr) {
            extraFields.Assign(exam.fClientDef->ExtraFields());
        }
        // The dialog is given the addresses of sheet and extraFields. Both are declared before it
        // and so outlive it.
        TfrmFieldMap map(import.Parent);
        map.SetFileName(fileName);
        map.SetWorksheet(&sheet);
        map.SetExtraFields(&extraFields);
        map.SetExaminers(import.Examiners);
        map.SetUserSettings(session.UserIni());
        if (map.exec() != QDialog::Accepted) {
            return;
        }
        const TImportColumns columns = map.Columns();
        QList<TImportStation> stations;
        // A negative index means that no column is mapped to StartStn. The stations are then not
        // loaded, and the reader gets an empty list.
        if (columns.StartStn >= 0) {
            status(QStringLiteral("Reading ") + terms.StationLabel + QStringLiteral(" List. Please Wait..."));
            stations = LoadStations(exam);
            status(QString());
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        import.Table->DisableControls();
        // A long list takes a while to read and longer to save: the progress window keeps the program painted and
        // offers Cancel, which saves nothing.
        TfrmPleaseWait wait(import.Parent);
        wait.SetShowCancel(true);
        // Declared after wait, so it runs while the window still exists. It covers the early
        // returns and also exceptions: unwinding runs it before the catch block, so the error box
        // comes up with the normal cursor and the table's controls enabled again.
        const auto end = qScopeGuard([&import, &status, &wait] {
            wait.hide();
            import.Table->EnableControls();
            status(QString());
            QApplication::restoreOverrideCursor();
        });
        wait.show();
        wait.SetText(QStringLiteral("Importing ") + label + QStringLiteral(" List."));
        const bool merge = mode == TImportMode::Merge;
        const bool written = exam.fStyle == osWritten;
        TCandidateImport reader(sheet, columns, extraFields, import.Examiners, terms);
        reader.SetStations(stations);
        // The reader borrows store through this function and the one given to ReadRows; store is
        // declared earlier and outlives it.
        reader.SetZerosApart([&store](const QString& number) { return store.ZerosApart(number); });
        const auto readingText = [](qint64 row) { return QStringLiteral("Reading Row ") + QString::number(row); };
        // The status bar changes at the pace of the progress, as the window does; Cancel stops the reading there.
        TProgressPace readingStatus([&status, &readingText](qint64 row) { status(readingText(row)); });
        // The third argument is wider than the user's choice: appending to a written examination
        // passes true here, while the save options below still get Merge false and Written true.
        // The steps report position 0 with a changing text, because the bar gets its maximum only
        // before the saving.
        const bool read = reader.ReadRows(
            exam.fExamNo,
            [&store](const QString& number) { return store.RowsOnFile(number); },
            merge || written,
            [&readingStatus, &readingText, &wait](int row) {
                readingStatus.Report(row);
                return wait.Step(0, readingText(row));
            });
        readingStatus.Finish();
        // Both are tested, so that a Cancel which came too late to stop the reading still ends the
        // import before the saving.
        if (!read || wait.Cancelled()) {
            return;
        }
        // The import is all or nothing: a single error line ends it, even when the other rows were
        // read well.
        if (!reader.Errors().isEmpty()) {
            wait.hide();
            status(QStringLiteral("Errors in Import File"));
            QApplication::restoreOverrideCursor();
            // The end guard takes off one override cursor, so the one removed for the dialogs must
            // be put back first. Guards run in reverse order of declaration, which makes this one
            // run before it.
            const auto restore = qScopeGuard([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
            OfferErrors(import.Parent, reader.Errors(), label);
            return;
        }
        // The progress window and the wait cursor give way while the question is open. The inner
        // guard brings both back at the end of this block, on refusal too, where the outer guard
        // then removes them for good.
        if (reader.ListEnd().RowsBelow > 0) {
            wait.hide();
            QApplication::restoreOverrideCursor();
            const auto resume = qScopeGuard([&wait] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                wait.show();
            });
            if (!AcceptListEnd(import.Parent, reader.ListEnd())) {
                return;
            }
        }
        // Asked separately from the end of the list, so one import may bring both questions, and a
        // refusal of either ends it.
        if (!reader.ZerosApart().isEmpty()) {
            wait.hide();
            QApplication::restoreOverrideCursor();
            const auto resume = qScopeGuard([&wait] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                wait.show();
            });
            if (!AcceptZerosApart(import.Parent, reader.ZerosApart(), label)) {
                return;
            }
        }
        TImportSaveOptions options;
        options.Merge = merge;
        options.Written = written;
        // The last reference number goes in here, and the save hands back the new one, which is
        // stored in the session below.
        options.LastCandRef = terms.LastCandRef;
        options.Label = label;
        options.ExamLabel = terms.ExamLabel;
        // The audit object is owned here and only lent to Save as a plain pointer, so it has to
        // live until the call is over.
        const std::unique_ptr<TExamAudit> audit = session.SaveAudit(exam.fExamNo);
        // From here the bar has a real range: with 250 people the maximum is 250, and the steps
        // pass the running count instead of 0.
        wait.SetMaxValue(int(reader.People().Count()));
        TCandidateList& people = reader.People();
        const auto savingText = [&terms](const QString& number) {
            return QStringLiteral("Saving ") + terms.CandLabel + u' ' + number;
        };
        TProgressPace savingStatus(
            [&status, &savingText, &people](qint64 saved) { status(savingText(people.Objects(saved)->fCandNo)); });
        const std::optional<int> lastRef = store.Save(
            people,
            options,
            [&savingStatus, &savingText, &wait](int saved, const QString& number) {
                // The status bar and the window are told separately; the result of wait.Step goes
                // back to Save, which is how a Cancel reaches it.
                savingStatus.Report(saved);
                return wait.Step(saved, savingText(number));
            },
            audit.get());
        savingStatus.Finish();
        wait.Finish();
        // Without a value the session stays as it was: the last reference does not change and the
        // list is not marked as imported, so a later import does not speak of one that never took
        // place.
        if (lastRef) {
            session.ExamSettings().LastCandRef = *lastRef;
            imported = true;
        }
    } catch (const std::exception& error) {
        // Takes in whatever std::exception the steps above let through, so callers of the import
        // do not have to handle them.
        ShowException(error);
    }
}
