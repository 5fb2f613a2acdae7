// The station list's bank commands: a station saved into a bank as a question, a bank question loaded as a station.
#include <QFileInfo>
#include <QScopeGuard>

#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "data/dmBNADOData.h"
#include "data/twExamTable.h"
#include "model/BankTransfer.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelSets.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/SheetDef.h"
#include "model/StationBankTransfer.h"
#include "model/ui/frmSelQuestion.h"
#include "shell/StationCreation.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmSelBank.h"
#include "shell/ui/frmStationChild.h"

namespace
{
    // The bank picker pointed at the bank database, and back at the examination database when it is done.
    class TBankConnection final
    {
    public:
        // Only the picker's reference is stored here. The switch to the bank database happens in
        // Open, so a failure there can be reported as a result rather than thrown from a
        // constructor.
        explicit TBankConnection(TfrmSelBank& picker)
            : FPicker(picker)
        {}

        // Runs on every way out of a command, also when Open returned false. The picker must be
        // declared before this object, so that it still exists when it is pointed back.
        ~TBankConnection()
        {
            // A destructor is noexcept by default, so an exception leaving it would end the
            // program. It is shown to the user instead.
            try {
                FPicker.PointBack();
            } catch (const std::exception& error) {
                ShowErrorDetails(ExceptionText(error), &error);
            }
        }

        TBankConnection(const TBankConnection&) = delete;
        TBankConnection& operator=(const TBankConnection&) = delete;

        // False, with the error shown, when the bank database cannot be reached.
        bool Open()
        {
            try {
                FPicker.SetDatabase(Globals().BNDataLinkFile(), BankProductName);
                return true;
            } catch (const std::exception& error) {
                ShowErrorDetails(ExceptionText(error), &error);
                return false;
            }
        }

    private:
        TfrmSelBank& FPicker;
    };

    // The bank database's data-link file exists; otherwise the warning says where it is set.
    bool BankDatabaseFound(QWidget* parent, const QString& whereSet)
    {
        // Only the presence of the file is tested. Whether the database answers is found out later
        // by TBankConnection::Open.
        if (QFileInfo::exists(Globals().BNDataLinkFile())) {
            return true;
        }
        TMessageBox::Show(parent,
                          QMessageBox::Warning,
                          QString(),
                          QStringLiteral("Brenholt database not found.\r\nSelect 'Options', then 'Configure', then '")
                              + whereSet + u'\'',
                          QMessageBox::Cancel);
        return false;
    }
} // namespace

// Stores the current station as a bank question, then writes the bank's name and the question's
// number back into the station's row. The bank comes first because the question number exists only
// once the question is saved.
void TfrmStationChild::SaveStationToBank()
{
    // An index below zero means that the list has no current row to save.
    if (fTable == nullptr || fExam == nullptr || CurrentIndex() < 0) {
        return;
    }
    const QString label = SessionTerms().StationLabel;
    if (fExam->fStyle != osEssay && fExam->fStyle != osOSCE && fExam->fStyle != osCritical
        && fExam->fStyle != osWritten) {
        TMessageBox::Show(this,
                          QMessageBox::Information,
                          QString(),
                          QStringLiteral("Can only save OSCE style ") + label + QStringLiteral("s at present."),
                          QMessageBox::Cancel);
        return;
    }
    if (!BankDatabaseFound(this, QStringLiteral("Brenholt Database"))) {
        return;
    }
    const int number = CurrentNumber();
    // Declared before the picker and its connection, so it runs after both are gone: the list
    // returns to the station with the picker already pointed back, whichever return is taken.
    const auto end = qScopeGuard([this, number] { LocateStation(number); });
    TfrmSelBank picker(this);
    TBankConnection connection(picker);
    if (!connection.Open()) {
        return;
    }
    picker.SetPurpose(QStringLiteral("SaveToBank"));
    picker.SetBankLabel(SessionTerms().BankLabel);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    // Loaded only after the picker was accepted, so a cancelled command reads no station.
    const std::unique_ptr<TOSCEStation> station = LoadCurrentStation();
    const QString bankName = picker.BankFileName();
    // The leading :: is needed: inside this class the plain name finds the member function without
    // parameters, which hides the free function that does the transfer.
    const int question = ::SaveStationToBank(*station, TdmBNADOData::Instance()->Database(), bankName);
    // Question numbers start at 1 here. Zero or less ends the command with the examination's row
    // and the audit trail untouched.
    if (question <= 0) {
        return;
    }
    station->Values().fBNBankName = bankName;
    station->Values().fBNBankNumber = question;
    // Puts the table on the row with this number, version and language, so that the Edit below
    // changes this station and no other. Without such a row the link is not stored.
    if (!station->FindQuestion(fTable, number, station->Header().fVersion, station->fLanguage)) {
        return;
    }
    fTable->Edit();
    {
        // If the save or Post throws, the table would stay in edit mode with half-written fields.
        // After a successful Post the state is dsBrowse and the guard does nothing.
        const auto cancel = qScopeGuard([this] {
            if (fTable->State() != dsBrowse) {
                fTable->Cancel();
            }
        });
        station->PartialSaveToFile(fTable, 1);
        fTable->Post();
    }
    // Written after Post, so the entry appears only once the link is stored in the station's row.
    Audit(QStringLiteral("Saved %1 %2 in %3 %4 to Bank %5 number %6")
              .arg(label)
              .arg(number)
              .arg(SessionTerms().ExamLabel)
              .arg(fExam->fExamNo)
              .arg(bankName)
              .arg(question));
    MainWindowPort().SetStatus(label + QStringLiteral(" saved as Question ") + QString::number(question));
}

// Picks a bank, then a question, builds a station from it in memory, and only then looks for an
// earlier copy in the examination. The table is not written until the user has answered every
// dialog.
void TfrmStationChild::LoadStationFromBank()
{
    if (fTable == nullptr || fExam == nullptr) {
        return;
    }
    // The list is read again on each exit from here on, cancelled or not. It is set up before the
    // picker's connection, so it runs after the picker has been pointed back.
    const auto end = qScopeGuard([this] {
        RefreshData(this);
        UpdateView();
    });
    if (!BankDatabaseFound(this, QStringLiteral("Folders"))) {
        return;
    }
    TfrmSelBank picker(this);
    TBankConnection connection(picker);
    if (!connection.Open()) {
        return;
    }
    picker.SetPurpose(QStringLiteral("LoadFromBank"));
    picker.SetBankLabel(SessionTerms().BankLabel);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    const QString label = SessionTerms().StationLabel;
    const QString bankName = picker.BankFileName();
    TfrmSelQuestion questions(this);
    questions.SetQuestionLabel(label);
    // The question styles a station can come from: 5 to 9.
    questions.SetStyles(TQuestionStyles::FromMask(992));
    questions.SetConnectionString(Globals().BNDataLinkFile(), BankProductName);
    questions.SetBankName(bankName);
    questions.SetPurpose(QStringLiteral("LoadFromBank"));
    if (questions.exec() != QDialog::Accepted) {
        return;
    }
    // The station is filled in memory, so a failed load or a Cancel further down leaves the
    // examination's table as it was.
    TOSCEStation station(fExam);
    station.fExamNo = fExam->fExamNo;
    if (!::LoadStationFromBank(station, TdmBNADOData::Instance()->Database(), bankName, questions.StationNo(), -1)) {
        return;
    }
    // A reference into the station, not a copy: the search, the question and the audit entry all
    // read the link the station holds at that moment.
    const TOSCEStationValues& link = station.Values();
    // A station counts as the same when it carries the same bank name and question number within
    // this examination. Its own number and version come back for the overwrite.
    const std::optional<TLoadedBankStation> loaded =
        FindLoadedBankStation(*fTable, fExam->fExamNo, link.fBNBankName, link.fBNBankNumber);
    bool overwrite = false;
    if (loaded) {
        // Yes replaces the station found, No adds a second station from the same question, and
        // Cancel, the default button, drops the loaded question.
        const QMessageBox::StandardButton answer =
            CustomMessageDlg(label + u' ' + QString::number(link.fBNBankNumber)
                                 + QStringLiteral(" has already been loaded.\r\nOverwrite it?"),
                             QMessageBox::Warning,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Cancel,
                             {QStringLiteral("  Yes, overwrite  "),
                              QStringLiteral("  No, create new  "),
                              QStringLiteral("    Cancel    ")});
        if (answer == QMessageBox::Cancel) {
            return;
        }
        overwrite = answer == QMessageBox::Yes;
    }
    // Without a sheet definition the flag is false.
    station.fPrinting = fExam->fSheetDef != nullptr && fExam->fSheetDef->fPrePrinted;
    station.Header().fBankName.clear();
    if (overwrite) {
        // The loaded station takes over the old one's number and version, so the overwrite goes to
        // that row. The optional holds a value here, because overwrite can become true only after
        // a match was found.
        station.Header().fNumber = loaded->Number;
        station.Header().fVersion = loaded->Version;
        OverwriteStation(*fTable, station);
    } else {
        InsertStationWithNextNumber(*fTable, station);
    }
    // The number is read from the header after the station was stored: the replaced station's
    // number, or the one in the header after the insert.
    Audit(QStringLiteral("Loaded %1 %2 in %3 %4 from Bank %5 number %6")
              .arg(label)
              .arg(station.Header().fNumber)
              .arg(SessionTerms().ExamLabel)
              .arg(fExam->fExamNo)
              .arg(link.fBNBankName)
              .arg(link.fBNBankNumber));
}
