/*
 * Builds one small examination in a database for tests that work on stored responses: the tables,
 * three candidates and three stations saved through the model's own station class. The
 * constructor's order matters, because the rows need the tables and SaveStation's table is given
 * no database, so the main connection name has to be set before it opens. Tests then add response
 * rows with AddRow and read columns back through Value with the identity AddRow returned.
 */
#include "tests/scanning/ResponsesFixture.h"

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/OSCEStation.h"

namespace
{
    // Wraps the text in a minimal RTF document; \fs20 is 10 points, as RTF counts in half points.
    // The text is not escaped, so it must hold no braces or backslashes and only Latin-1
    // characters.
    QByteArray Rtf(const QString& text)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text.toLatin1()
               + QByteArray("\\par}");
    }

    void AddResponse(TCustomOSCEItem& item, const QStringList& scores, const QStringList& texts, const QString& text)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        // The count is taken after the response was added, so count - 1 is its own index: 0 for an
        // item's first response, 1 for its second.
        response.CreateResponse(item.Responses().Count() - 1);
        response.fScoreList = scores;
        response.fTextList = texts;
        response.fText = Rtf(text);
    }
} // namespace

TResponsesFixture::TResponsesFixture(QSqlDatabase& db)
    : FDb(db)
{
    ExecuteSQLResource(FDb, QStringLiteral("CREATETABLES"));
    SetMainConnectionName(FDb.connectionName());
    Osce.fExamNo = ExamNo;
    Osce.fStatus = esActive;
    ExecSql(FDb,
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, ?)"),
            {ExamNo, 1, QStringLiteral("C001"), QStringLiteral("Ada Lovelace"), 0});
    ExecSql(FDb,
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, ?)"),
            {ExamNo, 2, QStringLiteral("C002"), QStringLiteral("Blaise Pascal"), 0});
    ExecSql(FDb,
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, ?)"),
            {ExamNo, 3, QStringLiteral("C003"), QStringLiteral("Carl Gauss"), 0});
    for (const int stationNo : {0, 1, 2}) {
        SaveStation(stationNo);
    }
}

TResponsesFixture::~TResponsesFixture()
{
    // This goes to Qt's default connection, not to the name that was set before the fixture was
    // built.
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

void TResponsesFixture::SaveStation(int stationNo)
{
    TOSCEStation station(&Osce);
    station.Header().fNumber = stationNo;
    station.Header().fVersion = 0;
    station.Values().fExamNo = ExamNo;
    station.SetTitle(QStringLiteral("Station %1").arg(stationNo));
    // The station test is part of the loop condition, so station 0 gets no items, while stations 1
    // and 2 get items created with 0 and 1 and worded "Item 1" and "Item 2".
    for (int i = 0; i < 2 && stationNo > 0; ++i) {
        TCustomOSCEItem& item = station.AddItem(ptExaminer);
        item.CreateItem(i);
        item.fText = Rtf(QStringLiteral("Item %1").arg(i + 1));
        AddResponse(item,
                    {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                    {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                    QStringLiteral("Does it"));
        // The second response differs on purpose from the first: a single, fractional score and an
        // empty wording, which Rtf still turns into a whole RTF document.
        AddResponse(item, {QStringLiteral("1.5")}, {QStringLiteral("X")}, QString());
    }
    if (stationNo > 0) {
        TOSCEResponse& special = station.AddSpecial(ptExaminer);
        special.CreateResponse(0);
        special.fKind = rtGrade;
        special.fScoreList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        special.fTextList = {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Good")};
    }
    TtwTable table;
    table.SetTableName(QStringLiteral("osce"));
    table.Open();
    table.Append();
    // The station writes its fields into the record that Append began, so it must come between
    // Append and Post.
    station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
    table.Post();
}

qint64 TResponsesFixture::AddRow(int candRef,
                                 int stationNo,
                                 TPersonType sheetType,
                                 int examinerNo,
                                 int itemNo,
                                 int responseNo,
                                 const QString& responses,
                                 float score,
                                 const QString& text,
                                 bool scanned)
{
    // The version is fixed at 0, the one SaveStation gives the stations, and the grade at "N".
    ExecSql(FDb,
            QStringLiteral("INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, examinerno, "
                           "itemnumber, responseno, scanned, responses, score, grade, text) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ExamNo,
             candRef,
             stationNo,
             int(sheetType),
             examinerNo,
             itemNo,
             responseNo,
             scanned ? 1 : 0,
             responses,
             double(score),
             QStringLiteral("N"),
             text});
    // The highest id is the new row's only while ids grow and nothing else inserts between the two
    // statements.
    return SqlScalar(FDb, QStringLiteral("SELECT MAX(id) FROM candresps")).toLongLong();
}

QVariant TResponsesFixture::Value(qint64 id, const QString& column) const
{
    // A const method has only a const FDb, so a copy is passed; copies of a QSqlDatabase share one
    // connection.
    QSqlDatabase db = FDb;
    // A placeholder can stand for a value but not for a column, so the name is put into the
    // statement itself and must be a column of candresps.
    return SqlScalar(db, QStringLiteral("SELECT %1 FROM candresps WHERE id = ?").arg(column), {id});
}
