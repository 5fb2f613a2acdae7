/*
 * Moves examinations between the session's examination table and a bank database, in both
 * directions. Each command first connects the bank module through a picker dialog, then lets the
 * user choose, and only then copies, because the copy takes its connection from
 * TdmBNADOData::Instance(). A scope guard set up before the connection attempt points the module
 * back on every return. Importing continues in ImportChosenExam, which decides between overwriting
 * and a new number, loads the bank's data, and repeats the new-examination dialog until the save
 * succeeds or the user cancels.
 */
#include "shell/ui/ExamBankCommands.h"

#include <functional>

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>

#include "foundation/ProgressPace.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "data/SqlUtilities.h"
#include "data/dmBNADOData.h"
#include "data/twDataset.h"
#include "model/BankTransfer.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "shell/ExamBankSave.h"
#include "shell/ExamListCommands.h"
#include "shell/FilterLifted.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmSelBank.h"
#include "shell/ui/frmSelExam.h"

namespace
{
    // Points the bank module back at the examination database at the end of a command: an error there is shown,
    // never thrown out of the scope guard.
    void PointBack(const std::function<void()>& pointBack)
    {
        // Runs inside the destructor of a QScopeGuard, which is noexcept: an exception escaping
        // here would end the program.
        try {
            pointBack();
        } catch (const std::exception& error) {
            ShowErrorDetails(SessionTerms().ExamLabel + QStringLiteral(" database table error."), &error);
        }
    }

    // The name of the list's entry, when the list has one of that name.
    template <class TList> QString Listed(const TList& list, const QString& name)
    {
        // A name the list lacks becomes empty, so the dialog is not handed a sheet or client that
        // the session cannot offer.
        return !name.isEmpty() && list.IndexOf(name) >= 0 ? name : QString();
    }

    // "Overwrite" (Yes), "create new" (No) or Cancel, for a bank examination imported before.
    QMessageBox::StandardButton AskOverwrite()
    {
        return CustomMessageDlg(
            QStringLiteral("%1 already exists, do you want to overwrite it?").arg(SessionTerms().ExamLabel),
            QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes,
            {QStringLiteral("  Yes, overwrite  "),
             QStringLiteral("  No, create new  "),
             QStringLiteral("    Cancel    ")});
    }

    // The examination takes what the new-examination dialog holds.
    void TakeChoices(TOSCE& exam, const TfrmExamNew& chooser)
    {
        exam.fExamNo = chooser.Number();
        exam.fName = chooser.Title();
        exam.fExamDate = chooser.ExamDate();
        exam.fStyle = chooser.Style();
        // Both definitions go through Assign into the objects the examination already has, so its
        // pointers stay the same.
        exam.fSheetDef->Assign(chooser.SheetDef());
        exam.fClientDef->Assign(chooser.ClientDef());
        exam.SetDirectory(chooser.Folder());
        exam.fFileName = QString::number(exam.fExamNo);
    }

    // Returns the number saved, or 0 after a cancel or a failed load. The bank connection must
    // already be in place, and exceptions go up to ImportExamFromBank, which shows them.
    int ImportChosenExam(QWidget* parent, TtwDataset& examTable, TOSCEStyle chosenStyle, int bankExamNo)
    {
        const QSqlDatabase bank = TdmBNADOData::Instance()->Database();
        TOSCE exam(&Globals(), &examTable);
        bool overwrite = false;
        if (const auto copy = FindBankExamCopy(examTable, bankExamNo)) {
            // A deleted earlier import is overwritten without asking.
            const QMessageBox::StandardButton answer = copy->Deleted ? QMessageBox::Yes : AskOverwrite();
            if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
                return 0;
            }
            overwrite = answer == QMessageBox::Yes;
            // A filter on the table could hide the earlier import, so it stays lifted while Find
            // and LoadFromFile run and comes back at the end of this block. Find goes first, and
            // when it fails nothing is loaded.
            const TFilterLifted lifted(&examTable);
            if (overwrite && !(exam.Find(copy->ExamNo, true) && exam.LoadFromFile())) {
                return 0;
            }
        }
        if (!overwrite) {
            QSqlDatabase db = examTable.Database();
            // Reached when the bank examination has no earlier copy and when the answer was No.
            // The number is only a proposal: the dialog may change it, and it may be taken before
            // the save.
            exam.fExamNo = GetNextId(db, QStringLiteral("exams"), QStringLiteral("examno"));
        }
        if (!exam.LoadFromBN(bank, bankExamNo)) {
            return 0;
        }
        TfrmExamNew chooser(parent);
        chooser.SetImporting(true);
        chooser.SetExamTable(&examTable);
        chooser.SetNumber(exam.fExamNo);
        chooser.SetTitle(exam.fName);
        chooser.SetExamDate(exam.fExamDate);
        // A style passed by the caller wins; osNone means none was chosen, so the bank
        // examination's own style is offered.
        chooser.SetStyle(chosenStyle != osNone ? chosenStyle : exam.fStyle);
        chooser.SetSheetName(Listed(Globals().SheetList(), exam.SheetDesc()));
        chooser.SetClientName(Listed(Globals().ClientList(exam.fStyle), exam.ClientDesc()));
        const QString userName = Globals().User().fUserName;
        // One dialog object serves every attempt, and its fields are not set again from the
        // examination. If number 12 is taken, the warning names 12, the user enters 13, and
        // TakeChoices copies all the choices again before the next save.
        for (;;) {
            if (chooser.exec() != QDialog::Accepted) {
                return 0;
            }
            TakeChoices(exam, chooser);
            if (SaveBankExam(exam, bank, overwrite, userName, [parent] {
                    TMessageBox::Confirm(
                        parent,
                        QStringLiteral("Could not locate %1, adding exam as new.").arg(SessionTerms().ExamLabel));
                })) {
                return exam.fExamNo;
            }
            // The number was taken meanwhile: another is chosen.
            TMessageBox::Warning(parent,
                                 SessionTerms().ExamLabel + QStringLiteral(" number ") + QString::number(exam.fExamNo)
                                     + QStringLiteral(" already exists."));
        }
    }
} // namespace

int ImportExamFromBank(QWidget* parent, TtwDataset& examTable, TOSCEStyle chosenStyle)
{
    TfrmSelExam picker(parent);
    // The bank module serves the examination database again afterwards, whatever happened.
    const auto pointBack = qScopeGuard([&picker] { PointBack([&picker] { picker.PointBack(); }); });
    // The guard is declared after the picker and so runs before the picker is destroyed; it also
    // covers a connection attempt that fails halfway.
    try {
        picker.SetConnectionString(Globals().BNDataLinkFile(), BankProductName);
    } catch (const std::exception& error) {
        ShowErrorDetails(QStringLiteral("Cannot connect to the Brenholt database."), &error);
        return 0;
    }
    picker.SetShowDeleted(Globals().DeletedVisible());
    if (picker.exec() != QDialog::Accepted || picker.ExamNo() <= 0) {
        return 0;
    }
    try {
        return ImportChosenExam(parent, examTable, chosenStyle, picker.ExamNo());
    } catch (const std::exception& error) {
        ShowErrorDetails(SessionTerms().ExamLabel + QStringLiteral(" database table error."), &error);
        return 0;
    }
}

void SaveExamToBank(QWidget* parent, TtwDataset& examTable)
{
    TOSCE exam(&Globals(), &examTable);
    exam.LoadFromFile();
    const QString station = Globals().ExamSettings().StationLabel;
    if (exam.fStyle == osNone) {
        TMessageBox::Show(parent,
                          QMessageBox::Information,
                          QString(),
                          QStringLiteral("Can only save OSCE style ") + station + QStringLiteral("s at present."),
                          QMessageBox::Cancel);
        return;
    }
    // Checked ahead of the picker, so that a missing data-link file leads to a hint at the
    // settings instead of a connection error.
    if (!QFileInfo::exists(Globals().BNDataLinkFile())) {
        TMessageBox::Show(parent,
                          QMessageBox::Warning,
                          QString(),
                          QStringLiteral("Brenholt database not found.\r\nSelect 'Options', then 'Configure', then "
                                         "'Folders'"),
                          QMessageBox::Cancel | QMessageBox::Help);
        return;
    }
    TfrmSelBank picker(parent);
    // The bank module serves the examination database again afterwards, whatever happened.
    const auto pointBack = qScopeGuard([&picker] { PointBack([&picker] { picker.PointBack(); }); });
    try {
        picker.SetDatabase(Globals().BNDataLinkFile(), BankProductName);
    } catch (const std::exception& error) {
        ShowErrorDetails(QStringLiteral("Cannot connect to the Brenholt database."), &error);
        return;
    }
    picker.SetPurpose(QStringLiteral("SavingAnExam"));
    picker.SetBankLabel(Globals().ExamSettings().BankLabel);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    // The status at the pace of the progress; the examination's line follows the last station.
    TProgressPace saving([&station](qint64 number) {
        MainWindowPort().SetStatus(QStringLiteral("Saving ") + station + QStringLiteral(" number ")
                                   + QString::number(number));
    });
    // The connection comes from the module that the picker has pointed at the bank, so the save
    // has to finish before the guard fires at the end of the function.
    SaveExamStationsToBank(exam, TdmBNADOData::Instance()->Database(), picker.BankFileName(), [&saving](int number) {
        saving.Report(number);
    });
    MainWindowPort().SetStatus(SessionTerms().ExamLabel + QStringLiteral(" Saved"));
}
