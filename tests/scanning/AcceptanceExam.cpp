/*
 * Builds a small examination in a database and produces the matching scanner input for it. One
 * table, DocumentFields(), says where on the sheet each character of a document lies;
 * DecodeLines() turns it into a decode definition and ReaderImage() into marks, so the two cannot
 * drift apart. IdRow() and Document() compose the characters, NewSheet() supplies a sheet reader
 * over the examination, and Rows(), Value() and Audit() read back what was stored. The constructor
 * redirects the program-wide main connection, and the destructor restores it.
 */
#include "tests/scanning/AcceptanceExam.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "model/Globals.h"
#include "model/OSCEStation.h"
#include "model/SheetIdRow.h"
#include "scanning/OSCESheet.h"
#include "tests/scanning/DecodeLines.h"

namespace
{
    // The new response is already counted when CreateResponse() is called, so Count() - 1 is its
    // own zero-based index. The reference is returned so that the caller can set further fields,
    // as the constructor does with fMultiMark.
    TCustomOSCEResponse&
    AddResponse(TCustomOSCEItem& item, const QStringList& scores, const QStringList& texts, int firstResp)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        response.CreateResponse(item.Responses().Count() - 1);
        response.fScoreList = scores;
        response.fTextList = texts;
        response.fPage = 1;
        response.fFirstResp = firstResp;
        return response;
    }

    // Where each character of a document is read: its row, its first track and the characters of its positions
    // (position m lies m tracks to the left of the first).
    struct TDocumentField
    {
        int Row = 0;
        int Track = 0;
        QString Chars;
    };

    // The order of the list is the order of the characters in a document: 32 identification marks,
    // 6 digits, 2 special boxes and 12 grid cells, which makes the 52 of DocumentLength. Rows and
    // tracks count from 1.
    QList<TDocumentField> DocumentFields()
    {
        const QString digits = QStringLiteral("0123456789");
        QList<TDocumentField> fields;
        // The reader gives the identification row's track 1 last.
        for (int position = 1; position <= 32; ++position) {
            fields.append({1, 33 - position, QStringLiteral("1")});
        }
        for (int digit = 0; digit < 6; ++digit) {
            // Digit 0 lies on track 10 and digit 9 on track 1, as positions run to the left. The
            // first four rows are the candidate number, the last two the station number.
            fields.append({2 + digit, 10, digits});
        }
        fields.append({8, 1, QStringLiteral("S")});
        fields.append({8, 2, QStringLiteral("S")});
        for (int cell = 0; cell < 12; ++cell) {
            // Cell 7, for example, lies on row 9 + 7 / 3 = 11 and track 1 + 7 % 3 = 2, and reads
            // as "B".
            fields.append({9 + cell / 3, 1 + cell % 3, QString(QLatin1Char("ABC"[cell % 3]))});
        }
        return fields;
    }
} // namespace

TAcceptanceExam::TAcceptanceExam(QSqlDatabase& db)
    : FSession(std::make_unique<TGlobals>())
    , FDb(db)
{
    ExecuteSQLResource(FDb, QStringLiteral("CREATETABLES"));
    SetMainConnectionName(FDb.connectionName());
    // cloneDatabase() copies the settings but does not open the connection. The handle ends with
    // the constructor, while the connection stays registered under its name until the destructor
    // removes it.
    QSqlDatabase main = QSqlDatabase::cloneDatabase(FDb, TdmOSCEADOData::dbOSCEMain());
    main.open();
    FSession->User().fUserName = QStringLiteral("ann");
    FSession->ExamSettings().ReadExaminerNo = false;
    ExecSql(FDb,
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, 0)"),
            {ExamNo, 1, QStringLiteral("0007"), QStringLiteral("Ada Lovelace")});
    OSCE.fExamNo = ExamNo;
    Def.fSheetIDLength = 32;
    Def.fCandNoLength = 4;
    Def.fStationNoLength = 2;
    Def.fNoOfSpecials = 2;
    Def.fNoOfQuestions = 4;
    Def.fNoOfColumns = 3;
    Station = std::make_unique<TOSCEStation>(&OSCE);
    Station->Header().fNumber = 1;
    TCustomOSCEItem& item = Station->AddItem(ptCandidate);
    item.CreateItem(0);
    AddResponse(item,
                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                1);
    AddResponse(item, {QStringLiteral("0"), QStringLiteral("2")}, {QStringLiteral("x"), QStringLiteral("y")}, 2)
        .fMultiMark = true;
    TOSCEResponse& grade = Station->AddSpecial(ptCandidate);
    grade.CreateResponse(0);
    grade.fKind = rtGrade;
    grade.fPage = 1;
    grade.fFirstResp = 3;
    grade.fScoreList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    grade.fTextList = {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Good")};
    TOSCEResponse& special = Station->AddSpecial(ptCandidate);
    special.CreateResponse(1);
    special.fPage = 1;
    special.fFirstResp = 4;
    special.fScoreList = {QStringLiteral("1.5")};
    special.fTextList = {QStringLiteral("S")};
    Cands.SetDatabaseName(FDb.connectionName());
    Cands.SetTableName(QStringLiteral("cands"));
    // The number is written out as text here, so it has to change together with ExamNo.
    Cands.SetFilter(QStringLiteral("examno='5'"));
    Cands.SetFiltered(true);
}

// The table is closed before the connection is removed, since Qt wants no open query left on a
// connection at that point. The review handler is static and would otherwise carry over into the
// next test.
TAcceptanceExam::~TAcceptanceExam()
{
    Cands.Close();
    TOSCESheet::SetReviewHandler({});
    FSession.reset();
    QSqlDatabase::removeDatabase(TdmOSCEADOData::dbOSCEMain());
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

QByteArray TAcceptanceExam::IdRow(int page, int person, int station, int candRef)
{
    QByteArray row(32, '0');
    // Track 32 is the first character and track 1 the last, the same order DocumentFields() uses.
    // Tracks must lie within 1 to 32, as the index is not checked.
    const auto mark = [&row](int track) { row[32 - track] = '1'; };
    TSheetIdRow::PrintSheetIdValue(page, TSheetIdRow::PageTrack, mark);
    TSheetIdRow::PrintSheetIdValue(person, TSheetIdRow::PersonTrack, mark);
    TSheetIdRow::PrintSheetIdValue(station, TSheetIdRow::StationTrack, mark);
    TSheetIdRow::PrintSheetIdValue(candRef, TSheetIdRow::CandidateTrack, mark);
    return row;
}

// Joins the parts without padding or checking them. A part that is too short shifts the characters
// after it into the wrong fields, so blanks have to be written as characters.
QByteArray TAcceptanceExam::Document(const QByteArray& id,
                                     const char* candNo,
                                     const char* station,
                                     const char* specials,
                                     const char* grid)
{
    return id + QByteArray(candNo) + QByteArray(station) + QByteArray(specials) + QByteArray(grid);
}

// The reader is given the addresses of this object's examination, definition, station and table,
// so the examination has to outlive the sheet.
std::unique_ptr<TOSCESheet> TAcceptanceExam::NewSheet(const QString& folder)
{
    TScanErrorOptions store;
    store.IniDir = folder;
    store.DataDir = folder;
    store.TempFolder = folder;
    auto sheet = std::make_unique<TOSCESheet>(store);
    sheet->ScanOptions() = TScanOptions {};
    sheet->SetOSCE(&OSCE);
    sheet->SetSheetDef(&Def);
    sheet->SetStationList({Station.get()});
    sheet->SetCandTable(&Cands);
    sheet->OpenDataFile(QString(), dfmNoFile);
    return sheet;
}

// The condition becomes part of the SQL text, so it has to be a complete expression; the default
// matches each row.
int TAcceptanceExam::Rows(const QString& condition) const
{
    return SqlScalar(FDb, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE ") + condition).toInt();
}

QVariant TAcceptanceExam::Value(const QString& column, int item, int response) const
{
    // A column name cannot be bound as a parameter and is put into the text, while the item and
    // response numbers are bound.
    return SqlScalar(FDb,
                     QStringLiteral("SELECT %1 FROM candresps WHERE itemnumber = ? AND responseno = ?").arg(column),
                     {item, response});
}

// The comments come back sorted by their text, not in the order they were written, so expected
// lists must be sorted too.
QStringList TAcceptanceExam::Audit() const
{
    QStringList lines;
    QSqlQuery query = ExecSql(FDb, QStringLiteral("SELECT comment FROM audit ORDER BY 1"));
    while (query.next()) {
        lines << query.value(0).toString();
    }
    return lines;
}

TGlobals& TAcceptanceExam::Session()
{
    return *FSession;
}

QStringList TAcceptanceExam::DecodeLines()
{
    DecodeLines::TPage page;
    page.Front = 40;
    page.Length = DocumentLength;
    QStringList lines {DecodeLines::R(0, 0, 0, 0, 0, false), DecodeLines::P(page)};
    bool first = true;
    for (const TDocumentField& field : DocumentFields()) {
        // Just the first field names a position, "1"; the later ones pass "+", so their place in
        // the document follows from the order of the list.
        lines << DecodeLines::Field(
            'H', first ? QStringLiteral("1") : QStringLiteral("+"), field.Row, field.Track, field.Chars);
        first = false;
    }
    return lines;
}

TNCSReader::TImage TAcceptanceExam::ReaderImage(const QByteArray& document, int rows)
{
    TNCSReader::TImage image;
    for (int row = 0; row < rows; ++row) {
        image.Front.append(TNCSReader::Row());
    }
    const QList<TDocumentField> fields = DocumentFields();
    for (int position = 0; position < document.size() && position < fields.size(); ++position) {
        const TDocumentField& field = fields.at(position);
        // A character the field does not know, such as the "0" of an unmarked identification track
        // or a blank, gives -1 and leaves the row unmarked.
        const qsizetype mark = field.Chars.indexOf(QLatin1Char(document.at(position)));
        if (mark >= 0 && field.Row <= rows) {
            // The last digit of "0007" is character 35 counted from 0: its field is row 5, track
            // 10, and the 7 is found at position 7, so Front[4][2] is marked, which is track 3.
            // The check on the row above keeps a sheet with fewer rows from being written past its
            // end.
            image.Front[field.Row - 1][field.Track - 1 - int(mark)] = 'F';
        }
    }
    return image;
}
