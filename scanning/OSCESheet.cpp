/*
 * Turns the marks cut from one scanned form into rows of candresps, accepting or rejecting the
 * form as a whole. AcceptDocument carries one TSheetState through identification, the examiner
 * checks, the list of expected responses, mark evaluation and the scan options, and writes only if
 * the state is still valid. Each step builds on what earlier ones filled in, so their order
 * matters. The OSCE, sheet definition and candidate table must be set first. Answers given in
 * prompts stay in fYesNo from sheet to sheet, and OpenDataFile starts the log that CloseDataFile
 * saves.
 */
#include "scanning/OSCESheet.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/base/Folders.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/Plurals.h"
#include "data/SqlUtilities.h"
#include "data/twQuery.h"
#include "model/CandResp.h"
#include "model/Candidate.h"
#include "model/ExtraField.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/PersonNumber.h"
#include "model/RichTextTools.h"
#include "model/SheetDef.h"
#include "model/SheetIdRow.h"
#include "scanning/Decode.h"
#include "scanning/MarkEvaluation.h"
#include "scanning/RespList.h"
#include "scanning/Scanner.h"
#include "scanning/ScanningErrors.h"

namespace
{
    // The static is built on first use, so a handler can be set during start-up without depending
    // on the order in which other statics are initialised. One handler serves all sheets.
    TOSCESheet::TReviewHandler& ReviewHandler()
    {
        static TOSCESheet::TReviewHandler handler;
        return handler;
    }

    TOSCESheet::TLogViewer& LogViewer()
    {
        static TOSCESheet::TLogViewer viewer;
        return viewer;
    }

    // A conflict needs both sides in use: CandidateNotUsed on either side fits anything. Sessions
    // "A" and "B" differ, but CandidateNotUsed and "B" do not.
    bool Differs(const QString& a, const QString& b)
    {
        return a != CandidateNotUsed && b != CandidateNotUsed && a != b;
    }

    // ynNone is neither yes nor no, so IsYes and IsNo are not opposites. The test a caller picks
    // decides what a question without an answer does to the sheet.
    bool IsYes(TYesNoToAll answer)
    {
        return answer == ynYes || answer == ynYesToAll;
    }

    bool IsNo(TYesNoToAll answer)
    {
        return answer == ynNo || answer == ynNoToAll;
    }

    // A stored row of the candidate at the station for the person type.
    struct TStoredRow
    {
        int ExaminerNo = 0;
        int ItemNo = 0;
        int ResponseNo = 0;
        bool Scanned = false;
        QString Responses;
        float Score = 0;
        QString Text;
    };
} // namespace

// A station response taken into the list.
struct TListResponse
{
    const TCustomOSCEResponse* Response = nullptr;
    int ItemNo = 0;
    int ResponseNo = 0;
    QString Desc;
};

// Lives for one AcceptDocument call and is passed by reference from step to step, so nothing of
// one sheet leaks into the next. Lasting values, such as the answers and the log, belong to
// TOSCESheet instead.
struct TOSCESheet::TSheetState
{
    // Page number from the identification row, or from GetPage when the row gives 0. If it is
    // still 0 after that, Identify rejects the sheet.
    int N = 0;
    // Person type the form was marked for, stored as sheettype. It also picks the items and
    // specials of the station that BuildList expects.
    int T = 0;
    // Station number. A 0 after the identification row makes Identify read the station marks.
    int S = 0;
    // Candidate reference. It is 0 until Identify finds the candidate by number, and stays 0 for a
    // new candidate until Write has saved it.
    int C = 0;
    // Examiner number as marked or typed, trimmed. It is emptied when ReadExaminerNo is off, which
    // switches off the checks that depend on it.
    QString E;
    // Reference of the examiner's record, stored as examinerno. It stays 0 when no examiner number
    // was checked.
    int R = 0;
    // Examiner reference of the stored row matched last by AddResponse. The start value -1 means
    // no row matched, which 0 could not say because rows may be stored with examiner 0.
    int F = -1;
    bool Valid = true;
    // Set when a matching stored row was scanned before. CheckOtherExaminer may clear it again
    // when the scores are to be kept side by side.
    bool AlreadyRead = false;
    bool DeleteFirst = false;
    bool Multiple = false;
    bool Missing = false;
    bool MissingSpecial = false;
    // Reasons and mark problems, collected for the log, the audit and the error dialog. Text here
    // does not by itself mean rejection: an accepted sheet may carry "Missing marks on sheet."
    QString P;
    // Warnings for the audit. They are recorded for accepted sheets too, for instance when the
    // operator accepted an examiner from another centre.
    QString W;
    // Text that names the sheet in questions to the operator. The checks append their question to
    // it.
    QString D;
    QString CandPart;
    std::unique_ptr<TCandidate> Cand;
    // Set by Identify, acted on by Write. While it is set there can be no stored rows, so the
    // lookups in CheckLaterPage and BuildList are skipped.
    bool NewCand = false;
    // Points at an entry of fStationList and is not owned here. Identify fills it before any step
    // that reads the station's items.
    TOSCEStation* Station = nullptr;
    TCandQuestionList List;
    std::vector<TStoredRow> Stored;

    // Reasons add up, so several can be told at once. Without a reason the sheet is still
    // rejected, but if P is empty Report shows no error dialog, which suits cases the operator has
    // just decided.
    void Invalid(const QString& reason = QString())
    {
        P += reason;
        Valid = false;
    }
};

// Without a handler, a sheet stopped by the scan options cannot be reviewed and ApplyScanOptions
// rejects it.
void TOSCESheet::SetReviewHandler(TReviewHandler handler)
{
    ReviewHandler() = std::move(handler);
}

void TOSCESheet::SetLogViewer(TLogViewer viewer)
{
    LogViewer() = std::move(viewer);
}

// The options are loaded into a copy, so the caller's store keeps its values. fYesNo starts out
// here and is not reset when a data file is opened or closed: a "to all" answer holds for later
// files read by the same object.
TOSCESheet::TOSCESheet(const TScanErrorOptions& store)
{
    TScanErrorOptions options = store;
    options.GetScanErrorOptions();
    fScanOptions = options.ScanOptions;
    fScanLogFile = options.ScanLogFile;
    fYesNo.fill(ynNone);
}

TOSCESheet::~TOSCESheet() = default;

void TOSCESheet::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

void TOSCESheet::SetSheetDef(const TSheetDef* sheetDef)
{
    fSheetDef = sheetDef;
}

// The stations must be in ascending order of number, because Identify takes the first and last
// entries as the allowed range. The pointers are kept, so the stations have to outlive the
// scanning.
void TOSCESheet::SetStationList(const std::vector<TOSCEStation*>& stations)
{
    fStationList = stations;
}

// Besides finding candidates, this table supplies the database connection through which candresps
// is read and written.
void TOSCESheet::SetCandTable(TtwDataset* table)
{
    fCandTable = table;
}

// May be null. An examiner number that has to be checked is then reported as not found on file.
void TOSCESheet::SetExaminerTable(TtwDataset* table)
{
    fExaminerTable = table;
}

// Hands out the live options, so a change applies from the next check that reads them, even while
// a data file is open.
TScanOptions& TOSCESheet::ScanOptions()
{
    return fScanOptions;
}

QString TOSCESheet::ScanLogFile() const
{
    return fScanLogFile;
}

// The reference points into the current log and is good only until the data file is closed or
// opened again. With no log open, a shared empty list is returned.
const QStringList& TOSCESheet::ScanLog() const
{
    static const QStringList none;
    return fScanLog ? *fScanLog : none;
}

TYesNoToAll TOSCESheet::Answer(TAnswerSlot slot) const
{
    return fYesNo[std::size_t(slot)];
}

void TOSCESheet::OpenDataFile(const QString& fileName, TDataFileMode openMode)
{
    TSheet::OpenDataFile(fileName, openMode);
    // Either table may be unset, and one that is already open keeps its position and filter.
    for (TtwDataset* table : {fCandTable, fExaminerTable}) {
        if (table != nullptr && !table->Active()) {
            table->Open();
        }
    }
    fScanLog = std::make_unique<QStringList>();
}

void TOSCESheet::CloseDataFile()
{
    // The log is saved only with soLogErrors on and at least one line collected. Truncate makes it
    // replace the log of the previous run.
    if (fScanLog && fScanOptions.Contains(soLogErrors) && !fScanLog->isEmpty()) {
        // A new user's folder may not exist yet. The log names candidates: only its owner may read it.
        MakeFolders(QFileInfo(fScanLogFile).absolutePath(), PrivateFolderMode);
        QFile file(fScanLogFile);
        // The permissions are narrowed after the file is created but before the first line goes
        // in, so the names are not written while others could read the file. If narrowing fails,
        // nothing is written and the operator is told.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) && MakeOwnerOnly(fScanLogFile)) {
            file.write(fScanLog->join(QLatin1Char('\n')).toUtf8());
            file.write("\n");
            file.close();
            if (PromptConfirm(QStringLiteral("View Scan Log?")) && LogViewer()) {
                LogViewer()(fScanLogFile, QStringLiteral("Scan Log"));
            }
        } else {
            PromptError(QStringLiteral("Cannot write the scan log ") + fScanLogFile);
        }
    }
    // Dropped whether or not it was saved. Sheets accepted while no data file is open are simply
    // not logged.
    fScanLog.reset();
    TSheet::CloseDataFile();
}

// Goes through fOSCE without testing it. AcceptDocument checks the pointer before any step that
// needs the session.
TGlobals& TOSCESheet::Session() const
{
    return fOSCE->Session();
}

const TExamSettings& TOSCESheet::Terms() const
{
    return Session().ExamSettings();
}

QString TOSCESheet::PersonLabel(int person) const
{
    return person == ptRolePlayer ? Terms().RolePlayerLabel : Terms().ExaminerLabel;
}

// Both flags are needed: the setting counts only once the operator has been asked. Until then
// stored rows of any examiner count as the same sheet, which lets CheckOtherExaminer notice a
// different one.
bool TOSCESheet::MultipleSets(int person) const
{
    const TExamSettings& terms = Terms();
    return person == ptRolePlayer ? terms.MultipleRolePlayers && terms.MultipleRolePlayerAsked
                                  : terms.MultipleExaminers && terms.MultipleExaminerAsked;
}

// Only a "to all" answer is reused. After a plain Yes for one sheet the next sheet with the same
// problem asks again, while Yes to all settles that slot without a box. The slots are separate, so
// accepting a wrong centre does not accept a wrong day.
TYesNoToAll TOSCESheet::CheckExecute(TAnswerSlot slot, const QString& question)
{
    TYesNoToAll& answer = fYesNo[std::size_t(slot)];
    if (answer != ynYesToAll && answer != ynNoToAll) {
        answer = ModelPrompt().AskYesNoToAll(question, false);
    }
    return answer;
}

bool TOSCESheet::AcceptData()
{
    return AcceptDocument(fDataBuff, fDensityBuff);
}

bool TOSCESheet::AcceptDocument(const QByteArray& data, const QByteArray& densities)
{
    if (fOSCE == nullptr || fSheetDef == nullptr || fCandTable == nullptr) {
        throw EScannerError(QStringLiteral("The sheet has no examination to accept it into."));
    }
    // Closed by a write that failed and could not read the candidates again.
    if (!fCandTable->Active()) {
        fCandTable->Open();
    }
    TSheetState s;
    s.Cand = std::make_unique<TCandidate>(fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr);
    // fExtras is a member, so values of the previous sheet would otherwise stay in front and shift
    // the new ones against their fields.
    fExtras.clear();
    // Never below 1, and 1 when no decoder is set.
    const int pageStart = std::max<int>(1, fDecode ? fDecode->PLines[0].PageStart : 1);
    fOSCEBuffer.Cut(data, densities, pageStart, *fSheetDef);

    // The identification row, unless the form has none.
    if (fSheetDef->fSheetIDLength > 0) {
        const TSheetIdFields id =
            TSheetIdRow::Decode(QString::fromLatin1(fOSCEBuffer.SheetID.Marks), fSheetDef->fSheetIDLength);
        s.N = id.Page;
        s.T = id.Person;
        s.S = id.Station;
        s.C = id.CandRef;
    }
    // Without the marks' page, the page of the family the decoder recognised.
    if (s.N == 0) {
        // Forms without an identification row get their page here, and so do rows that decode to
        // page 0.
        s.N = GetPage();
    }
    // The chain stops at the first failure. CheckExaminer needs the candidate and station from
    // Identify, and BuildList needs the examiner reference from CheckExaminer to match stored
    // rows.
    if (Identify(s) && CheckExaminer(s) && ReadExtras(s) && CheckLaterPage(s)) {
        BuildList(s);
    }
    const TExamSettings& terms = Terms();
    // Built even for a rejected sheet, because Report needs it. An empty candidate number makes
    // the text name the reference instead.
    s.CandPart = s.Cand->fCandNo.isEmpty()
                     ? terms.CandLabel + QStringLiteral(" Ref. ") + QString::number(s.C) + QStringLiteral(", ")
                     : terms.CandLabel + QStringLiteral(" No. ") + s.Cand->fCandNo + QStringLiteral(", ");
    s.D = QStringLiteral("Sheet for \r\n") + s.CandPart + QStringLiteral("\r\n") + terms.StationLabel
          + QStringLiteral(" No. ") + QString::number(s.S) + QStringLiteral(",\r\nSheet No. ") + QString::number(s.N);
    // CheckOtherExaminer has to come first: it can clear AlreadyRead, and the overwrite question
    // would then be wrong.
    if (s.Valid && CheckOtherExaminer(s) && CheckAlreadyRead(s)) {
        Evaluate(s);
        if (ApplyScanOptions(s)) {
            try {
                Write(s);
            } catch (const std::exception& error) {
                const QString reason = dynamic_cast<const ETwError*>(&error) != nullptr
                                           ? static_cast<const ETwError&>(error).Message()
                                           : QString::fromLocal8Bit(error.what());
                s.Invalid(QStringLiteral("An Error occurred during data transfer: ") + reason + QStringLiteral(". "));
                // With soErrorDialog on, Report shows this reason from P. Prompting here only when
                // it is off tells the operator of a failed write once in either case.
                if (!fScanOptions.Contains(soErrorDialog)) {
                    PromptError(QStringLiteral("An Error occurred during data transfer\r\n") + reason);
                }
            }
        }
    }
    Report(s, s.Valid);
    return s.Valid;
}

// Settles examiner number, station, page and candidate in that order. Each part after the examiner
// number runs only while the sheet is valid or its own value is missing, so a wrong station is
// reported without asking for a candidate.
bool TOSCESheet::Identify(TSheetState& s)
{
    const TExamSettings& terms = Terms();
    const int examinerLength = fSheetDef->fExaminerNoLength;
    if (examinerLength > 0) {
        s.E = QString::fromLatin1(fOSCEBuffer.ExaminerNo.Marks.left(examinerLength)).trimmed();
        TGlobals& session = Session();
        // Numbers are marked although the settings ignore them, so the operator is offered to
        // switch reading on. A plain No asks again on the next such sheet, No to all does not.
        if (!s.E.isEmpty() && !session.ExamSettings().ReadExaminerNo && fYesNo[asRecordExaminer] != ynNoToAll) {
            fYesNo[asRecordExaminer] = ModelPrompt().AskYesNoToAll(
                terms.ExaminerLabel
                    + QStringLiteral(" number marked on this sheet.\r\n"
                                     "Do you want to record this number and all subsequent numbers?"),
                false);
            if (IsYes(fYesNo[asRecordExaminer])) {
                session.ExamSettings().ReadExaminerNo = true;
                session.SetGlobals(true);
            }
        }
        if (terms.ReadExaminerNo) {
            // Trimming drops unmarked outer columns, so the length shows a gap: with four columns,
            // " 12 " becomes "12" and is asked for. A '>' stands for more than one mark in a
            // column. Cancelling the box rejects the sheet.
            if (s.E.size() < examinerLength || s.E.contains(QLatin1Char('>'))) {
                const std::optional<QString> entered = ModelPrompt().InputText(
                    QStringLiteral("Error in ") + terms.ExaminerLabel + QStringLiteral(" number."),
                    QStringLiteral("Enter ") + terms.ExaminerLabel + QStringLiteral(" number"),
                    s.E);
                if (!entered) {
                    s.Invalid();
                } else {
                    s.E = entered->trimmed();
                }
            }
        } else {
            s.E.clear();
        }
    }
    if (s.S == 0) {
        if (fSheetDef->fStationNoLength < 1) {
            s.Invalid(QStringLiteral("No ") + terms.StationLabel + QStringLiteral(" number found. "));
        } else {
            const QString text = QString::fromLatin1(fOSCEBuffer.StationNo.Marks.left(3));
            bool ok = false;
            s.S = text.trimmed().toInt(&ok);
            if (!ok) {
                s.Invalid(QStringLiteral("Station Number '") + text + QStringLiteral("' invalid"));
            }
        }
    }
    if (s.Valid && s.N == 0) {
        s.Invalid(QStringLiteral("No sheet number found. "));
    }
    if (s.Valid) {
        if (fStationList.empty()) {
            throw EConvertError(QStringLiteral("List index out of bounds (0)"));
        }
        // The range comes from the ends of the list. With stations 1, 2 and 5, number 7 is out of
        // range, while 3 passes here and fails in the search below.
        const int first = fStationList.front()->Header().fNumber;
        const int last = fStationList.back()->Header().fNumber;
        if (s.S < first || s.S > last) {
            s.Invalid(terms.StationLabel + QStringLiteral(" number ") + QString::number(s.S)
                      + QStringLiteral(" out of range. "));
        } else {
            const auto found = std::find_if(fStationList.begin(), fStationList.end(), [&s](TOSCEStation* station) {
                return station->Header().fNumber == s.S;
            });
            if (found == fStationList.end()) {
                // In range, but not among the stations scanned: nothing could be stored for it.
                s.Invalid(terms.StationLabel + QStringLiteral(" number ") + QString::number(s.S)
                          + QStringLiteral(" not found on file. "));
            } else {
                s.Station = *found;
            }
        }
    }
    // Without a reference the candidate is looked up by number, marked or typed. With one, the
    // reference alone decides and the number on the sheet is not read.
    if (s.Valid && s.C == 0) {
        QString number;
        if (fSheetDef->fCandNoLength < 1) {
            const std::optional<QString> entered = ModelPrompt().InputText(
                QStringLiteral("No ") + terms.CandLabel + QStringLiteral(" number found on sheet."),
                QStringLiteral("Enter ") + terms.CandLabel + QStringLiteral(" number"),
                QString());
            if (!entered) {
                s.Invalid(QStringLiteral("No ") + terms.CandLabel + QStringLiteral(" number found on sheet. "));
            } else {
                number = *entered;
            }
        } else {
            number = QString::fromLatin1(fOSCEBuffer.CandNo.Marks);
        }
        number = PersonNumberText(number);
        if (s.Valid) {
            bool isInteger = false;
            number.toInt(&isInteger);
            // The database is asked, by the rule the editors and the import keep: a filter may keep a candidate on
            // file out of the table, and adding the number again would make two candidates of one number.
            s.Cand->fExamNo = fOSCE->fExamNo;
            const QList<int> onFile = s.Cand->CandRefsOfNumber(fCandTable, number);
            // FindCandRef also leaves the table on the row it found, which LoadFromFile then
            // reads. The search stops at the first hit, so that row stays current.
            const auto inTable = [&] {
                return std::any_of(
                    onFile.cbegin(), onFile.cend(), [&](int ref) { return s.Cand->FindCandRef(fCandTable, ref); });
            };
            bool found = inTable();
            if (!found && !onFile.isEmpty()) {
                // Added since the table was read (another user, another window): read it again once.
                fCandTable->Refresh();
                found = inTable();
            }
            if (found) {
                s.Cand->LoadFromFile(fCandTable);
                s.C = s.Cand->fCandRef;
            }
            if (onFile.size() > 1) {
                // An older database may hold the number twice: the marks could belong to either.
                s.Invalid(terms.CandLabel + QStringLiteral(" number ") + number
                          + QStringLiteral(" on file more than once. "));
            } else if (found) {
                // The one candidate of the number.
            } else if (!onFile.isEmpty()) {
                s.Invalid(terms.CandLabel + QStringLiteral(" number ") + number
                          + QStringLiteral(" is on file but hidden by a filter. "));
                // The number is already in the reason. Emptying the field makes the sheet's label
                // fall back to the reference, so it does not look like an identified candidate.
                s.Cand->fCandNo.clear();
            } else if (fSheetDef->fCandNoLength > 0 && fOSCE->fScanCandidates && isInteger) {
                // Written with the sheet's rows, so that a sheet rejected later leaves no candidate behind.
                s.Cand->Clear();
                s.Cand->fExamNo = fOSCE->fExamNo;
                s.Cand->fCandNo = number;
                s.Cand->fCandName = number;
                s.NewCand = true;
            } else {
                s.Invalid(terms.CandLabel + QStringLiteral(" number ") + number
                          + QStringLiteral(" not found on file. "));
                s.Cand->fCandNo.clear();
            }
        }
    } else if (s.Valid) {
        if (s.Cand->FindCandRef(fCandTable, s.C)) {
            s.Cand->LoadFromFile(fCandTable);
        } else {
            s.Invalid(terms.CandLabel + QStringLiteral(" reference number ") + QString::number(s.C)
                      + QStringLiteral(" not found on file. "));
            s.Cand->fCandNo.clear();
        }
    }
    s.R = 0;
    return s.Valid;
}

// Returns true without looking anything up when examiner numbers are not read or none is given,
// which leaves R at 0. Otherwise the number must belong to exactly one record, whose allocation is
// then compared with the candidate and station.
bool TOSCESheet::CheckExaminer(TSheetState& s)
{
    const TExamSettings& terms = Terms();
    if (!terms.ReadExaminerNo || fSheetDef->fExaminerNoLength <= 0 || s.E.isEmpty()) {
        return true;
    }
    const QString person = PersonLabel(s.T);
    TCandidate examiner(fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr);
    examiner.fExamNo = fOSCE->fExamNo;
    const QList<int> onFile = fExaminerTable != nullptr ? examiner.CandRefsOfNumber(fExaminerTable, s.E) : QList<int>();
    // An older database may hold the number twice: the sheet could belong to either.
    if (onFile.size() > 1) {
        s.Invalid(QStringLiteral(" ") + person + QStringLiteral(" number ") + s.E
                  + QStringLiteral(" on file more than once. "));
        return false;
    }
    if (onFile.isEmpty() || !examiner.FindCandRef(fExaminerTable, onFile.front())) {
        s.Invalid(QStringLiteral(" ") + person + QStringLiteral(" number ") + s.E
                  + QStringLiteral(" not found on file. "));
        return false;
    }
    examiner.LoadFromFile(fExaminerTable);
    s.R = examiner.fCandRef;
    const TCandidate& cand = *s.Cand;

    struct TCheck
    {
        bool Applies;
        QString What;
        TAnswerSlot Slot;
    };

    // Ordered from the widest allocation to the narrowest. A start station of 0 or less means the
    // examiner is not tied to one.
    const TCheck checks[] = {
        {Differs(cand.fCentre, examiner.fCentre), QStringLiteral("centre"), asCentre},
        {Differs(cand.fDate, examiner.fDate), QStringLiteral("day"), asDay},
        {Differs(cand.fSession, examiner.fSession), terms.SessionLabel, asSession},
        {Differs(cand.fCircuit, examiner.fCircuit), terms.CircuitLabel, asCircuit},
        {examiner.fStartStn > 0 && examiner.fStartStn != s.S, terms.StationLabel, asStation},
    };
    for (const TCheck& check : checks) {
        if (!check.Applies) {
            continue;
        }
        const QString head = person + QStringLiteral(" number ") + s.E;
        s.W +=
            QStringLiteral(" ") + head + QStringLiteral(" not allocated to this ") + check.What + QStringLiteral(". ");
        const QString question = head + QStringLiteral(" is not allocated to this ") + check.What
                                 + QStringLiteral(".\n\rAccept sheet anyway?");
        if (IsNo(CheckExecute(check.Slot, question))) {
            s.Invalid();
        }
        // Only the first mismatch is asked about. An examiner from another centre on another day
        // gives one question, about the centre, and the day is not mentioned.
        break;
    }
    return s.Valid;
}

// Values are appended in field order, one for each field, because Write pairs them with the extra
// fields by index alone.
bool TOSCESheet::ReadExtras(TSheetState& s)
{
    const TExtraFields& fields = fSheetDef->ExtraFields();
    for (int i = 0; i < fields.Count() && s.Valid; ++i) {
        const TExtraField& field = *fields.Items(i);
        QString value =
            QString::fromLatin1(fOSCEBuffer.Extras[std::size_t(i)].Marks.left(field.fBufferLength)).trimmed();
        // fvMissing refuses gaps as well as double marks. Outer gaps were trimmed and show as a
        // short value, inner ones as a space, as in "1 3". fvMulti refuses only the '>' of a
        // double mark and lets gaps pass.
        const bool bad = (field.fValidation == fvMissing
                          && (value.size() < field.fMinLength || value.contains(QLatin1Char(' '))
                              || value.contains(QLatin1Char('>'))))
                         || (field.fValidation == fvMulti && value.contains(QLatin1Char('>')));
        if (bad) {
            const std::optional<QString> entered = ModelPrompt().InputText(
                QStringLiteral("Error in ") + field.fDescription, QStringLiteral("Enter ") + field.fDescription, value);
            if (!entered) {
                s.Invalid();
                break;
            }
            value = *entered;
        }
        fExtras.append(value);
    }
    return s.Valid;
}

// From page 2 on, the examiner should already have rows for this candidate and station, so a new
// number may be a misread one. If page 2 is scanned before any other page there are no rows yet,
// and the question is asked as well.
bool TOSCESheet::CheckLaterPage(TSheetState& s)
{
    const TExamSettings& terms = Terms();
    if (s.N <= 1 || !terms.ReadExaminerNo || fSheetDef->fExaminerNoLength <= 0 || s.E.isEmpty() || s.NewCand) {
        return true;
    }
    QSqlDatabase db = fCandTable->Database();
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT DISTINCT examinerno FROM candresps "
                                             "WHERE examno = ? AND candref = ? AND qnnumber = ? AND sheettype = ?"),
                              {fOSCE->fExamNo, s.C, s.S, s.T});
    QStringList numbers;
    while (NextSqlRow(query)) {
        TCandidate examiner;
        // Rows hold references while the sheet holds a number, so each reference is translated
        // through the examiner table. References it does not find are left out.
        if (fExaminerTable != nullptr && examiner.FindCandRef(fExaminerTable, query.value(0).toInt())) {
            examiner.LoadFromFile(fExaminerTable);
            numbers.append(examiner.fCandNo);
        }
    }
    if (!numbers.contains(s.E)) {
        const QString person = PersonLabel(s.T);
        s.W += person + QStringLiteral(" number invalid.");
        const QString question = person + QStringLiteral(" number ") + s.E
                                 + QStringLiteral(" has not been used to mark this ") + terms.StationLabel
                                 + QStringLiteral(" previously.\r\nIs this number correct?");
        if (IsNo(CheckExecute(asExaminerUnused, question))) {
            s.Invalid();
        }
    }
    return s.Valid;
}

// Lists what the station expects on this page and attaches what is stored for it. It returns
// nothing: failures, including exceptions from the database, end up in s.Valid.
void TOSCESheet::BuildList(TSheetState& s)
{
    try {
        if (!s.NewCand) {
            QSqlDatabase db = fCandTable->Database();
            QSqlQuery query =
                ExecSql(db,
                        QStringLiteral("SELECT examinerno, itemnumber, responseno, scanned, responses, score, text "
                                       "FROM candresps WHERE examno = ? AND candref = ? AND qnnumber = ? "
                                       "AND sheettype = ? ORDER BY id"),
                        {fOSCE->fExamNo, s.C, s.S, s.T});
            while (NextSqlRow(query)) {
                s.Stored.push_back({query.value(0).toInt(),
                                    query.value(1).toInt(),
                                    query.value(2).toInt(),
                                    query.value(3).toInt() != 0,
                                    query.value(4).toString(),
                                    query.value(5).toFloat(),
                                    query.value(6).toString()});
            }
        }
        // The person type indexes the station's arrays below, so it has to be in range before they
        // are touched.
        if (s.T < ptCandidate || s.T >= ptTotal) {
            s.Invalid(QStringLiteral("No responses on sheet. "));
            return;
        }
        const auto person = std::size_t(s.T);
        const TOSCEStation& station = *s.Station;
        const auto& items = station.fItems[person];
        const auto& specials = station.fSpecials[person];
        int lastPage = 0;
        for (int k = 0; k < items.Count(); ++k) {
            for (int r = 0; r < items[k].Responses().Count(); ++r) {
                lastPage = std::max(lastPage, items[k].Responses()[r].fPage);
            }
        }
        for (int r = 0; r < specials.Count(); ++r) {
            lastPage = std::max(lastPage, specials[r].fPage);
        }
        // If the station's last response for this person is on page 2, a sheet numbered 3 can hold
        // nothing for it and is rejected.
        if (s.N > lastPage) {
            s.Invalid(QStringLiteral("No responses on sheet. "));
            return;
        }
        bool specialsFirst = false;
        if (!specials.IsEmpty()) {
            int lastItemFirst = 0;
            for (int k = items.Count() - 1; k >= 0; --k) {
                if (!items[k].Responses().IsEmpty()) {
                    lastItemFirst = items[k].Responses()[0].fFirstResp;
                    break;
                }
            }
            // Follows the layout of the form. If the last item with responses starts at row 12 and
            // the first special at row 3, the specials are above it and are listed first. If the
            // special starts at row 20, they come last.
            specialsFirst = lastItemFirst >= specials[0].fFirstResp;
        }
        const TExamSettings& terms = Terms();
        const auto addSpecials = [&] {
            bool added = false;
            for (int r = 0; r < specials.Count(); ++r) {
                const TCustomOSCEResponse& special = specials[r];
                // Specials without scores have nothing to mark and are left out.
                if (special.fPage != s.N || special.fScoreList.isEmpty()) {
                    continue;
                }
                if (!added) {
                    // Specials share one question with number 0, added when the first of them
                    // turns up, so a page without specials gets no empty entry. Items count from
                    // 1, which keeps 0 free for this.
                    s.List.Add().QuestionNo = 0;
                    added = true;
                }
                QString desc = GetTextLine(special.fText, 50, {tloTabsToSpaces});
                if (desc.isEmpty()) {
                    // The name when the special has no text of its own. With fewer than two grade
                    // areas plain "Grade" is clear enough, otherwise the response string tells
                    // them apart.
                    desc = special.fKind != rtGrade ? QStringLiteral("Special ") + station.GetResponseString(r + 1)
                           : fSheetDef->AreaCount()[akGrade] < 2
                               ? QStringLiteral("Grade")
                               : QStringLiteral("Grade ") + station.GetResponseString(r + 1);
                }
                // Numbered by position in the station, not on the page, so the same special has
                // the same responseno whichever page it is printed on.
                AddResponse(s, s.List[s.List.Count() - 1], {&special, 0, r + 1, desc});
            }
        };
        if (specialsFirst) {
            addSpecials();
        }
        for (int k = 0; k < items.Count(); ++k) {
            const TCustomOSCEItem& item = items[k];
            TCandQuestionItem* question = nullptr;
            for (int r = 0; r < item.Responses().Count(); ++r) {
                // The question is added before the page test, so an item printed on another page
                // is still listed, with no responses. The pointer is used only until the next Add
                // to the list.
                if (r == 0) {
                    question = &s.List.Add();
                    question->QuestionNo = k + 1;
                    question->QuestionDesc = GetTextLine(item.fText, 50, {tloTabsToSpaces});
                    if (question->QuestionDesc.isEmpty()) {
                        question->QuestionDesc = terms.QuestionLabel + QLatin1Char(' ') + station.GetItemString(k + 1);
                    }
                }
                const TCustomOSCEResponse& response = item.Responses()[r];
                if (response.fPage != s.N) {
                    continue;
                }
                QString desc = GetTextLine(response.fText, 50, {tloTabsToSpaces});
                if (desc.isEmpty()) {
                    desc = terms.ItemLabel + QLatin1Char(' ') + station.GetResponseString(r + 1);
                }
                AddResponse(s, *question, {&response, k + 1, r + 1, desc});
            }
        }
        if (!specialsFirst) {
            addSpecials();
        }
    } catch (const std::exception&) {
        s.Invalid(QStringLiteral("Error reading response file. "));
    }
}

// Copies the definition into the list and then looks for a stored row of the same item and
// response.
void TOSCESheet::AddResponse(TSheetState& s, TCandQuestionItem& question, const TListResponse& source)
{
    TCandRespItem& item = question.CandRespList.Add();
    item.Assign(*source.Response);
    item.ResponseNo = source.ResponseNo;
    item.ResponseDesc = source.Desc;
    item.Grade = source.Response->fKind == rtGrade;
    // With separate sets only rows of this examiner match, so a second examiner's sheet is not
    // taken as read already. Otherwise -1 lets rows of any examiner match.
    const int examiner = MultipleSets(s.T) ? s.R : -1;
    const auto stored = std::find_if(s.Stored.begin(), s.Stored.end(), [&](const TStoredRow& row) {
        return (examiner < 0 || row.ExaminerNo == examiner) && row.ItemNo == source.ItemNo
               && row.ResponseNo == source.ResponseNo;
    });
    if (stored != s.Stored.end()) {
        item.Scanned = stored->Scanned;
        item.Responses = stored->Responses;
        item.Score = stored->Score;
        item.Text = stored->Text;
        s.F = stored->ExaminerNo;
        s.AlreadyRead = s.AlreadyRead || item.Scanned;
    }
}

// Asks once whether a second examiner's scores should be kept beside the first. It never rejects:
// after a No the sheet goes on to the overwrite question in CheckAlreadyRead.
bool TOSCESheet::CheckOtherExaminer(TSheetState& s)
{
    const bool rolePlayer = s.T == ptRolePlayer;
    if (!s.AlreadyRead || fSheetDef->fExaminerNoLength <= 0 || s.E.isEmpty()
        || (rolePlayer ? Terms().MultipleRolePlayerAsked : Terms().MultipleExaminerAsked)) {
        return true;
    }
    TCandidate examiner;
    if (fExaminerTable == nullptr || s.F < 0 || !examiner.FindCandRef(fExaminerTable, s.F)) {
        return true;
    }
    examiner.LoadFromFile(fExaminerTable);
    if (examiner.fCandNo == s.E) {
        return true;
    }
    const QString person = PersonLabel(s.T);
    s.D += QStringLiteral("\r\nalready scanned, but for a different ") + person
           + QStringLiteral(".\r\nDo you want to save scores from different ") + Pluralise(person)
           + QStringLiteral("?");
    const TYesNoToAll answer = CheckExecute(asOtherExaminer, s.D);
    TGlobals& session = Session();
    bool& multiple = rolePlayer ? session.ExamSettings().MultipleRolePlayers : session.ExamSettings().MultipleExaminers;
    if (IsYes(answer)) {
        // If sets were already allowed, the chosen action is kept. maAdd is only the start value
        // when they are switched on here.
        if (!multiple) {
            multiple = true;
            (rolePlayer ? session.ExamSettings().RolePlayerAction : session.ExamSettings().ExaminerAction) = maAdd;
        }
        // The stored rows belong to someone else, so this sheet counts as new. Examiner 15 then
        // gets rows of their own while those of examiner 12 stay.
        s.AlreadyRead = false;
    } else if (IsNo(answer)) {
        multiple = false;
    }
    (rolePlayer ? session.ExamSettings().MultipleRolePlayerAsked : session.ExamSettings().MultipleExaminerAsked) = true;
    session.SetGlobals(true);
    return true;
}

bool TOSCESheet::CheckAlreadyRead(TSheetState& s)
{
    if (!s.AlreadyRead) {
        return true;
    }
    s.W += QStringLiteral("Sheet already read. ");
    if (MultipleSets(s.T) && !s.E.isEmpty()) {
        s.D += QStringLiteral(",\r\n") + PersonLabel(s.T) + QStringLiteral(" No. ") + s.E;
    }
    s.D += QStringLiteral("\r\nalready scanned. \r\n\r\nOverwrite with this one?");
    if (fScanOptions.Contains(soAutoOverwrite)) {
        // Filling the slot makes CheckExecute return without a box.
        fYesNo[asOverwrite] = ynYesToAll;
    }
    // Only a Yes replaces the stored sheet: a box closed without an answer keeps it, as No does.
    if (!IsYes(CheckExecute(asOverwrite, s.D))) {
        s.Invalid();
        return false;
    }
    // Write finds rows by examiner, among other keys. In a single set the old row may carry
    // another examiner and would not be found, leaving two rows for one response, so the old ones
    // are deleted. With separate sets the match was this examiner's own row, which is edited in
    // place.
    s.DeleteFirst = !MultipleSets(s.T);
    return true;
}

void TOSCESheet::Evaluate(TSheetState& s)
{
    // At least 1, because it divides the box number below.
    const int columns = std::max(1, fSheetDef->fNoOfColumns);
    const int minDiff = fScanner ? fScanner->MinDiff() : 0;
    for (int q = 0; q < s.List.Count(); ++q) {
        TCandQuestionItem& question = s.List[q];
        for (int r = 0; r < question.CandRespList.Count(); ++r) {
            TCandRespItem& item = question.CandRespList[r];
            // Grades are listed under question 0 but printed in the grid like items. Other
            // specials have cells of their own, read by response number.
            const bool inGrid = question.QuestionNo != 0 || item.Grade;
            const QChar status = EvaluateMarks(
                item,
                [&](int box) {
                    TBoxMark mark;
                    // Boxes run on over grid rows. With 5 columns and FirstResp 7, box 6 is in row
                    // 7 + 6 / 5 = 8, column 6 % 5 + 1 = 2.
                    mark.Mark =
                        inGrid ? fOSCEBuffer.GridCell(item.FirstResp + box / columns, box % columns + 1, &mark.Density)
                               : fOSCEBuffer.Special(item.ResponseNo, &mark.Density);
                    return mark;
                },
                minDiff);
            // A response without boxes cannot be missing or marked twice. For the others '>'
            // reports too many marks and '<' too few.
            if (item.BoxCount() > 0) {
                if (status == QLatin1Char('>')) {
                    s.Multiple = true;
                } else if (status == QLatin1Char('<')) {
                    (question.QuestionNo != 0 ? s.Missing : s.MissingSpecial) = true;
                }
            }
        }
    }
    // Noted once for each sheet, however many responses are affected, and kept in P even if the
    // sheet is accepted.
    if (s.Multiple) {
        s.P += QStringLiteral("Multiple marks on sheet. ");
    }
    if (s.Missing) {
        s.P += QStringLiteral("Missing marks on sheet. ");
    }
    if (s.MissingSpecial) {
        s.P += QStringLiteral("Missing special area marks on sheet. ");
    }
}

bool TOSCESheet::ApplyScanOptions(TSheetState& s)
{
    const TScanOptions& o = fScanOptions;
    // Stopping goes before rejecting. With both soStopOnMulti and soRejectMulti set, a double mark
    // goes to the operator, whose decision is final.
    const bool stop = o.Contains(soStopAlways) || (o.Contains(soStopOnMissingResponse) && s.Missing)
                      || (o.Contains(soStopOnMissingSpecial) && s.MissingSpecial)
                      || (o.Contains(soStopOnMulti) && s.Multiple);
    if (stop) {
        if (fScanner) {
            fScanner->Eject(Bad);
        }
        // The review works on the sheet's own list and candidate, so changes made to the list are
        // what Write stores. The pointers are good only during the call.
        TSheetReview review;
        review.List = &s.List;
        review.Cand = s.Cand.get();
        review.OSCE = fOSCE;
        review.StationNo = s.S;
        review.SheetNo = s.N;
        review.Person = static_cast<TPersonType>(s.T);
        review.ExaminerTable = fExaminerTable;
        if (!ReviewHandler() || !ReviewHandler()(review)) {
            s.Invalid(QStringLiteral("Sheet rejected by operator. "));
        }
    } else if ((s.Multiple && o.Contains(soRejectMulti)) || (s.Missing && o.Contains(soRejectMissingResponse))
               || (s.MissingSpecial && o.Contains(soRejectMissingSpecial))) {
        // No reason is added, since Evaluate has already put the mark problem into P.
        s.Invalid();
    }
    return s.Valid;
}

void TOSCESheet::Write(TSheetState& s)
{
    QSqlDatabase db = fCandTable->Database();
    try {
        // Candidate, deletions and new rows succeed or fail together. A failure after the
        // deletions would otherwise lose the scores stored before.
        TSqlTransaction transaction(db);
        if (s.NewCand) {
            LockNumberDraw(db, QStringLiteral("cands"), QString::number(fOSCE->fExamNo));
            fCandTable->Append();
            // The reference is cleared before saving and read back after it. All rows below need
            // it, so the candidate has to be saved first.
            s.Cand->fCandRef = 0;
            s.Cand->SaveToFile(fCandTable);
            s.C = s.Cand->fCandRef;
        }
        // Deletes only the responses in the list, that is, those of this page. Rows of the
        // station's other pages stay.
        for (int q = 0; q < s.List.Count() && s.DeleteFirst; ++q) {
            for (int r = 0; r < s.List[q].CandRespList.Count(); ++r) {
                ExecSql(db,
                        QStringLiteral("DELETE FROM candresps WHERE examno = ? AND candref = ? AND qnnumber = ? "
                                       "AND sheettype = ? AND itemnumber = ? AND responseno = ?"),
                        {fOSCE->fExamNo, s.C, s.S, s.T, s.List[q].QuestionNo, s.List[q].CandRespList[r].ResponseNo});
            }
        }
        TtwQuery rows;
        rows.SetDatabaseName(fCandTable->DatabaseName());
        rows.SQL() = {QStringLiteral("SELECT * FROM candresps"),
                      QStringLiteral("WHERE examno = ? AND candref = ? AND qnnumber = ? AND sheettype = ?")};
        rows.Params() = {fOSCE->fExamNo, s.C, s.S, s.T};
        rows.SetUpdateTable(QStringLiteral("candresps"));
        // Opened after the deletions, so Locate cannot find a row that has just been removed.
        rows.Open();
        TCandResp resp(&fSheetDef->ExtraFields());
        // Set once, because the same extra values go into every row of the sheet. If the counts
        // differ, the shorter one limits the loop.
        for (int i = 0; i < resp.fExtraFields.Count() && i < fExtras.size(); ++i) {
            resp.fExtraFields.Items(i)->fValue = fExtras.at(i);
        }
        for (int q = 0; q < s.List.Count(); ++q) {
            const TCandQuestionItem& question = s.List[q];
            for (int r = 0; r < question.CandRespList.Count(); ++r) {
                const TCandRespItem& item = question.CandRespList[r];
                // The examiner is part of the key, so rows of other examiners are left alone. A
                // row that is found is edited, which keeps a rescan from adding duplicates.
                if (rows.Locate(QStringLiteral("examinerno;itemnumber;responseno"),
                                QVariantList {s.R, question.QuestionNo, item.ResponseNo})) {
                    rows.Edit();
                } else {
                    rows.Append();
                }
                resp.fExamNo = fOSCE->fExamNo;
                resp.fCandRef = s.C;
                resp.fStationNo = s.S;
                resp.fPersonType = static_cast<TPersonType>(s.T);
                resp.fExaminerNo = s.R;
                resp.fQuestionNo = question.QuestionNo;
                resp.fResponseNo = item.ResponseNo;
                resp.fScanned = item.Scanned;
                resp.fResponses = item.Responses;
                resp.fGrade = item.Grade;
                resp.fScore = item.Score;
                resp.fText = item.Text;
                resp.SaveToFile(&rows);
            }
        }
        transaction.Commit();
    } catch (...) {
        // The transaction has already gone out of scope here, so the table is read again without
        // the candidate. Without a new candidate the table was not changed and needs no refresh.
        if (s.NewCand) {
            // The candidate appended in memory went with the transaction. Where the table cannot be read again
            // either, it is closed rather than kept with a candidate that is not on file (the next sheet opens it
            // again); the error that stopped the write is the one told.
            try {
                fCandTable->Refresh();
            } catch (const std::exception&) {
                fCandTable->Close();
            }
        }
        // AcceptDocument turns this into a rejection with the reason, so scanning can go on with
        // the next sheet.
        throw;
    }
}

// Runs for accepted and rejected sheets alike, after the outcome is settled. An accepted sheet's
// log line leaves out P, so mark problems that were let through appear only in the audit.
void TOSCESheet::Report(TSheetState& s, bool valid)
{
    const TExamSettings& terms = Terms();
    const QString line = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat) + QStringLiteral(" - ")
                         + s.CandPart + terms.StationLabel + QStringLiteral(" No. ") + QString::number(s.S)
                         + QStringLiteral(", Sheet No. ") + QString::number(s.N);
    if (fScanLog) {
        fScanLog->append(valid ? line + QStringLiteral(" - Sheet Accepted.")
                               : line + QStringLiteral(" - ") + s.P + QStringLiteral(" - Sheet Rejected."));
    }
    if (TGlobals& session = Session(); session.Options().AuditEnabled) {
        // "Skipped" is for a sheet that was not stored while its earlier scan still counts, such
        // as after a No to overwriting. A sheet that did overwrite is "Accepted", because validity
        // is tested first.
        const QString outcome = valid           ? QStringLiteral("Accepted")
                                : s.AlreadyRead ? QStringLiteral("Skipped")
                                                : QStringLiteral("Rejected");
        const int examNo = fOSCE->fExamNo;
        if (!s.P.isEmpty()) {
            session.Audit(QStringLiteral("Scanning Error: %1 - %2 in %3 %4 (%5)")
                              .arg(line, s.P, terms.ExamLabel)
                              .arg(examNo)
                              .arg(outcome),
                          examNo);
        }
        if (!s.W.isEmpty()) {
            session.Audit(QStringLiteral("Scanning: %1 - %2 in %3 %4 (%5)")
                              .arg(line, s.W, terms.ExamLabel)
                              .arg(examNo)
                              .arg(outcome),
                          examNo);
        }
    }
    // A sheet refused in a prompt usually has no text in P, so the operator is not shown a second
    // box for their own answer.
    if (!valid && fScanOptions.Contains(soErrorDialog) && !s.P.isEmpty()) {
        PromptError(s.P);
    }
}
