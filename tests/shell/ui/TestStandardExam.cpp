#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/sql/SqlExec.h"
#include "foundation/TwRichText.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEResponse.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "model/SheetIdRow.h"
#include "conversion/DefinitionImport.h"
#include "conversion/StandardDefinitions.h"
#include "scanning/OSCESheet.h"
#include "scanning/ScanErrorOptions.h"
#include "sheets/PdfPrintJob.h"
#include "sheets/RichTextPrinter.h"
#include "sheets/StationPrint.h"
#include "shell/StationCreation.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamNew.h"
#include "tests/model/SessionFixture.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/shell/ui/PrintedSheetReader.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    // Station number 1 as the station editor makes a new one: the examination's scales are the station's.
    void StartHistoryStation(TOSCEStation& station, TOSCE& exam, TOSCEStnStyle style, TPersonType person)
    {
        station.fExamNo = exam.fExamNo;
        station.CreateQuestion(exam, ptCandidate);
        station.Header().fNumber = 1;
        station.SetTitle(QStringLiteral("History taking"));
        station.StationDetail().fStnStyle = style;
        station.fText[person] = Rtf(QStringLiteral("Observe the candidate take a history."));
    }

    // An item with one response on the examination's scale, its labels printed.
    TCustomOSCEResponse& AddItemOnTheScale(TOSCEStation& station, TOSCE& exam, TPersonType person, const QString& text)
    {
        TCustomOSCEItem& item = station.AddItem(person);
        item.CreateItem(station.fItems[person].Count() - 1);
        item.fText = Rtf(text);
        TCustomOSCEResponse& response = item.AddResponse();
        response.CreateResponse(0);
        response.fPrintText = true;
        response.fScoreList = exam.ScoreDetail().fResponseScore;
        response.fTextList = exam.ScoreDetail().fResponseText;
        return response;
    }

    // A new examination "Spring OSCE" (number 1) on the sheet and examination type, with the scales the sheet gives a
    // new examination.
    void StartOnSheet(TOSCE& exam, const TSheetDef& sheet, const TClientDef& client)
    {
        exam.fExamNo = 1;
        exam.fName = QStringLiteral("Spring OSCE");
        exam.fSheetDef->Assign(sheet);
        exam.fClientDef->Assign(client);
        exam.ScoreDetail().fResponseScore = exam.fSheetDef->fScoreList;
        exam.ScoreDetail().fResponseText = exam.fSheetDef->fScoreText;
        exam.ScoreDetail().fStationScore = exam.fSheetDef->fGradeList;
        exam.ScoreDetail().fStationText = exam.fSheetDef->fGradeText;
    }

    void AddStandardDialects()
    {
        QTest::addColumn<TSqlDialectKind>("kind");
        QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
        QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
    }

    // The area of the definition with that number.
    const TSheetArea* AreaNumbered(const TSheetDef& sheet, int number)
    {
        for (const auto& area : sheet.fSheetAreas) {
            if (area->fNumber == number) {
                return area.get();
            }
        }
        return nullptr;
    }

    // What a text printed in a box shows, read from the PDF words whose centres lie in the box: the words in order, a
    // word broken with a hyphen at a line's end joined to its rest on the next line. Every word must lie inside the
    // box (to a hundredth of an inch) and be the text's next word; the last one drawn may be broken off with its
    // hyphen when the box has no more lines. True when the text shows whole; false with the failure set when a word
    // breaks those rules, false with none when the box shows only the text's beginning.
    bool ShownInBox(const QList<TPdfWord>& words, const TSheetRect& box, const QString& text, QString& failure)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList expected = text.split(blanks, Qt::SkipEmptyParts);
        QStringList shown;
        QString pending;
        for (const TPdfWord& word : words) {
            const QPointF centre = word.Box.center();
            if (centre.x() < box.Left || centre.x() >= box.Right || centre.y() < box.Top || centre.y() >= box.Bottom) {
                continue;
            }
            if (word.Box.left() < box.Left - 1 || word.Box.right() > box.Right + 1 || word.Box.top() < box.Top - 1
                || word.Box.bottom() > box.Bottom + 1) {
                failure = QStringLiteral("\"%1\" of \"%2\" reaches outside its box").arg(word.Text, text);
                return false;
            }
            QString piece = pending + word.Text;
            const QString next = expected.value(shown.size());
            if (piece.endsWith(u'-') && piece != next && next.startsWith(piece.chopped(1))) {
                pending = piece.chopped(1);
                continue;
            }
            if (piece != next) {
                failure = QStringLiteral("\"%1\" where \"%2\" comes next in \"%3\"").arg(piece, next, text);
                return false;
            }
            pending.clear();
            shown.append(piece);
        }
        return shown == expected && pending.isEmpty();
    }

    // The plain text of a rich text, without the blanks around it.
    QString PlainText(const QByteArray& rtf)
    {
        TTwRichText text;
        text.LoadRtf(rtf);
        return text.Text().trimmed();
    }

    QStringList Words(const QString& text)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return text.split(blanks, Qt::SkipEmptyParts);
    }

    // A text the layout or the page header drew, the size it was given, and its lines as the rich text laid them
    // out.
    struct TDrawnText
    {
        QString Source;
        double Size = 0;
        QList<TTwRichText::TPrintedLine> Lines;
    };

    // Measures and draws as the program does, and keeps what every drawing (not measuring) call laid out.
    class TRecordingTextPrinter final : public TRichTextPrinter
    {
    public:
        TRecordingTextPrinter(TTwRichText& richText, QList<TDrawnText>& drawn)
            : TRichTextPrinter(richText)
            , FRichText(richText)
            , FDrawn(drawn)
        {}

        bool PrintRTFText(QPainter& painter, bool checkOnly, QRect& newPageRect, const TTwRichText& source) override
        {
            const bool begun = TRichTextPrinter::PrintRTFText(painter, checkOnly, newPageRect, source);
            if (!checkOnly) {
                const QTextFragment first = source.Document()->firstBlock().begin().fragment();
                FDrawn.append({source.Text().trimmed(),
                               first.isValid() ? first.charFormat().fontPointSize() : 0,
                               FRichText.PrintedLines()});
            }
            return begun;
        }

    private:
        TTwRichText& FRichText;
        QList<TDrawnText>& FDrawn;
    };
} // namespace

// A new user's first examination on the standard definitions the program ships: installed into a fresh database,
// chosen in the new-examination dialog, a station of three items and the global rating printed on the standard
// sheet, and the printed page read back through the sheet's decode file.
class TTestStandardExam : public QObject, protected TSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aNewExaminationOnTheStandardSheetPrintsWhatTheReaderReads_data();
    void aNewExaminationOnTheStandardSheetPrintsWhatTheReaderReads();
    void theShippedDefinitionsPrintEveryTextWhole();
    void textsTooLongForTheirBoxesAreHyphenatedAndListedBeforePrinting_data();
    void textsTooLongForTheirBoxesAreHyphenatedAndListedBeforePrinting();

private:
    bool Start(TSqlDialectKind kind);
    int CreateExamination();
    void AddStation(TOSCE& exam);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
};

void TTestStandardExam::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
}

void TTestStandardExam::cleanup()
{
    CloseSession();
    FDatabase.reset();
    FHome.reset();
}

bool TTestStandardExam::Start(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skPostgreSQL && !TestSupport::PostgresServer()) {
        return false;
    }
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    [&] { QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent)); }();
    MakeSession(*FDatabase);
    [&] { QVERIFY(!FGlobals->ConnectAtStartup().has_value()); }();
    FGlobals->SetUserLevel(ulAdministrator);
    FGlobals->Options().AuditEnabled = false;
    FGlobals->LoadSheets();
    return true;
}

// "New Exam" in the examination list with the dialogs' proposals taken: the number it got.
int TTestStandardExam::CreateExamination()
{
    FData->dsExam().Open();
    TfrmExamChild list;
    QString sheet;
    QString type;
    TestSupport::WhenShown<TfrmExamNew>([&](TfrmExamNew& chooser) {
        sheet = chooser.findChild<QComboBox*>(QStringLiteral("cbxSheet"))->currentText();
        type = chooser.findChild<QComboBox*>(QStringLiteral("cbxClient"))->currentText();
        chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Spring OSCE"));
        chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        TestSupport::WhenShown<TfrmExamEdit>(
            [](TfrmExamEdit& editor) { editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    });
    list.NewExam();
    [&] {
        QCOMPARE(sheet, QStringLiteral("Standard OSCE Station Sheet (A4)"));
        QCOMPARE(type, QStringLiteral("Standard OSCE"));
        QCOMPARE(TMessageBox::ShownCount(), 0);
    }();
    return SqlScalar(FDatabase->Db(), QStringLiteral("SELECT MAX(examno) FROM exams")).toInt();
}

// A station of three items, each with one response on the examination's scale, and the sheet's global rating.
void TTestStandardExam::AddStation(TOSCE& exam)
{
    TOSCEStation station(&exam);
    StartHistoryStation(station, exam, ossInteractive, ptExaminer);
    station.StationDetail().fShortTitle = QStringLiteral("1");
    for (int i = 0; i < 3; ++i) {
        TCustomOSCEResponse& response =
            AddItemOnTheScale(station, exam, ptExaminer, QStringLiteral("Item %1 of the history").arg(i + 1));
        response.fText = Rtf(QStringLiteral("Asked about %1").arg(i + 1));
    }
    AddSheetResponses(station, exam, 0);
    TtwExamTable stations(exam.fExamNo);
    stations.SetTableName(QStringLiteral("osce"));
    stations.SetIndexFieldNames(QStringLiteral("qnnumber"));
    stations.Open();
    QVERIFY(InsertNewStation(stations, station));
}

void TTestStandardExam::aNewExaminationOnTheStandardSheetPrintsWhatTheReaderReads_data()
{
    AddStandardDialects();
}

void TTestStandardExam::aNewExaminationOnTheStandardSheetPrintsWhatTheReaderReads()
{
    QFETCH(TSqlDialectKind, kind);
    if (!Start(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    // What the start-up installs into a new database.
    TDefinitionImport import(*FGlobals);
    QVERIFY(InstallStandardDefinitions(import, nullptr));

    const int examNo = CreateExamination();
    QCOMPARE(examNo, 1);
    TOSCE exam(FGlobals.get(), &FData->dsExam());
    QVERIFY(exam.Find(examNo, true));
    exam.LoadFromFile();
    QCOMPARE(exam.fName, QStringLiteral("Spring OSCE"));
    QCOMPARE(exam.fSheetDef->fFileName, QStringLiteral("osce-station"));
    QCOMPARE(exam.fClientDef->fFileName, QStringLiteral("osce"));
    QCOMPARE(exam.ScoreDetail().fResponseText,
             QStringList({QStringLiteral("Not done"), QStringLiteral("Partly done"), QStringLiteral("Done")}));
    AddStation(exam);

    TtwExamTable stations(examNo);
    stations.SetTableName(QStringLiteral("osce"));
    stations.Open();
    TOSCEStation station(&exam);
    station.fExamNo = examNo;
    station.LoadFromFile(&stations);
    QCOMPARE(station.Header().fTitle, QStringLiteral("History taking"));
    QCOMPARE(station.fSpecials[ptExaminer].Count(), 1);

    TCandidate candidate;
    candidate.fCandNo = QStringLiteral("1001");
    candidate.fCandName = QStringLiteral("Ada Lovelace");
    candidate.fCandRef = 12;
    TTwRichText richEdit;
    TStationPrint printer(richEdit, *FGlobals);
    printer.SetOSCE(&exam);
    printer.Station = &station;
    printer.ClientDef = exam.fClientDef.get();
    printer.SheetDef = exam.fSheetDef.get();
    printer.PaperSize = exam.fSheetDef->fSize;
    printer.Person = ptExaminer;
    printer.Candidate = &candidate;
    const QString pdf = FHome->Path() + QStringLiteral("/station.pdf");
    {
        TPdfPrintJob job(pdf, twsA4);
        printer.PrintStation(true, &job);
    }

    // The layout put every response on a response line of the first page, one after another, and the global
    // rating on its own line.
    int line = 0;
    for (const auto& item : station.fItems[ptExaminer]) {
        for (const auto& response : item->Responses()) {
            QCOMPARE(response->fPage, 1);
            QVERIFY2(response->fFirstResp > line, "each response below the one before");
            QCOMPARE(response->fLastResp, response->fFirstResp);
            line = response->fFirstResp;
        }
    }
    QVERIFY(line <= exam.fSheetDef->fNoOfQuestions - 1);
    const TOSCEResponse& rating = station.fSpecials[ptExaminer][0];
    QCOMPARE(rating.fFirstResp, exam.fSheetDef->fNoOfQuestions);
    QVERIFY(rating.fPrinting);

    const QStringList texts = PdfPageTexts(pdf);
    const QList<QImage> pages = RenderPdf(pdf);
    if (texts.isEmpty() || pages.isEmpty()) {
        QSKIP("poppler's tools are not installed");
    }
    QCOMPARE(texts.size(), 1);
    for (const char* expected : {"Spring OSCE",
                                 "History taking",
                                 "Ada Lovelace",
                                 "Item 2 of the history",
                                 "Asked about 3",
                                 "Examiner:",
                                 "Page 1"}) {
        QVERIFY2(texts.at(0).contains(QLatin1String(expected)), expected);
    }
    QVERIFY2(!texts.at(0).contains(QLatin1String("Role player:")), "another person's header");
    // The form carries no texts: the global rating's own text and its scale are printed.
    QVERIFY2(texts.at(0).contains(QLatin1String("Global rating of the candidate's performance")), "the rating");

    // What the reader makes of the printed page: its identification row, and no mark in the response grid.
    TPrintedSheetReader reader(*exam.fSheetDef);
    QImage page = pages.at(0);
    QByteArray data = reader.Read(page);
    QCOMPARE(TSheetIdRow::Decode(QString::fromLatin1(data.left(exam.fSheetDef->fSheetIDLength))),
             (TSheetIdFields {1, ptExaminer, 1, 12}));
    const int gridStart = reader.GridPosition(1, 0);
    QCOMPARE(data.mid(gridStart - 1).trimmed(), QByteArray());

    // The examiner marks "Done" (the third box) for the first item and "Partly done" for the others, and "Pass"
    // as the global rating: the reader finds each mark on the line and in the column the acceptance reads.
    QList<std::pair<int, int>> marked;
    int itemNo = 0;
    for (const auto& item : station.fItems[ptExaminer]) {
        marked.append({item->Responses()[0].fFirstResp, itemNo == 0 ? 2 : 1});
        ++itemNo;
    }
    marked.append({rating.fFirstResp, 2});
    {
        QPainter pencil(&page);
        for (const auto& [responseLine, column] : marked) {
            const QPoint centre = reader.Centre(reader.FieldAt(reader.GridPosition(responseLine, column)), 0);
            pencil.fillRect(QRect(centre - QPoint(6, 4), QSize(13, 9)), Qt::black);
        }
    }
    data = reader.Read(page);
    QByteArray expected(data.size() - gridStart + 1, ' ');
    for (const auto& [responseLine, column] : marked) {
        expected[reader.GridPosition(responseLine, column) - gridStart] = char('A' + column);
    }
    QCOMPARE(data.mid(gridStart - 1), expected);

    // The scanned sheet accepted into the examiner's scores of the candidate.
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) VALUES (?, 12, ?, ?, 1)"),
            {examNo, candidate.fCandNo, candidate.fCandName});
    FGlobals->ExamSettings().ReadExaminerNo = false;
    TtwTable cands;
    cands.SetDatabaseName(FDatabase->Db().connectionName());
    cands.SetTableName(QStringLiteral("cands"));
    cands.SetFilter(QStringLiteral("examno='%1'").arg(examNo));
    cands.SetFiltered(true);
    TScanErrorOptions store;
    store.IniDir = store.DataDir = store.TempFolder = FDatabase->TempPath();
    TOSCESheet scanned(store);
    scanned.ScanOptions() = TScanOptions {};
    scanned.SetOSCE(&exam);
    scanned.SetSheetDef(exam.fSheetDef.get());
    scanned.SetStationList({&station});
    scanned.SetCandTable(&cands);
    scanned.OpenDataFile(QString(), dfmNoFile);
    QVERIFY(scanned.AcceptDocument(data, QByteArray(data.size(), char(12))));
    scanned.CloseDataFile();
    cands.Close();
    const auto score = [&](int itemNo, int responseNo) {
        return SqlScalar(
                   FDatabase->Db(),
                   QStringLiteral("SELECT score FROM candresps WHERE examno = ? AND candref = 12 AND qnnumber = 1 "
                                  "AND sheettype = ? AND itemnumber = ? AND responseno = ?"),
                   {examNo, int(ptExaminer), itemNo, responseNo})
            .toDouble();
    };
    QCOMPARE(score(1, 1), 2.0);
    QCOMPARE(score(2, 1), 1.0);
    QCOMPARE(score(3, 1), 1.0);
    QCOMPARE(score(0, 1), 3.0);
}

// Every sheet and examination type the program ships, with the scales a new examination on it starts with, laid out
// for every station style and every person's sheet on paper: each text the layout and the page header draw lies whole
// in its box (every line drawn, within the width, no word cut), and each response the reader reads shows its text or
// its labels. The definitions come from a database, as the program reads them; the layout is the same on any.
void TTestStandardExam::theShippedDefinitionsPrintEveryTextWhole()
{
    QVERIFY(Start(TSqlDialectKind::skSQLite));
    TDefinitionImport import(*FGlobals);
    QVERIFY(InstallStandardDefinitions(import, nullptr));
    FGlobals->LoadSheets();
    QList<const TClientDef*> clients;
    for (int style = osNone; style <= osWritten; ++style) {
        const TClientDefs& list = FGlobals->ClientList(TOSCEStyle(style));
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Objects(i) != nullptr && !clients.contains(list.Objects(i))) {
                clients.append(list.Objects(i));
            }
        }
    }
    const TSheetDefs& sheets = FGlobals->SheetList();
    QVERIFY(sheets.Count() > 0 && !clients.isEmpty());
    QTemporaryDir folder;
    int layouts = 0;
    for (int s = 0; s < sheets.Count(); ++s) {
        for (const TClientDef* client : std::as_const(clients)) {
            // A new examination on the sheet takes the sheet's scales.
            TOSCE exam(FGlobals.get(), &FData->dsExam());
            StartOnSheet(exam, *sheets.Objects(s), *client);
            for (int style = ossNone; style <= ossRest; ++style) {
                for (const TPersonType person : {ptCandidate, ptExaminer, ptRolePlayer}) {
                    if ((person == ptExaminer && !client->fExaminerSheet)
                        || (person == ptRolePlayer && !client->fRolePlayerSheet)) {
                        continue;
                    }
                    const QString name = QStringLiteral("%1 %2, style %3, person %4")
                                             .arg(exam.fSheetDef->fFileName, client->fFileName)
                                             .arg(style)
                                             .arg(int(person));
                    TOSCEStation station(&exam);
                    StartHistoryStation(station, exam, TOSCEStnStyle(style), person);
                    for (int i = 0; i < 4; ++i) {
                        AddItemOnTheScale(station,
                                          exam,
                                          person,
                                          QStringLiteral("Asks about the presenting complaint, part %1").arg(i + 1));
                    }
                    AddSheetResponses(station, exam, 0);
                    TOSCEResponse& special = station.AddSpecial(person);
                    special.CreateResponse(station.fSpecials[person].Count());
                    special.fKind = rtSpecial;
                    special.fText = Rtf(QStringLiteral("Excellent rapport"));
                    special.fScoreList = {QStringLiteral("1")};
                    special.fTextList = {QStringLiteral("Rapport")};

                    QList<TDrawnText> drawn;
                    TTwRichText richEdit;
                    TStationPrint printer(
                        richEdit, *FGlobals, std::make_unique<TRecordingTextPrinter>(richEdit, drawn));
                    printer.SetOSCE(&exam);
                    printer.Station = &station;
                    printer.ClientDef = exam.fClientDef.get();
                    printer.SheetDef = exam.fSheetDef.get();
                    printer.PaperSize = exam.fSheetDef->fSize;
                    printer.Person = person;
                    printer.SetPrintImage(false);
                    {
                        TPdfPrintJob job(folder.filePath(QStringLiteral("%1.pdf").arg(++layouts)),
                                         exam.fSheetDef->fSize);
                        printer.PrintStation(true, &job);
                    }

                    QStringList shown;
                    QHash<QString, double> sizes;
                    for (const TDrawnText& text : std::as_const(drawn)) {
                        sizes.insert(text.Source, text.Size);
                        const QStringList words = Words(text.Source);
                        for (const TTwRichText::TPrintedLine& line : text.Lines) {
                            const QString where =
                                name + QStringLiteral(": \"%1\" in \"%2\"").arg(line.Text, text.Source);
                            QVERIFY2(line.Drawn, qPrintable(where + QStringLiteral(" hidden")));
                            QVERIFY2(line.WithinWidth, qPrintable(where + QStringLiteral(" wider than its box")));
                            for (const QString& word : Words(line.Text)) {
                                QVERIFY2(words.contains(word),
                                         qPrintable(where + QStringLiteral(" cut inside a word")));
                            }
                        }
                        shown.append(text.Source);
                    }
                    QList<const TCustomOSCEResponse*> read;
                    for (const auto& item : station.fItems[person]) {
                        for (const auto& response : item->Responses()) {
                            read.append(response.get());
                        }
                    }
                    for (const auto& response : station.fSpecials[person]) {
                        read.append(response.get());
                    }
                    for (const TCustomOSCEResponse* response : std::as_const(read)) {
                        QVERIFY2(response->fPage >= 1, qPrintable(name));
                        const QString text = PlainText(response->fText);
                        bool labels = !response->fTextList.isEmpty();
                        for (const QString& label : response->fTextList) {
                            labels = labels && shown.contains(label);
                            // The labels of a line read alike.
                            QVERIFY2(!shown.contains(label)
                                         || sizes.value(label) == sizes.value(response->fTextList.at(0)),
                                     qPrintable(name + QStringLiteral(": the size of \"%1\"").arg(label)));
                        }
                        QVERIFY2((!text.isEmpty() && shown.contains(text)) || labels,
                                 qPrintable(name + QStringLiteral(": response \"%1\"").arg(text)));
                        if (response->fKind == rtGrade) {
                            QVERIFY2(shown.contains(text) && labels, qPrintable(name + QStringLiteral(": the rating")));
                        }
                    }
                }
            }
        }
    }
    QVERIFY(layouts >= 7 * 3);
}

void TTestStandardExam::textsTooLongForTheirBoxesAreHyphenatedAndListedBeforePrinting_data()
{
    AddStandardDialects();
}

// A station's own long labels ("Performed competently without prompting", "Attempted", "Not attempted") and an item
// text of 300 characters, on the standard sheet and on the same sheet as a tick-box sheet whose column headings are
// those texts, laid out and printed to PDF and read back by the words' positions: every word shows whole, or broken
// with a hyphen across lines, in the order of its text and inside its box; a text whose box has no room for all of it
// shows as far as it goes and is on the list given before printing, and only such texts are.
void TTestStandardExam::textsTooLongForTheirBoxesAreHyphenatedAndListedBeforePrinting()
{
    QFETCH(TSqlDialectKind, kind);
    if (!Start(kind)) {
        QSKIP("No PostgreSQL server");
    }
    TDefinitionImport import(*FGlobals);
    QVERIFY(InstallStandardDefinitions(import, nullptr));
    FGlobals->LoadSheets();
    const TSheetDefs& sheets = FGlobals->SheetList();
    const TSheetDef* sheet = nullptr;
    for (int s = 0; s < sheets.Count(); ++s) {
        if (sheets.Objects(s)->fFileName == QLatin1String("osce-station")) {
            sheet = sheets.Objects(s);
        }
    }
    const TClientDef* client = nullptr;
    for (int style = osNone; style <= osWritten; ++style) {
        const TClientDefs& clients = FGlobals->ClientList(TOSCEStyle(style));
        for (int c = 0; c < clients.Count(); ++c) {
            if (clients.Objects(c) != nullptr && clients.Objects(c)->fFileName == QLatin1String("osce")) {
                client = clients.Objects(c);
            }
        }
    }
    QVERIFY(sheet != nullptr && client != nullptr);
    TOSCE exam(FGlobals.get(), &FData->dsExam());
    StartOnSheet(exam, *sheet, *client);
    const QStringList labels {QStringLiteral("Performed competently without prompting"),
                              QStringLiteral("Attempted"),
                              QStringLiteral("Not attempted")};
    const QString longText = QStringLiteral(
        "Takes a focused history of the presenting complaint: onset, duration, character and radiation of the pain, "
        "what makes it better or worse, associated symptoms, past episodes and treatment, current medication, "
        "allergies, smoking, alcohol, a family history of heart disease, and the patient's own ideas.");
    QCOMPARE(longText.size(), 300);
    QTemporaryDir folder;
    const int column = exam.fSheetDef->fColumnWidth;

    for (const bool tickBoxes : {false, true}) {
        const QString name = tickBoxes ? QStringLiteral("tick-box sheet") : QStringLiteral("standard sheet");
        TOSCEStation station(&exam);
        StartHistoryStation(station, exam, ossInteractive, ptExaminer);
        station.StationDetail().fTickBoxEx = tickBoxes;
        if (tickBoxes) {
            station.StationDetail().fTickBoxHeadingsEx = labels;
        }
        TCustomOSCEResponse& own = AddItemOnTheScale(station, exam, ptExaminer, QStringLiteral("Washes hands."));
        own.fTextList = labels;
        own.fScoreList = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")};
        AddItemOnTheScale(station, exam, ptExaminer, longText);
        // A tick-box sheet's boxes are headed by the columns' headings.
        for (const auto& item : station.fItems[ptExaminer]) {
            item->Responses()[0].fPrintText = !tickBoxes;
        }
        AddSheetResponses(station, exam, 0);

        TTwRichText richEdit;
        TStationPrint printer(richEdit, *FGlobals);
        printer.SetOSCE(&exam);
        printer.Station = &station;
        printer.ClientDef = exam.fClientDef.get();
        printer.SheetDef = exam.fSheetDef.get();
        printer.PaperSize = exam.fSheetDef->fSize;
        printer.Person = ptExaminer;
        printer.SetPrintImage(false);
        const QStringList unfit = printer.TextsThatDoNotFit();
        const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
        {
            TPdfPrintJob job(pdf, exam.fSheetDef->fSize);
            printer.PrintStation(true, &job);
        }
        QCOMPARE(printer.DescribeUnfitTexts(), unfit);
        const QList<TPdfWord> words = PdfPageWords(pdf, 1);
        if (words.isEmpty()) {
            QSKIP("poppler's pdftotext is missing");
        }

        // The item text, whole and in order, in the text column.
        QString failure;
        const TCustomOSCEItem& second = station.fItems[ptExaminer][1];
        const TSheetArea* textArea = AreaNumbered(*exam.fClientDef, second.fFirstArea);
        const TSheetArea* lastTextArea = AreaNumbered(*exam.fClientDef, second.fLastArea);
        QVERIFY(textArea != nullptr && lastTextArea != nullptr);
        QVERIFY2(lastTextArea->fNumber > textArea->fNumber, "300 characters take several lines");
        const TSheetRect textBox {
            textArea->fRect.Left, textArea->fRect.Top, textArea->fRect.Right, lastTextArea->fRect.Bottom};
        QVERIFY2(PdfTextIn(words, textBox).contains(longText), qPrintable(name + QStringLiteral(": the item text")));
        for (const TPdfWord& word : words) {
            if (textBox.Contains(word.Box.center().toPoint())) {
                QVERIFY2(word.Box.left() >= textBox.Left - 1 && word.Box.right() <= textBox.Right + 1,
                         qPrintable(name + QStringLiteral(": \"%1\" of the item text").arg(word.Text)));
            }
        }

        // The labels beside each item's answer boxes, or its column headings, each in its box.
        QStringList cut;
        const TExamSettings& terms = FGlobals->ExamSettings();
        for (int i = 0; i < station.fItems[ptExaminer].Count(); ++i) {
            const TCustomOSCEItem& item = station.fItems[ptExaminer][i];
            if (tickBoxes) {
                const TSheetArea* area = AreaNumbered(*exam.fClientDef, item.fFirstArea);
                const TSheetArea* last = AreaNumbered(*exam.fClientDef, item.fLastArea);
                QVERIFY(area != nullptr && last != nullptr);
                const int inset = item.fBorderWidth;
                for (int k = 0; k < labels.size(); ++k) {
                    const TSheetRect box {area->fRespRect.Left + k * column + inset,
                                          area->fRespRect.Top + inset,
                                          area->fRespRect.Left + (k + 1) * column - inset,
                                          last->fRect.Bottom - inset};
                    failure.clear();
                    if (!ShownInBox(words, box, labels.at(k), failure)) {
                        QVERIFY2(failure.isEmpty(), qPrintable(name + QStringLiteral(": ") + failure));
                        cut.append(QStringLiteral("%1 %2, tick-box heading: \"%3\"")
                                       .arg(terms.QuestionLabel)
                                       .arg(i + 1)
                                       .arg(labels.at(k)));
                    }
                }
                continue;
            }
            const TCustomOSCEResponse& response = item.Responses()[0];
            const TSheetArea* area = exam.fSheetDef->GetResponseArea(response.fFirstResp);
            QVERIFY(area != nullptr);
            for (int p = 0; p < response.fTextList.size(); ++p) {
                const TSheetRect box {area->fRespRect.Left + p * column,
                                      area->fRespRect.Top,
                                      area->fRespRect.Left + p * column + column / 2,
                                      area->fRespRect.Bottom};
                failure.clear();
                if (!ShownInBox(words, box, response.fTextList.at(p), failure)) {
                    QVERIFY2(failure.isEmpty(), qPrintable(name + QStringLiteral(": ") + failure));
                    cut.append(QStringLiteral("%1 %2, %3 1: \"%4\"")
                                   .arg(terms.QuestionLabel)
                                   .arg(i + 1)
                                   .arg(terms.ItemLabel, response.fTextList.at(p)));
                }
                // The right half of the column is the reader's box: nothing of the label there.
                const TSheetRect reader {box.Right, box.Top, box.Right + column / 2, box.Bottom};
                QVERIFY2(PdfTextIn(words, reader).isEmpty(), qPrintable(name + QStringLiteral(": the reader's box")));
            }
        }
        // The global rating's boxes: the form carries them, in the right half of each column where the reader reads;
        // a tick-box sheet, whose items' boxes the program draws, gets the rating's drawn there too.
        const QList<QImage> pages = RenderPdf(pdf);
        QVERIFY(!pages.isEmpty());
        for (const auto& special : station.fSpecials[ptExaminer]) {
            if (special->fKind != rtGrade) {
                continue;
            }
            const TSheetArea* area = exam.fSheetDef->GetResponseArea(special->fFirstResp);
            QVERIFY(area != nullptr);
            const int e = area->fRespRect.Bottom - area->fRespRect.Top;
            for (int p = 0; p < special->fTextList.size(); ++p) {
                const int left = area->fRespRect.Left + p * column + column / 2 + column / 4 - e / 4;
                const int top = area->fRespRect.Top + e / 4;
                const bool edge = qGray(pages.at(0).pixel(left + e / 4, top)) < 0x80;
                const bool inside = qGray(pages.at(0).pixel(left + e / 4, top + e / 4)) < 0x80;
                QVERIFY2(
                    edge == tickBoxes && !inside,
                    qPrintable(name + QStringLiteral(": the rating's box of \"%1\"").arg(special->fTextList.at(p))));
            }
        }

        // The long text cannot show whole in a box of one line of answers; every text cut is on the list, and
        // nothing else is.
        QVERIFY2(!cut.isEmpty(), qPrintable(name));
        QVERIFY2(cut.at(0).endsWith(u'"' + labels.at(0) + u'"'),
                 qPrintable(name + QStringLiteral(": ") + cut.join(u'|')));
        QStringList listed;
        for (const QString& entry : unfit) {
            QVERIFY2(entry.startsWith(QStringLiteral("Station 1 - History taking, Examiners' Sheet, ")),
                     qPrintable(entry));
            listed.append(entry.mid(QStringLiteral("Station 1 - History taking, Examiners' Sheet, ").size()));
        }
        QCOMPARE(listed, cut);
    }
}

VT_QTEST_MAIN(TTestStandardExam)
#include "TestStandardExam.moc"
