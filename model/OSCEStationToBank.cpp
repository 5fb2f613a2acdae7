// Saving a station into a bank as an OSCE-style question: the qn header with its change history, the category
// link of a new question, the question rows per person type, the items and the special responses.
#include <QLocale>
#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/Clock.h"
#include "foundation/DatabaseErrors.h"
#include "data/SqlUtilities.h"
#include "data/twQuery.h"
#include "model/BankTransfer.h"
#include "model/CustomBank.h"
#include "model/CustomBaseQuestion.h"
#include "model/Globals.h"
#include "model/ModelFields.h"
#include "model/ModelNames.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "model/StationBankTransfer.h"

namespace
{
    // Separates the lines of the prompt as well as the entries of the stored change history.
    const QString LineBreak = QStringLiteral("\r\n");

    // SaveStationToBank refuses any other style with a message, before it has read or written
    // anything in the bank.
    bool SavableExamStyle(TOSCEStyle style)
    {
        return style == osEssay || style == osOSCE || style == osCritical || style == osWritten;
    }

    // The date in the session's date format ("dd/mm/yyyy", "mm.dd.yyyy"...), whose "mm" is the month.
    QString FormatSessionDate(const TGlobals& session, const QDate& date)
    {
        QString format = session.DateFormat();
        // A session without a date format takes that of the default locale.
        if (format.isEmpty()) {
            format = TGlobals::DateFormatOf(QLocale());
        }
        // Qt reads "mm" as minutes and "MM" as the month, so "dd/mm/yyyy" has to become
        // "dd/MM/yyyy" first.
        return date.toString(format.replace(QStringLiteral("mm"), QStringLiteral("MM")));
    }

    // The question whether the bank question of the station's number is overwritten: Yes, No or Cancel.
    TPromptButton AskOverwrite(const TGlobals& session, int bankNumber, const QString& title, int storedStyle)
    {
        // The title stands in single quotes in the prompt, so an apostrophe within it is doubled:
        // Patient's history shows as 'Patient''s history'.
        QString quoted = title;
        quoted.replace(u'\'', QStringLiteral("''"));
        QString text = session.ExamSettings().StationLabel + QStringLiteral(" number ") + QString::number(bankNumber)
                       + LineBreak + QLatin1Char('\'') + quoted + QLatin1Char('\'') + LineBreak
                       + QStringLiteral("is already in the ") + session.ExamSettings().BankLabel;
        QMap<TPromptButton, QString> captions;
        // What Yes and No mean depends on the stored style: for an OSCE question Yes overwrites,
        // for any other style Yes creates a new question. The caller has to read the answer
        // together with the same style.
        if (storedStyle == qsOSCE) {
            text += LineBreak + LineBreak + QStringLiteral("Do you want to overwrite it?");
            captions[pbYes] = QStringLiteral("  Yes, overwrite  ");
            captions[pbNo] = QStringLiteral("  No, create new  ");
        } else {
            text += QStringLiteral(" as a ") + QuestionStyleText(storedStyle) + QLatin1Char(' ')
                    + session.ExamSettings().StationLabel + QLatin1Char('.') + LineBreak + LineBreak
                    + QStringLiteral("Do you want to save it as a new OSCE ") + session.ExamSettings().StationLabel
                    + QStringLiteral(" to preserve the scoring?");
            captions[pbYes] =
                QStringLiteral("  Yes, create OSCE ") + session.ExamSettings().StationLabel + QStringLiteral("  ");
            captions[pbNo] = QStringLiteral("  No, overwrite  ");
        }
        captions[pbCancel] = QStringLiteral("    Cancel    ");
        return PromptQuestion(text, {pbYes, pbNo, pbCancel}, pbYes, captions);
    }

    // The first line of the question's change history: who, when, and from which style of examination.
    QString ChangeLine(const TGlobals& session, TOSCEStyle examStyle)
    {
        // The clock is read once for both time and date, so that an entry made around midnight
        // cannot pair the time of one day with the date of the other.
        const QDateTime now = TClock::Now();
        QString line = session.User().fUserName + QLatin1Char('\t') + now.toString(QStringLiteral("hh:mm"))
                       + QLatin1Char('\t') + FormatSessionDate(session, now.date()) + QLatin1Char('\t')
                       + QStringLiteral("Imported from Vantrel");
        // The style is named only when the examination is not itself an OSCE.
        if (examStyle != osOSCE) {
            line += QStringLiteral(" as ") + ExamStyleText(examStyle) + QLatin1Char(' ')
                    + session.ExamSettings().StationLabel;
        }
        return line + QLatin1Char('.') + LineBreak;
    }

    // Puts the row of the person type into edit state, or appends it.
    void EditOrAppend(TCustomBaseQuestion& base, TtwDataset& rows, int number, int version, int language)
    {
        // Leaves the row in edit or append state for the caller to fill and post. Either way the
        // base carries the wanted key before the caller saves it into the row.
        if (base.FindQuestion(&rows, number, version, language)) {
            rows.Edit();
        } else {
            rows.Append();
        }
        base.fNumber = number;
        base.fVersion = version;
        base.fLanguage = language;
    }

    // The rows of the bank's osce table: the candidate's with the station's settings, and the examiner's and role
    // player's texts where the client definition gives this station those sheets.
    void SaveQuestionRows(TOSCEStation& station, const QSqlDatabase& connection, const QString& bankName, int number)
    {
        // The query leaves the language out because that part of the key tells the person types
        // apart here: one dataset holds the candidate's, examiner's and role player's rows of the
        // question.
        const auto rows =
            OpenBankQuery(connection,
                          {QStringLiteral("SELECT * FROM osce WHERE bank = ? AND qnnumber = ? AND version = ?")},
                          {bankName, number, station.Header().fVersion},
                          QStringLiteral("osce"));
        TCustomBaseQuestion base;
        // The person type is passed as the language.
        EditOrAppend(base, *rows, number, station.Header().fVersion, ptCandidate);
        base.fBankName = bankName;
        base.fText = station.fText[ptCandidate];
        base.fFeedback = station.fFeedback;
        base.fNegFeedback = station.fNegFeedback;
        base.fItemNumbering = station.fItemNumbering;
        base.fItemSeparator = station.fItemSeparator;
        base.SaveToFile(rows.get());
        // With InheritStations on, the examination's details go along as those to inherit from;
        // otherwise null is passed for both. The call changes the station detail's parents, which
        // SaveStationToBank puts back when it ends.
        const bool inherit = station.OSCE()->Session().Options().InheritStations;
        station.StationDetail().SaveToFile(rows.get(),
                                           inherit ? &station.OSCE()->BorderDetail() : nullptr,
                                           inherit ? &station.OSCE()->ScoreDetail() : nullptr);
        // FindField gives null for a column the table does not have, so category and marker are
        // written only where they exist.
        if (TtwField* category = rows->FindField(QStringLiteral("category"))) {
            category->SetAsInteger(station.fCategory);
        }
        if (TtwField* marker = rows->FindField(QStringLiteral("marker"))) {
            WriteFlag(*marker, station.fTestQn);
        }
        // The candidate's row must be posted before the loop, which moves the same dataset to
        // other rows.
        rows->Post();

        for (const TPersonType person : {ptExaminer, ptRolePlayer}) {
            if (station.OSCE()->IsValidStationStyle(person, station.StationDetail().fStnStyle)) {
                EditOrAppend(base, *rows, number, station.Header().fVersion, person);
                // Only the text is replaced: the base still holds the feedbacks and the item
                // numbering set for the candidate, and the examiner's and role player's rows are
                // saved with them.
                base.fText = station.fText[person];
                base.SaveToFile(rows.get());
                rows->Post();
            }
        }
    }

    // The items with their responses and the special responses, replacing every row the question had: the bank's
    // copy (the bank's name, no examination number) numbered by position.
    void SaveBankLists(TOSCEStation& station, const QSqlDatabase& connection, const QString& bankName, int number)
    {
        // A copied QSqlDatabase refers to the same connection, so the deletes belong to the
        // caller's transaction.
        QSqlDatabase db = connection;
        const QVariantList key {bankName, number, station.Header().fVersion};
        const QString where = QStringLiteral(" WHERE bank = ? AND qnnumber = ? AND version = ?");
        ExecSql(db, QStringLiteral("DELETE FROM osceresp") + where, key);
        ExecSql(db, QStringLiteral("DELETE FROM osceit") + where, key);
        // Opened only after the deletes, so both datasets start empty and hold nothing but the
        // rows appended below.
        const auto items =
            OpenBankQuery(connection, {QStringLiteral("SELECT * FROM osceit") + where}, key, QStringLiteral("osceit"));
        const auto specials = OpenBankQuery(
            connection, {QStringLiteral("SELECT * FROM osceresp") + where}, key, QStringLiteral("osceresp"));
        // Written whole and dropped after: no insert needs its stored row back.
        items->SetReadsBackInserts(false);
        specials->SetReadsBackInserts(false);
        AppendStationLists(station, *items, *specials, 0, bankName, number);
    }
} // namespace

// Returns the number of the question in the bank, or 0 when the bank cannot be reached or loaded,
// the style is refused or the user cancels. The checks and the prompt come before the transaction,
// so no lock is held while the user decides.
int SaveStationToBank(TOSCEStation& station, const QSqlDatabase& connection, const QString& bankName)
{
    if (!BankConnected(connection)) {
        return 0;
    }
    const TGlobals& session = station.OSCE()->Session();
    const TOSCEStyle examStyle = station.OSCE()->fStyle;
    if (!SavableExamStyle(examStyle)) {
        ShowRefusal(QStringLiteral("Can only save OSCE style ") + session.ExamSettings().StationLabel
                    + QStringLiteral("s."));
        return 0;
    }
    // Works on a copy, so the number, bank and status set below do not reach the station's own
    // header.
    TCustomQuestion header;
    header.Assign(&station);
    TCustomBank bank;
    // Only the outcome matters here: a bank that does not load ends the save.
    if (!bank.LoadFromDatabase(connection, bankName)) {
        return 0;
    }
    // A deleted question of this number counts as absent: it raises no prompt and is not
    // overwritten, and the station is saved under a new number.
    const auto qn = OpenBankQuery(connection,
                                  {QStringLiteral("SELECT * FROM qn WHERE bank = ? AND number = ? AND version = ?"),
                                   QStringLiteral("AND status <> ?")},
                                  {bankName, station.fBNBankNumber, station.Header().fVersion, int(qstDeleted)},
                                  QStringLiteral("qn"));
    bool overwrite = false;
    if (!qn->IsEmpty()) {
        // From here the header holds the stored question's values, so the prompt shows the title
        // in the bank, and an overwrite keeps whatever is not assigned below, such as the creator.
        header.LoadFromFile(qn.get());
        const int storedStyle = qn->FieldByName(QStringLiteral("style")).AsInteger();
        const TPromptButton answer = AskOverwrite(session, station.fBNBankNumber, header.Header().fTitle, storedStyle);
        // Any answer but Yes and No counts as Cancel.
        if (answer != pbYes && answer != pbNo) {
            return 0;
        }
        // Yes to an OSCE question and No to one of another style both overwrite; the other two
        // combinations create a new question. For instance, Yes with a style other than qsOSCE
        // compares true with false and leaves overwrite false.
        overwrite = (answer == pbYes) == (storedStyle == qsOSCE);
    }

    // Saving sets the detail's parents to those written against; the station goes on inheriting from its
    // examination.
    const auto restoreParents = qScopeGuard([&station] {
        // The guard runs on every way out, a return as well as an exception, so the parents are
        // also back in place after a failed save.
        station.StationDetail().BorderDetail().fParent = &station.OSCE()->BorderDetail();
        station.StationDetail().ScoreDetail().fParent = &station.OSCE()->ScoreDetail();
    });
    QSqlDatabase db = connection;
    int result = 0;
    WithDatabaseErrors([&] {
        // The header, category link, question rows and lists are written under one transaction,
        // and Commit is its last step: an exception on the way skips it, so no half-written
        // question is committed.
        TSqlTransaction transaction(db);
        TtwDataset& row = *qn;
        if (overwrite) {
            result = station.fBNBankNumber;
            row.Edit();
        } else {
            // The lock must come before the number is drawn, or two sessions saving into the same
            // bank could draw the same one. Numbers run separately in each bank.
            LockNumberDraw(db, QStringLiteral("qn"), bankName);
            result =
                GetNextId(db, QStringLiteral("qn"), QStringLiteral("number"), QStringLiteral("bank = ?"), {bankName});
            row.Append();
            // Creator and creation date are set for a new question only; an overwritten one keeps
            // those loaded from the bank.
            header.Header().fCreator = session.User().fUserName;
            header.Header().fCreatedDate = station.Header().fCreatedDate;
            header.Header().fStatus = qstActive;
            row.FieldByName(QStringLiteral("userst")).SetAsInteger(0);
            row.FieldByName(QStringLiteral("export")).SetAsInteger(0);
            row.FieldByName(QStringLiteral("exam")).SetAsInteger(0);
            WriteFlag(row.FieldByName(QStringLiteral("locked")), false);
        }
        // An overwritten question may stay active or omitted; any other stored status is turned
        // into active.
        if (header.Header().fStatus != qstActive && header.Header().fStatus != qstOmit) {
            header.Header().fStatus = qstActive;
        }
        // A question of another style that is overwritten becomes an OSCE question here.
        row.FieldByName(QStringLiteral("style")).SetAsInteger(qsOSCE);
        header.Header().fNumber = result;
        header.Header().fVersion = station.Header().fVersion;
        header.Header().fBankName = bankName;
        header.SetTitle(station.Header().fTitle);
        header.Header().fSynopsis = station.Header().fSynopsis;
        header.Header().fComments = station.Header().fComments;
        header.Header().fChangedDate = station.Header().fChangedDate;
        header.Header().fSkill = station.Header().fSkill;
        header.Header().fSubject = station.Header().fSubject;
        header.Header().fDocuments = station.Header().fDocuments;
        header.Header().fPersonnel = station.Header().fPersonnel;
        header.Header().fEquipment = station.Header().fEquipment;
        header.Header().fChanger = session.User().fUserName;
        TtwField& changes = row.FieldByName(QStringLiteral("changes"));
        // The new entry goes in front of the stored text, so the history reads from the latest
        // change back.
        changes.SetAsString(ChangeLine(session, examStyle) + changes.AsString());
        header.Header().fQnTime = station.Header().fQnTime;
        // Has to follow the assignments above, since it carries them into the row, and come before
        // the post.
        header.SaveToFile(&row);
        row.Post();

        const QVariantList key {bankName, result, station.Header().fVersion};
        // A new question gets a single category link, after any left under the same key are
        // removed. The links of an overwritten question stay untouched.
        if (!overwrite) {
            ExecSql(db, QStringLiteral("DELETE FROM qncat WHERE bank = ? AND qnnumber = ? AND qnversion = ?"), key);
            // The values follow this statement's columns, with the bank last, and not the order of
            // the key above.
            ExecSql(db,
                    QStringLiteral("INSERT INTO qncat (qnnumber, qnversion, catnumber, bank, itemnumber) "
                                   "VALUES (?, ?, 1, ?, -1)"),
                    {result, station.Header().fVersion, bankName});
        }
        SaveQuestionRows(station, connection, bankName, result);
        SaveBankLists(station, connection, bankName, result);
        transaction.Commit();
    });
    return result;
}
