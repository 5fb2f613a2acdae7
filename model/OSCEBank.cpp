// The examination and the banks: the header of a bank examination, and its questions copied as this
// examination's stations.
#include <QSqlDatabase>

#include "platform/sql/SqlTransaction.h"
#include "foundation/CommaText.h"
#include "foundation/DatabaseErrors.h"
#include "data/twQuery.h"
#include "model/BankTransfer.h"
#include "model/Globals.h"
#include "model/ModelFields.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/StationBankTransfer.h"

namespace
{
    // Bank examinations number their questions in blocks; only the first block is copied.
    constexpr int QuestionBlock = 10000;
    // A bank examination's status that starts here as inactive.
    constexpr int BankStatusReopened = 3;

    // The first letter of a print column, a blank for an empty one.
    QChar PrintLetter(const TtwField& field)
    {
        // The blank is neither X, Y nor Z, so an empty column makes LoadBankSettings pass false to
        // all three setters of its group.
        const QString text = field.AsString();
        return text.isEmpty() ? QLatin1Char(' ') : text.at(0);
    }

    // The examination's stations in number order, open for changes.
    std::unique_ptr<TtwQuery> OpenStations(const QSqlDatabase& connection, int examNo)
    {
        return OpenBankQuery(connection,
                             {QStringLiteral("SELECT * FROM osce WHERE examno = ? ORDER BY qnnumber")},
                             {examNo},
                             QStringLiteral("osce"));
    }
} // namespace

bool TOSCE::LoadFromBN(const QSqlDatabase& connection, int examNo)
{
    // All the refusals come before the first assignment, so a false result leaves this
    // examination's values as they were.
    if (!BankConnected(connection)) {
        return false;
    }
    const auto exam =
        OpenBankQuery(connection, {QStringLiteral("SELECT * FROM exams WHERE examno = ?")}, QVariantList {examNo});
    if (exam->IsEmpty()) {
        return false;
    }
    const int style = exam->FieldByName(QStringLiteral("style")).AsInteger();
    // The styles are compared as a range, so this relies on the four station styles lying next to
    // each other in the enumeration, from qsEssay to qsPMP.
    if (style < qsEssay || style > qsPMP) {
        ShowRefusal(Session().ExamSettings().ExamLabel + QStringLiteral(" style not supported."));
        return false;
    }
    fStyle = osOSCE;
    // CopyStationsFromBN selects the questions by this number, so the header has to be loaded, or
    // the number set in another way, before stations are copied.
    fBNExamNo = exam->FieldByName(QStringLiteral("examno")).AsInteger();
    ReadHeader(*exam);
    SetDirectory(exam->FieldByName(QStringLiteral("directory")).AsString());
    // Only this one status is changed; any other keeps the value it has after ReadHeader.
    if (fStatus == BankStatusReopened) {
        fStatus = esInactive;
    }
    // An examination without a bank still counts as loaded: the call gives no result, and true
    // follows in either case.
    LoadBankSettings(connection, examNo);
    return true;
}

void TOSCE::LoadBankSettings(const QSqlDatabase& connection, int examNo)
{
    // Ordered by question number, the first row is the bank of the examination's first question.
    const auto banks = OpenBankQuery(connection,
                                     {QStringLiteral("SELECT b.* FROM banks b, examqn q"),
                                      QStringLiteral("WHERE q.examno = ?"),
                                      QStringLiteral("AND b.filename = q.bankname"),
                                      QStringLiteral("ORDER BY q.examqnno")},
                                     {examNo});
    // The join drops questions whose bank has no row in banks, so the settings come from the
    // lowest-numbered question whose bank exists. With no such question the borders, scales and
    // print modes stay unchanged.
    if (banks->IsEmpty()) {
        return;
    }
    TtwDataset& bank = *banks;
    const auto field = [&bank](const char* name) -> TtwField& { return bank.FieldByName(QLatin1String(name)); };
    // The header and question borders are stored as side bits and need decoding, while the
    // response border is stored as the plain number of its enumeration member.
    fBorderDetail.fHeaderBorder = StoredToBorder(field("hborder").AsInteger());
    fBorderDetail.fQuestionBorder = StoredToBorder(field("qborder").AsInteger());
    fBorderDetail.fResponseBorder = static_cast<TResponseBorderStyle>(field("rborder").AsInteger());
    fScoreDetail.fResponseScore = SplitCommaText(field("respscore").AsString());
    fScoreDetail.fResponseText = SplitCommaText(field("resptext").AsString());
    fScoreDetail.fStationScore = SplitCommaText(field("stationscore").AsString());
    fScoreDetail.fStationText = SplitCommaText(field("stationtext").AsString());
    fScoreDetail.fGradeScore = SplitCommaText(field("gradescore").AsString());
    fScoreDetail.fGradeText = SplitCommaText(field("gradetext").AsString());
    fScoreDetail.fQnMaxScore = static_cast<float>(field("qnmaxscore").AsFloat());
    fScoreDetail.fQnWeightedScore = static_cast<float>(field("qnweightedscore").AsFloat());
    fScoreDetail.fQnPassMark = static_cast<float>(field("qnpassmark").AsFloat());
    // "X" prints with scores, "Y" prints, "Z" prints on the first sheet only; the three writes go in this order.
    const QChar response = PrintLetter(field("respprint"));
    // For X the three calls get true, false, false; for Y false, true, false; for Z false, true,
    // true. The station and grade groups below follow the same pattern.
    fScoreDetail.SetPrintRespScore(response == u'X');
    fScoreDetail.SetPrintResponse(response == u'Y' || response == u'Z');
    fScoreDetail.SetRespFirstOnly(response == u'Z');
    const QChar station = PrintLetter(field("stationprint"));
    fScoreDetail.SetPrintStationScore(station == u'X');
    fScoreDetail.SetPrintStation(station == u'Y' || station == u'Z');
    fScoreDetail.SetStationFirstOnly(station == u'Z');
    const QChar grade = PrintLetter(field("gradeprint"));
    fScoreDetail.SetPrintGradeScore(grade == u'X');
    fScoreDetail.SetPrintGrade(grade == u'Y' || grade == u'Z');
    fScoreDetail.SetGradeFirstOnly(grade == u'Z');
}

// Walks the bank examination's questions in number order and turns each into a new or updated row
// of osce. fExamNo and fBNExamNo must be set beforehand, and fSheetDef must exist because its
// print setting is copied into every station saved.
void TOSCE::CopyStationsFromBN(const QSqlDatabase& vtConnection, const QSqlDatabase& bnConnection, bool clearStations)
{
    if (!BankConnected(vtConnection) || !BankConnected(bnConnection)) {
        return;
    }
    // A copied QSqlDatabase refers to the same connection, so the transaction covers the changes
    // made through vtConnection.
    QSqlDatabase db = vtConnection;
    WithDatabaseErrors([&] {
        // A failure midway leaves the stations as they were, the cleared ones included.
        TSqlTransaction transaction(db);
        auto stations = OpenStations(vtConnection, fExamNo);
        // This is the number the next new station will get; it stays 1 when the stations are
        // cleared or there are none.
        int next = 1;
        if (clearStations) {
            for (; !stations->Eof(); stations->Next()) {
                TOSCEStation station(this);
                station.PartialLoadFromFile(stations.get(), TOSCEStation::LevelList);
                station.Delete(stations.get());
            }
            // The query is run again so that the numbering and the search below work on the rows
            // left after the deletions.
            stations = OpenStations(vtConnection, fExamNo);
        } else if (!stations->IsEmpty()) {
            // The rows are ordered by qnnumber, so the last one holds the highest number: after a
            // last station 12, new ones start at 13.
            stations->Last();
            next = stations->FieldByName(QStringLiteral("qnnumber")).AsInteger() + 1;
        }

        // Question 9999 is still copied and 10000 is not. The order matters because new stations
        // are numbered in the order they are read.
        const auto questions = OpenBankQuery(bnConnection,
                                             {QStringLiteral("SELECT * FROM examqn WHERE examno = ? AND examqnno < ?"),
                                              QStringLiteral("ORDER BY examqnno")},
                                             {fBNExamNo, QuestionBlock});
        for (; !questions->Eof(); questions->Next()) {
            const QString bankName = questions->FieldByName(QStringLiteral("bankname")).AsString().trimmed();
            const int bankNumber = questions->FieldByName(QStringLiteral("bankqnno")).AsInteger();
            TOSCEStation station(this);
            // A station copied before from the same question (its bank by name, whatever the case) keeps its
            // number and version.
            const bool found = stations->Locate(
                QStringLiteral("bankname;banknumber"), QVariantList {bankName, bankNumber}, loCaseInsensitive);
            // The number is only proposed here; next moves on when a row is really appended.
            int number = next;
            int version = 0;
            if (found) {
                // Number and version are noted before the bank question is loaded into the same
                // object, and are put back before it is saved.
                station.LoadFromFile(stations.get());
                number = station.Header().fNumber;
                version = station.Header().fVersion;
            }
            // This runs before Edit or Append, so a question that cannot be loaded leaves no
            // half-changed row and no gap: if next is 5, the following new station still gets 5.
            if (!LoadStationFromBank(station,
                                     bnConnection,
                                     bankName,
                                     bankNumber,
                                     questions->FieldByName(QStringLiteral("version")).AsInteger())) {
                continue;
            }
            station.fTestQn = ReadFlag(questions->FieldByName(QStringLiteral("testqn")));
            if (found) {
                // Locate has left the dataset on the matching row, and that row is the one
                // changed. Only an updated station gets its old version back; a new one keeps the
                // version it has after loading.
                stations->Edit();
                station.Header().fVersion = version;
            } else {
                ++next;
                stations->Append();
            }
            // These values are set after the bank load, so they win over anything it put there,
            // and before SaveToFile, which writes them to the row opened above.
            station.Header().fNumber = number;
            station.fExamNo = fExamNo;
            station.Header().fBankName = QString();
            station.fPrinting = fSheetDef->fPrePrinted;
            station.SaveToFile(stations.get());
            stations->Post();
        }
        // Reached only when the whole loop has run without an exception; questions that were left
        // out do not prevent the commit.
        transaction.Commit();
    });
}
