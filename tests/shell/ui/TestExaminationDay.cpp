#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numeric>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/StandardFolders.h"
#include "foundation/TwRichText.h"
#include "foundation/UdlFile.h"
#include "foundation/ui/CheckComboBox.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/TwStringGrid.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmViewFile.h"
#include "foundation/ui/frmYesNoToAll.h"
#include "data/UpgradeDatabase.h"
#include "data/User.h"
#include "data/dmOSCEADOData.h"
#include "data/twDataset.h"
#include "data/twExamTable.h"
#include "model/CustomOSCEResponse.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEResponse.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/Printers.h"
#include "model/SessionInteraction.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "model/SheetIdRow.h"
#include "model/ui/frmMaintain.h"
#include "reporting/ui/frmExport.h"
#include "reporting/ui/frmFeedback.h"
#include "reporting/ui/frmPrintSetup.h"
#include "reporting/ui/frmScoreSelect.h"
#include "reporting/ui/frmSortOrder.h"
#include "scanning/ComParams.h"
#include "scanning/OMRParams.h"
#include "scanning/ScanErrorOptions.h"
#include "scanning/Scanner.h"
#include "scanning/ui/frmScanForm.h"
#include "scanning/ui/frmScanSummary.h"
#include "sheets/ui/frmOvpAlign.h"
#include "sheets/ui/frmPrintPreview.h"
#include "sheets/ui/frmStationPrintDialog.h"
#include "shell/StationCreation.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ProgramIcons.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmFieldMap.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "tests/model/StandInPrinters.h"
#include "tests/scanning/NCSReader.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/shell/ServiceRecorder.h"
#include "tests/shell/ui/AdministratorLogOn.h"
#include "tests/shell/ui/PrintedSheetReader.h"
#include "tests/shell/ui/ProgramRun.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    constexpr int ReaderPort = 4;
    constexpr int CandidateCount = 20;
    // The candidate (from 0) who did not come.
    constexpr int Absent = 6;
    // The sheet with a mark the reader cannot tell apart from another: this candidate's, at this station and item.
    constexpr int AmbiguousCandidate = 2;
    constexpr int AmbiguousStation = 2;
    constexpr int AmbiguousItem = 1;
    constexpr int AmbiguousExaminer = 2;
    // The station with a special response besides its global rating: a bonus mark for rapport.
    constexpr int SpecialStation = 2;
    constexpr int SpecialScore = 1;
    // How long the scanning window's counts may stand still before the run is taken for stuck (a sheet takes
    // seconds at rest, many times that on a loaded machine).
    constexpr qint64 ScanStallMs = 180000;
    // How long a scanning window whose run has ended may stand open with its counts before the run is taken for
    // ended early.
    constexpr qint64 ScanEndedMs = 5000;

    // The stations of the day: number, title, items, and whether it is a test station that counts towards nothing.
    struct TStationPlan
    {
        int Number = 0;
        const char* Title = "";
        int Items = 0;
        bool Test = false;
    };

    constexpr TStationPlan Plans[] = {
        {1, "History taking", 4, false},
        {2, "Chest examination", 3, false},
        {3, "Pilot station", 2, true},
    };

    // The examiners and the stations they mark: two at station 1, one at each of the others.
    struct TExaminerPlan
    {
        const char* Number = "";
        const char* Name = "";
        int Station = 0;
    };

    constexpr TExaminerPlan Examiners[] = {
        {"1101", "Dr Ames", 1},
        {"1102", "Dr Berg", 1},
        {"1103", "Dr Cole", 2},
        {"1104", "Dr Dunn", 3},
    };

    QList<int> StationExaminers(int station)
    {
        QList<int> examiners;
        for (int e = 0; e < int(std::size(Examiners)); ++e) {
            if (Examiners[e].Station == station) {
                examiners << e;
            }
        }
        return examiners;
    }

    QString CandidateNumber(int candidate)
    {
        return QString::number(1001 + candidate);
    }

    QString CandidateName(int candidate)
    {
        return QStringLiteral("Candidate %1").arg(QChar(u'A' + candidate));
    }

    // A fixed scatter, the same on every run, for marks spread as an examiner's are.
    int Scatter(std::initializer_list<int> values)
    {
        quint64 x = 0;
        for (const int value : values) {
            x = (x * 131 + quint64(value) + 7) % 1000003;
        }
        return int(((x * 2654435761ULL) % 4294967296ULL) >> 16);
    }

    // An examiner's mark: the box (from 0, scoring 0 "Not done", 1 "Partly done", 2 "Done") of an item.
    int ItemBox(int candidate, int station, int examiner, int item)
    {
        return Scatter({candidate, station, examiner, item}) % 3;
    }

    // Whether the examiner marked the special response.
    bool SpecialMarked(int candidate, int station, int examiner)
    {
        return station == SpecialStation && Scatter({candidate, station, examiner, 77}) % 2 == 0;
    }

    // The examiner's marks of the station's items added up.
    int ItemSum(int candidate, int station, int examiner)
    {
        int sum = 0;
        for (int item = 1; item <= Plans[station - 1].Items; ++item) {
            sum += ItemBox(candidate, station, examiner, item);
        }
        return sum;
    }

    // The global rating's box (from 0, "Fail" scoring 1 to "Very good" scoring 5): the examiner's impression
    // follows the marks, give or take a grade.
    int RatingBox(int candidate, int station, int examiner)
    {
        const int items = Plans[station - 1].Items;
        const int rating = (ItemSum(candidate, station, examiner) * 4 + items) / (2 * items)
                           + Scatter({candidate, station, examiner, 99}) % 3 - 1;
        return std::clamp(rating, 0, 4);
    }

    // Where scripts/examination-day.sh wants the day's documents and pictures of its windows; empty in the suite.
    QString OutputFolder()
    {
        return qEnvironmentVariable("VT_EXAMINATION_DAY_OUTPUT");
    }

    // Keeps a document of the day in the output folder.
    void Keep(const QString& file)
    {
        if (!OutputFolder().isEmpty()) {
            const QString target = OutputFolder() + u'/' + QFileInfo(file).fileName();
            QFile::remove(target);
            QFile::copy(file, target);
        }
    }

    // Where scripts/guide-screenshots.sh wants the user guide's pictures; empty otherwise.
    QString GuidePictureFolder()
    {
        return qEnvironmentVariable("VT_GUIDE_PICTURES");
    }

    // The guide's copy of a picture: no wider than a page's column, in 256 colours and fully compressed, so that the
    // repository stays light.
    void KeepForGuide(const QPixmap& picture, const QString& guideName)
    {
        if (GuidePictureFolder().isEmpty() || guideName.isEmpty()) {
            return;
        }
        constexpr int GuidePictureWidth = 720;
        QImage image = picture.toImage();
        if (image.width() > GuidePictureWidth) {
            image = image.scaledToWidth(GuidePictureWidth, Qt::SmoothTransformation);
        }
        image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        image.save(GuidePictureFolder() + u'/' + guideName + QStringLiteral(".png"), "PNG", 0);
    }

    // A picture of the window as the user sees it (on a display server, the screen where the window and the popup
    // shown over it lie) in the output folder, and its copy for the user guide when the guide's name is given.
    void Snapshot(QWidget& window, const QString& name, const QString& guideName = QString())
    {
        if (OutputFolder().isEmpty()) {
            return;
        }
        if (!QTest::qWaitForWindowExposed(&window)) {
            return;
        }
        QTest::qWait(300);
        QPixmap picture;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QRect shown = window.window()->frameGeometry();
            if (const QWidget* popup = QApplication::activePopupWidget()) {
                shown |= popup->frameGeometry();
            }
            picture = window.screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
        } else {
            picture = window.window()->grab();
        }
        picture.save(OutputFolder() + u'/' + name + QStringLiteral(".png"));
        KeepForGuide(picture, guideName);
    }

    // Whether anything is printed inside the rectangle (1/100 inch) of a page rendered at 100 dots per inch.
    bool Inked(const QImage& page, const TSheetRect& rect)
    {
        int dark = 0;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x) {
                dark += page.valid(x, y) && qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return dark > 20;
    }

    // The modal window shown now, of that type.
    template <class T> T* Shown()
    {
        return qobject_cast<T*>(QApplication::activeModalWidget());
    }

    // The review window ("Responses") shown now; by class name, as its header cannot share a file with the
    // station creation's.
    QWidget* ShownReview()
    {
        QWidget* window = QApplication::activeModalWidget();
        return window != nullptr && window->inherits("TfrmViewResp") ? window : nullptr;
    }

    // Tells which step of the day begins, so that scripts/examination-day.sh can name the one a failed run stopped
    // in, whether it failed a check, crashed or was stopped.
    void AnnounceStep(const char* step)
    {
        qInfo().noquote() << "The examination day's step:" << step;
    }

    QSqlDatabase MainDatabase()
    {
        return QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
    }
} // namespace

// An examination office's day on the program's own windows and commands, from a new database to the reports: the
// examination defined on the standard definitions, the candidates imported, the sheets printed to PDF and read back,
// the marked sheets fed through a reader on a pseudo-terminal (an ambiguous mark reviewed, a sheet cut off and fed
// again), the scores calculated and reported. What the reports say is worked out here from the marks placed.
class TTestExaminationDay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theExaminationDay_data();
    void theExaminationDay();

private:
    // Runs step every 20 ms while the windows are up until it answers true.
    void Act(std::function<bool()> step);
    void Road(TfrmOSCEMain& window);
    void DefineExamination(TfrmOSCEMain& window);
    void PictureItemInsertion(TfrmOSCEMain& window);
    void PictureListAndTools(TfrmOSCEMain& window);
    void AddStations(TOSCE& exam);
    void ImportCandidates(TfrmOSCEMain& window);
    void ImportExaminers(TfrmOSCEMain& window);
    // Writes the rows to a comma-separated file and imports it in the Candidates or the Examiners view.
    void ImportList(TfrmOSCEMain& window, TActionId view, const QString& name, const QStringList& lines);
    void PrintSheets(TfrmOSCEMain& window);
    void ScanSheets(TfrmOSCEMain& window);
    void SetPassMarks(TfrmOSCEMain& window);
    void PrintStationScores(TfrmOSCEMain& window);
    // "Results List" to the named document through the print set-up, the absent candidate and the examination's
    // figures asked for.
    void PrintResultsList(TfrmOSCEMain& window, const QString& file);
    void PrintResultsListToPdf(TfrmOSCEMain& window);
    void WriteResultsListToWorkbook(TfrmOSCEMain& window);
    void ExportScores(TfrmOSCEMain& window);
    void PrintSpecialSummary(TfrmOSCEMain& window);
    // adjust, when given, changes the export or list options before they are accepted.
    void AnswerReportDialogs(const QString& style,
                             const QString& file,
                             QStringList& boxes,
                             const std::function<void(TfrmExport&)>& adjust = {});
    // The expected results, by the rules the examination states.
    double StationScore(int candidate, int station) const;
    double StationGrade(int candidate, int station) const;
    double PassMark(int station) const;
    bool Passed(int candidate, int station) const;
    double Total(int candidate) const;
    // The mean and the standard deviation (of a sample) of the totals of the candidates present.
    std::pair<double, double> TotalsMeanAndDeviation() const;
    static void Mark(QImage& page, const TSheetDef& sheet, int line, int box);
    static std::vector<std::unique_ptr<TOSCEStation>> LoadStations(TOSCE& exam);
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    TAction* Command(TfrmOSCEMain& window, TActionId id);

    std::unique_ptr<TScanEnvironment> FEnvironment;
    std::unique_ptr<TNCSReader> FReader;
    std::unique_ptr<QTemporaryDir> FFolder;
    TAdministratorLogOn FLogOn;
    QTimer FActions;
    int FExamNo = 0;
    // The rendered pages of the printed sheets, by candidate reference and station.
    QMap<std::pair<int, int>, QImage> FPages;
    QMap<int, int> FCandRefs;     // candidate (from 0) -> reference
    QMap<int, int> FExaminerRefs; // examiner (from 0) -> reference
    // The score each response was marked with, by candidate reference, station, examiner reference, item and
    // response (item 0: response 1 the global rating, response 2 the special response).
    QMap<std::tuple<int, int, int, int, int>, int> FExpected;
    QElapsedTimer FClock;
    QStringList FTimes;
};

void TTestExaminationDay::init()
{
    // The program's icons, as its start sets them up, so that the pictures of its windows show them.
    UseProgramIconTheme();
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FExamNo = 0;
    FPages.clear();
    FCandRefs.clear();
    FExaminerRefs.clear();
    FExpected.clear();
    FTimes.clear();
    FEnvironment = std::make_unique<TScanEnvironment>();
    FFolder = std::make_unique<QTemporaryDir>();
    FReader = std::make_unique<TNCSReader>(ReaderPort, ncsStandard);
    TOMRParams omr;
    omr.Scanner = stNCSOpscan;
    omr.Config = ncsStandard;
    omr.SetParams();
    TComParams com;
    com.Port = ReaderPort;
    com.AutoDetectPort = false;
    com.SetParams();
}

void TTestExaminationDay::cleanup()
{
    FActions.stop();
    FReader.reset();
    FFolder.reset();
    FEnvironment.reset();
}

void TTestExaminationDay::Act(std::function<bool()> step)
{
    FActions.disconnect();
    FActions.setInterval(20);
    connect(&FActions, &QTimer::timeout, this, [this, step] {
        if (step()) {
            FActions.stop();
        }
    });
    FActions.start();
}

TAction* TTestExaminationDay::Command(TfrmOSCEMain& window, TActionId id)
{
    return window.Actions().Action(id);
}

QVariant TTestExaminationDay::Scalar(const QString& sql, const QVariantList& values)
{
    QSqlDatabase db = MainDatabase();
    return SqlScalar(db, sql, values);
}

void TTestExaminationDay::theExaminationDay_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
    QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
}

void TTestExaminationDay::theExaminationDay()
{
    QFETCH(TSqlDialectKind, kind);
    // On SQLite the first start makes the embedded default; a server's new database is named in the data-link file.
    std::unique_ptr<TestSupport::TTestDatabase> server;
    if (kind == TSqlDialectKind::skPostgreSQL) {
        if (!TestSupport::PostgresServer()) {
            QSKIP("No PostgreSQL test server");
        }
        server = std::make_unique<TestSupport::TTestDatabase>(kind);
        QVERIFY(UpgradeDatabaseIfNeeded(server->Db(), ufSilent));
        TestSupport::WriteDataLink(FindUdlFile(QString(), false), server->Params());
    }
    TStartupOptions options = ProgramStartOptions(FEnvironment->Home(), FLogOn);
    bool ran = false;
    WalkWhenShown(
        options, [this](TfrmOSCEMain& window) { Road(window); }, ran);
    // The start-up tells of the standard definitions it installed into the new database.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    AnnounceStep("start");
    FClock.start();
    QCOMPARE(RunVantrel(options), 0);
    QVERIFY(ran);
    server.reset();
    qInfo().noquote() << "The examination day:" << FTimes.join(QStringLiteral(", "));
}

void TTestExaminationDay::Road(TfrmOSCEMain& window)
{
    const auto lap = [this](const char* step) {
        FTimes << QStringLiteral("%1 %2 s").arg(QLatin1String(step)).arg(FClock.restart() / 1000.0, 0, 'f', 1);
        return !QTest::currentTestFailed();
    };
    lap("start");
    QVERIFY2(TMessageBox::LastText().endsWith(QStringLiteral("osce-station\nosce")),
             qPrintable(TMessageBox::LastText()));
    AnnounceStep("define");
    DefineExamination(window);
    if (!lap("define")) {
        return;
    }
    AnnounceStep("import");
    ImportCandidates(window);
    ImportExaminers(window);
    if (!lap("import")) {
        return;
    }
    if (!OutputFolder().isEmpty()) {
        PictureListAndTools(window);
    }
    AnnounceStep("print");
    PrintSheets(window);
    if (!lap("print")) {
        return;
    }
    AnnounceStep("scan");
    ScanSheets(window);
    if (!lap("scan")) {
        return;
    }
    AnnounceStep("pass marks");
    SetPassMarks(window);
    if (!lap("pass marks")) {
        return;
    }
    AnnounceStep("station scores");
    PrintStationScores(window);
    if (!lap("station scores")) {
        return;
    }
    AnnounceStep("results list");
    PrintResultsListToPdf(window);
    WriteResultsListToWorkbook(window);
    if (!lap("results list")) {
        return;
    }
    AnnounceStep("score export");
    ExportScores(window);
    lap("score export");
    AnnounceStep("special summary");
    PrintSpecialSummary(window);
    lap("special summary");
}

// "New Exam" in the examination list with the standard definitions the dialog proposes, the stations added as the
// station editor adds them, and the examination opened in the Stations view.
void TTestExaminationDay::DefineExamination(TfrmOSCEMain& window)
{
    QString sheet;
    TestSupport::WhenShown<TfrmExamNew>([&sheet](TfrmExamNew& chooser) {
        sheet = chooser.findChild<QComboBox*>(QStringLiteral("cbxSheet"))->currentText();
        chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Spring OSCE"));
        chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        TestSupport::WhenShown<TfrmExamEdit>([](TfrmExamEdit& editor) {
            Snapshot(editor, QStringLiteral("1-examination-editor"), QStringLiteral("examination-editor"));
            editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    });
    QVERIFY(Command(window, actExamNew)->isEnabled());
    Command(window, actExamNew)->trigger();
    QCOMPARE(sheet, QStringLiteral("Standard OSCE Station Sheet (A4)"));
    FExamNo = Scalar(QStringLiteral("SELECT MAX(examno) FROM exams")).toInt();
    QVERIFY(FExamNo > 0);
    QCOMPARE(window.CurrentExam(), FExamNo);
    QVERIFY(window.CurrentExamObject() != nullptr);
    AddStations(*window.CurrentExamObject());
    QVERIFY(Command(window, actExamOpen)->isEnabled());
    Command(window, actExamOpen)->trigger();
    QCOMPARE(Scalar(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = ?"), {FExamNo}).toInt(), 3);
    Snapshot(window, QStringLiteral("1-stations"), QStringLiteral("stations-view"));
    if (!OutputFolder().isEmpty()) {
        PictureItemInsertion(window);
    }
}

// For the pictures only: the first station's examiner sheet opened from the Stations view, with the page menu a
// right click on the question band opens, where items are added.
void TTestExaminationDay::PictureItemInsertion(TfrmOSCEMain& window)
{
    const TSheetArea* band = window.CurrentExamObject()->fClientDef->FirstQuestionArea();
    QVERIFY(band != nullptr);
    const QPoint centre((band->fRect.Left + band->fRect.Right) / 2, (band->fRect.Top + band->fRect.Bottom) / 2);
    TestSupport::WhenShown<TfrmPrintPreview>([centre](TfrmPrintPreview& preview) {
        const int dpi = preview.Bitmap().logicalDpiX();
        const QPoint at = centre * dpi / 100;
        auto* image = preview.findChild<QLabel*>(QStringLiteral("imgMain"));
        // The menu runs its own loop: the picture is taken and the menu closed from inside it.
        QTimer::singleShot(500, &preview, [&preview] {
            Snapshot(preview, QStringLiteral("1-examiner-sheet"), QStringLiteral("examiner-sheet"));
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menu->close();
            }
        });
        QMouseEvent press(
            QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(image, &press);
        preview.reject();
    });
    QVERIFY(Command(window, actStationExaminer)->isEnabled());
    Command(window, actStationExaminer)->trigger();
}

void TTestExaminationDay::AddStations(TOSCE& exam)
{
    for (const TStationPlan& plan : Plans) {
        TOSCEStation station(&exam);
        station.fExamNo = exam.fExamNo;
        station.CreateQuestion(exam, ptCandidate);
        station.Header().fNumber = plan.Number;
        station.SetTitle(QString::fromLatin1(plan.Title));
        station.StationDetail().fShortTitle = QString::number(plan.Number);
        station.StationDetail().fStnStyle = ossInteractive;
        station.fTestQn = plan.Test;
        station.fText[ptExaminer] = Rtf(QStringLiteral("Observe the candidate."));
        for (int i = 0; i < plan.Items; ++i) {
            TCustomOSCEItem& item = station.AddItem(ptExaminer);
            item.CreateItem(i);
            item.fText = Rtf(QStringLiteral("Item %1 of %2").arg(i + 1).arg(QString::fromLatin1(plan.Title)));
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(0);
            response.fText = Rtf(QStringLiteral("Step %1").arg(i + 1));
            response.fPrintText = true;
            response.fScoreList = exam.ScoreDetail().fResponseScore;
            response.fTextList = exam.ScoreDetail().fResponseText;
        }
        AddSheetResponses(station, exam, 0);
        if (plan.Number == SpecialStation) {
            // As the layout window adds one in a special area: after the global rating the sheet gave.
            TOSCEResponse& special = station.AddSpecial(ptExaminer);
            special.CreateResponse(station.fSpecials[ptExaminer].Count());
            special.fKind = rtSpecial;
            special.fText = Rtf(QStringLiteral("Excellent rapport"));
            special.fScoreList = {QString::number(SpecialScore)};
            special.fTextList = {QStringLiteral("Rapport")};
        }
        TtwExamTable stations(exam.fExamNo);
        stations.SetTableName(QStringLiteral("osce"));
        stations.SetIndexFieldNames(QStringLiteral("qnnumber"));
        stations.Open();
        QVERIFY(InsertNewStation(stations, station));
    }
}

// For the pictures only: the candidates' list as imported, the Options at the Names page and Database Maintenance.
void TTestExaminationDay::PictureListAndTools(TfrmOSCEMain& window)
{
    Command(window, actViewCands)->trigger();
    Snapshot(window, QStringLiteral("1-candidates"), QStringLiteral("candidates-list"));
    TestSupport::WhenShown<TfrmOptions>([](TfrmOptions& options) {
        options.SetActivePage(opgNames);
        Snapshot(options, QStringLiteral("1-options"), QStringLiteral("options"));
        options.reject();
    });
    Command(window, actToolsOptions)->trigger();
    TestSupport::WhenShown<TfrmMaintain>([](TfrmMaintain& maintenance) {
        Snapshot(maintenance, QStringLiteral("1-database-maintenance"), QStringLiteral("database-maintenance"));
        maintenance.reject();
    });
    Command(window, actToolsMaintain)->trigger();
}

// "Import" in a list view: the rows written to a comma-separated file, the file picked and the field map confirmed
// with the columns its names match.
void TTestExaminationDay::ImportList(TfrmOSCEMain& window,
                                     TActionId view,
                                     const QString& name,
                                     const QStringList& lines)
{
    // The guide's pictures show the list's file name: scripts/guide-screenshots.sh names a plain folder for it.
    const QString lists = qEnvironmentVariable("VT_EXAMINATION_DAY_LISTS");
    const QString file = QDir(lists.isEmpty() ? FFolder->path() : lists).filePath(name);
    {
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    Command(window, view)->trigger();
    TestSupport::WhenShown<QFileDialog>([file](QFileDialog& picker) {
        picker.selectFile(file);
        QMetaObject::invokeMethod(&picker, "accept");
    });
    TestSupport::WhenShown<TfrmFieldMap>([view](TfrmFieldMap& map) {
        if (view == actViewCands) {
            Snapshot(map, QStringLiteral("1-field-map"), QStringLiteral("field-map"));
        }
        for (QComboBox* combo : {map.cboCentre, map.cboCircuit, map.cboSession, map.cboDate, map.cboStartStn}) {
            if (combo->currentIndex() < 0) {
                combo->setCurrentIndex(combo->count() - 1);
            }
        }
        QCOMPARE(map.cboCandNo->currentText(), QStringLiteral("Number"));
        QCOMPARE(map.cboCandName->currentText(), QStringLiteral("Name"));
        map.fraButtons->btnOK->click();
    });
    QVERIFY(Command(window, actCandsImport)->isEnabled());
    Command(window, actCandsImport)->trigger();
}

// Twenty candidates, starting round the circuit.
void TTestExaminationDay::ImportCandidates(TfrmOSCEMain& window)
{
    QStringList lines {QStringLiteral("Number,Name,Start Station")};
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        lines << QStringLiteral("%1,%2,%3")
                     .arg(CandidateNumber(candidate), CandidateName(candidate))
                     .arg(candidate % 3 + 1);
    }
    ImportList(window, actViewCands, QStringLiteral("candidates.csv"), lines);
    QSqlDatabase db = MainDatabase();
    QSqlQuery rows =
        ExecSql(db, QStringLiteral("SELECT candref, candno, candname FROM cands WHERE examno = ?"), {FExamNo});
    while (rows.next()) {
        const int candidate = rows.value(1).toInt() - 1001;
        QVERIFY(candidate >= 0 && candidate < CandidateCount);
        QVERIFY2(!FCandRefs.contains(candidate), "one reference per candidate");
        QCOMPARE(rows.value(2).toString(), CandidateName(candidate));
        FCandRefs[candidate] = rows.value(0).toInt();
    }
    QCOMPARE(FCandRefs.size(), CandidateCount);
}

// The examiners, whose numbers they mark on their sheets.
void TTestExaminationDay::ImportExaminers(TfrmOSCEMain& window)
{
    QStringList lines {QStringLiteral("Number,Name")};
    for (const TExaminerPlan& examiner : Examiners) {
        lines << QStringLiteral("%1,%2").arg(QLatin1String(examiner.Number), QLatin1String(examiner.Name));
    }
    ImportList(window, actViewExaminers, QStringLiteral("examiners.csv"), lines);
    QSqlDatabase db = MainDatabase();
    QSqlQuery rows = ExecSql(db, QStringLiteral("SELECT candref, candno FROM examiners WHERE examno = ?"), {FExamNo});
    while (rows.next()) {
        for (int e = 0; e < int(std::size(Examiners)); ++e) {
            if (rows.value(1).toString() == QLatin1String(Examiners[e].Number)) {
                FExaminerRefs[e] = rows.value(0).toInt();
            }
        }
    }
    QCOMPARE(FExaminerRefs.size(), int(std::size(Examiners)));
}

// "Print" in the Stations view: every station's examiner sheets merged with the candidates, into a PDF whose pages
// are read back: one page per candidate and station, its identification row naming the candidate and station its
// header prints.
void TTestExaminationDay::PrintSheets(TfrmOSCEMain& window)
{
    Command(window, actViewStations)->trigger();
    const QString pdf = FFolder->filePath(QStringLiteral("sheets.pdf"));
    TestSupport::WhenShown<TfrmStationPrintDialog>([pdf](TfrmStationPrintDialog& dialog) {
        dialog.SetPrintChooser([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return std::optional<QString>(QString());
        });
        dialog.findChild<QRadioButton*>(QStringLiteral("rbExaminer"))->click();
        auto* merge = dialog.findChild<QCheckBox*>(QStringLiteral("chkMerge"));
        if (!merge->isChecked()) {
            merge->click();
        }
        // Pictured for the current station, as the window opens: All Stations offers every sheet type there is.
        Snapshot(dialog, QStringLiteral("2-print-exam"), QStringLiteral("print-exam"));
        if (!OutputFolder().isEmpty()) {
            // For the picture only: the alignment of a printer an office would have; the machine's printers are
            // given back after it.
            IPrinters* machine = &Printers();
            {
                const TStandInPrinters printers({QStringLiteral("Office Laser"), QStringLiteral("Reception Printer")},
                                                QStringLiteral("Office Laser"));
                TestSupport::WhenShown<TfrmOvpAlign>([](TfrmOvpAlign& align) {
                    Snapshot(align, QStringLiteral("2-align-overprinting"), QStringLiteral("align-overprinting"));
                    align.reject();
                });
                dialog.findChild<QPushButton*>(QStringLiteral("btnAlign"))->click();
            }
            SetPrinters(machine);
        }
        dialog.findChild<QRadioButton*>(QStringLiteral("rbAll"))->click();
        dialog.accept();
    });
    QVERIFY(Command(window, actStationPrint)->isEnabled());
    Command(window, actStationPrint)->trigger();
    QVERIFY2(QFile::exists(pdf), qPrintable(TMessageBox::LastText()));
    Keep(pdf);
    const QStringList texts = PdfPageTexts(pdf);
    const QList<QImage> pages = RenderPdf(pdf);
    if (texts.isEmpty() || pages.isEmpty()) {
        QSKIP("poppler's tools are not installed");
    }
    QCOMPARE(pages.size(), CandidateCount * 3);
    QCOMPARE(texts.size(), pages.size());
    const TSheetDef& sheet = *window.CurrentExamObject()->fSheetDef;
    const TPrintedSheetReader reader(sheet);
    QList<int> stationOfPage;
    for (int page = 0; page < pages.size(); ++page) {
        const QByteArray data = reader.Read(pages.at(page));
        const TSheetIdFields id = TSheetIdRow::Decode(QString::fromLatin1(data.left(sheet.fSheetIDLength)));
        stationOfPage.append(id.Station);
        QCOMPARE(id.Page, 1);
        QCOMPARE(id.Person, int(ptExaminer));
        const int candidate = FCandRefs.key(id.CandRef, -1);
        QVERIFY2(candidate >= 0, qPrintable(QStringLiteral("page %1: reference %2").arg(page + 1).arg(id.CandRef)));
        QVERIFY2(id.Station >= 1 && id.Station <= 3, qPrintable(QString::number(id.Station)));
        // What the header prints is what the marks say.
        QVERIFY2(texts.at(page).contains(CandidateNumber(candidate)), qPrintable(texts.at(page)));
        QVERIFY2(texts.at(page).contains(QLatin1String(Plans[id.Station - 1].Title)), qPrintable(texts.at(page)));
        QVERIFY2(!FPages.contains({id.CandRef, id.Station}), "one sheet per candidate and station");
        FPages[{id.CandRef, id.Station}] = pages.at(page);
    }
    // The sheets read whole on paper without texts: on the first sheet of each station every option label stands
    // whole in the half column beside its box, and the global rating line shows its text and its scale.
    const std::vector<std::unique_ptr<TOSCEStation>> stations = LoadStations(*window.CurrentExamObject());
    QSet<int> stationsRead;
    for (int page = 0; page < pages.size(); ++page) {
        if (stationsRead.contains(stationOfPage.at(page))) {
            continue;
        }
        stationsRead.insert(stationOfPage.at(page));
        const TOSCEStation& station = *stations.at(stationOfPage.at(page) - 1);
        const QList<TPdfWord> words = PdfPageWords(pdf, page + 1);
        QList<const TCustomOSCEResponse*> responses;
        for (const auto& item : station.fItems[ptExaminer]) {
            for (const auto& response : item->Responses()) {
                responses.append(response.get());
            }
        }
        for (const auto& special : station.fSpecials[ptExaminer]) {
            if (special->fKind == rtGrade) {
                responses.append(special.get());
                const TSheetArea* line = sheet.GetResponseArea(special->fFirstResp);
                QVERIFY(line != nullptr);
                QCOMPARE(PdfTextIn(words, line->fRect), QStringLiteral("Global rating of the candidate's performance"));
            }
        }
        for (const TCustomOSCEResponse* response : std::as_const(responses)) {
            const TSheetArea* line = sheet.GetResponseArea(response->fFirstResp);
            QVERIFY(line != nullptr);
            for (int box = 0; box < response->fTextList.size(); ++box) {
                const int left = line->fRespRect.Left + box * sheet.fColumnWidth;
                const TSheetRect label {
                    left, line->fRespRect.Top, left + sheet.fColumnWidth / 2, line->fRespRect.Bottom};
                QCOMPARE(PdfTextIn(words, label), response->fTextList.at(box));
            }
        }
    }
    QCOMPARE(stationsRead.size(), 3);
    // Printing laid every station out, the one with a special too: none reads as changed since.
    auto* grid = window.findChild<TTwDBGrid*>(QStringLiteral("dbgStations"));
    QVERIFY(grid != nullptr);
    const QAbstractItemModel& rows = *grid->model();
    int modified = -1;
    for (int column = 0; column < rows.columnCount(); ++column) {
        if (rows.headerData(column, Qt::Horizontal).toString() == QLatin1String("Modified")) {
            modified = column;
        }
    }
    QVERIFY(modified >= 0);
    QCOMPARE(rows.rowCount(), 3);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QCOMPARE(rows.index(row, modified).data().toString(), QStringLiteral("No"));
    }
}

// The examiner's pencil on a printed page: the box of a response line, in the half of its column where the reader
// reads, found from the sheet's area for that line as the layout drew it.
void TTestExaminationDay::Mark(QImage& page, const TSheetDef& sheet, int line, int box)
{
    for (const auto& area : sheet.fSheetAreas) {
        if ((area->fAreaKind == akResponse || area->fAreaKind == akGrade) && area->fResponseNo == line) {
            const TSheetRect& strip = area->fRespRect;
            const int x = strip.Left + box * sheet.fColumnWidth + sheet.fColumnWidth * 3 / 4;
            const int y = (strip.Top + strip.Bottom) / 2;
            QPainter pencil(&page);
            pencil.fillRect(QRect(x - 7, y - 4, 15, 9), Qt::black);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no response area on line %1").arg(line)));
}

// The stations as the print left them: every response on its line.
std::vector<std::unique_ptr<TOSCEStation>> TTestExaminationDay::LoadStations(TOSCE& exam)
{
    std::vector<std::unique_ptr<TOSCEStation>> loaded;
    TtwExamTable stations(exam.fExamNo);
    stations.SetTableName(QStringLiteral("osce"));
    stations.SetIndexFieldNames(QStringLiteral("qnnumber"));
    stations.Open();
    for (stations.First(); !stations.Eof(); stations.Next()) {
        auto station = std::make_unique<TOSCEStation>(&exam);
        station->fExamNo = exam.fExamNo;
        station->LoadFromFile(&stations);
        loaded.push_back(std::move(station));
    }
    return loaded;
}

// "Scan" in the Stations view with the reader on a pseudo-terminal: every present candidate's sheets, marked where
// the printed layout put the boxes. The first sheet breaks off mid-transfer and goes back on the stack; one sheet has
// two marks on a line, which stops it for review, where the operator takes the one the examiner meant.
void TTestExaminationDay::ScanSheets(TfrmOSCEMain& window)
{
    TOSCE& exam = *window.CurrentExamObject();
    const TSheetDef& sheet = *exam.fSheetDef;
    const TPrintedSheetReader reader(sheet);
    const std::vector<std::unique_ptr<TOSCEStation>> stations = LoadStations(exam);
    QCOMPARE(int(stations.size()), 3);
    // The special response's box is the one beside the special area where the print put its text.
    const TSheetArea* specialArea = nullptr;
    const QImage printed = FPages.value({FCandRefs[0], SpecialStation});
    for (const auto& area : sheet.fSheetAreas) {
        if (area->fAreaKind == akSpecial && specialArea == nullptr && Inked(printed, area->fRect)) {
            specialArea = area.get();
        }
    }
    QVERIFY2(specialArea != nullptr, "the special response is printed in a special area");
    QList<QByteArray> stack;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate == Absent) {
            continue;
        }
        for (const auto& station : stations) {
            const int number = station->Header().fNumber;
            for (const int examiner : StationExaminers(number)) {
                // A second examiner marks a copy of the candidate's sheet.
                QImage page = FPages.value({FCandRefs[candidate], number});
                QVERIFY(!page.isNull());
                const QLatin1String examinerNo(Examiners[examiner].Number);
                for (int digit = 0; digit < examinerNo.size(); ++digit) {
                    const TBufferScanField& field = reader.FieldAt(reader.ExaminerNoPosition(digit));
                    const QPoint centre = reader.Centre(field, examinerNo.at(digit).toLatin1() - '0');
                    QPainter(&page).fillRect(QRect(centre - QPoint(6, 4), QSize(13, 9)), Qt::black);
                }
                const auto key = [&](int item, int response) {
                    return std::tuple {FCandRefs[candidate], number, FExaminerRefs[examiner], item, response};
                };
                int itemNo = 1;
                for (const auto& item : station->fItems[ptExaminer]) {
                    const int line = item->Responses()[0].fFirstResp;
                    const int box = ItemBox(candidate, number, examiner, itemNo);
                    Mark(page, sheet, line, box);
                    if (candidate == AmbiguousCandidate && number == AmbiguousStation && itemNo == AmbiguousItem) {
                        Mark(page, sheet, line, (box + 1) % 3);
                    }
                    FExpected[key(itemNo, 1)] = box;
                    ++itemNo;
                }
                const int rating = RatingBox(candidate, number, examiner);
                Mark(page, sheet, station->fSpecials[ptExaminer][0].fFirstResp, rating);
                FExpected[key(0, 1)] = rating + 1;
                if (number == SpecialStation) {
                    const bool marked = SpecialMarked(candidate, number, examiner);
                    if (marked) {
                        const TSheetRect& box = specialArea->fRespRect;
                        const QPoint centre(box.Left + sheet.fColumnWidth * 3 / 4, (box.Top + box.Bottom) / 2);
                        QPainter(&page).fillRect(QRect(centre - QPoint(7, 4), QSize(15, 9)), Qt::black);
                    }
                    FExpected[key(0, 2)] = marked ? SpecialScore : 0;
                }
                stack << TNCSReader::Encode(ncsStandard, reader.ReaderImage(page));
            }
        }
    }
    QCOMPARE(stack.size(), (CandidateCount - 1) * int(std::size(Examiners)));

    // The office stops a sheet for review on marks that cannot be told apart only: a special response left blank is
    // no mark rather than a missing one.
    TScanErrorOptions errors;
    errors.Connection = MainDatabase();
    errors.Root = TGlobals::Instance()->MachineIni()->Root();
    QVERIFY(errors.GetScanErrorOptions());
    errors.ScanOptions = {soStopOnMulti, soErrorDialog};
    errors.SetScanErrorOptions();
    Command(window, actStationExamLock)->trigger();
    QVERIFY(Command(window, actStationScan)->isEnabled());
    FReader->CutNextSheetAfter = int(stack.first().size() / 2);
    for (const QByteArray& reply : stack) {
        FReader->QueueSheet(reply);
    }
    QStringList questions;
    bool fedAgain = false;
    bool reviewed = false;
    bool pictured = false;
    QString reviewStatus;
    QString rejected;
    QStringList boxes;
    Act([&] {
        if (auto* summary = Shown<TfrmScanSummary>()) {
            summary->accept();
            return false;
        }
        if (QWidget* review = ShownReview()) {
            reviewed = true;
            Snapshot(*review, QStringLiteral("4-review"), QStringLiteral("review"));
            auto* grid = review->findChild<TTwStringGrid*>(QStringLiteral("sgResponses"));
            reviewStatus = grid->item(grid->currentRow(), 2)->text();
            grid->setCurrentCell(grid->currentRow(), 3);
            auto* choice = review->findChild<TCheckComboBox*>(QStringLiteral("cbxResponses"));
            const int meant = ItemBox(AmbiguousCandidate, AmbiguousStation, AmbiguousExaminer, AmbiguousItem);
            choice->setCurrentIndex(meant);
            emit choice->activated(meant);
            // Queued: OK may ask a question of its own, which this step, still running, could not answer.
            QMetaObject::invokeMethod(
                review->findChild<TfraButtons*>()->btnOK, &QPushButton::click, Qt::QueuedConnection);
            return false;
        }
        if (auto* question = Shown<TfrmYesNoToAll>()) {
            // The second examiner's sheet of a station already read: scores of both examiners are kept.
            questions << question->lblMessage->text();
            question->chkDontAsk->setChecked(true);
            question->btnYes->click();
            return false;
        }
        if (auto* box = Shown<QMessageBox>();
            box != nullptr && box->text().startsWith(QStringLiteral("This sheet still has data errors."))) {
            // A special response left blank reads as no mark: the corrected sheet is saved as it stands.
            box->button(QMessageBox::Yes)->click();
            return false;
        }
        if (auto* box = Shown<QMessageBox>()) {
            boxes << box->text();
            if (box->text().contains(QStringLiteral("not responding")) && !fedAgain) {
                fedAgain = true;
                FReader->Reconnect();
                FReader->QueueSheet(stack.first());
                box->button(QMessageBox::Retry)->click();
            } else {
                box->reject();
            }
            return false;
        }
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            other != nullptr && Shown<TfrmScanForm>() == nullptr) {
            boxes << other->windowTitle();
            other->reject();
            return false;
        }
        if (auto* form = Shown<TfrmScanForm>()) {
            const QString accepted = form->findChild<QLineEdit*>(QStringLiteral("txGoodCount"))->text();
            if (accepted == QString::number(stack.size() / 2) && !pictured) {
                pictured = true;
                Snapshot(*form, QStringLiteral("3-scanning"), QStringLiteral("scanning"));
            }
            if (form->findChild<QLineEdit*>(QStringLiteral("txGoodCount"))->text() == QString::number(stack.size())) {
                rejected = form->findChild<QLineEdit*>(QStringLiteral("txBadCount"))->text();
                form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                return true;
            }
        }
        return false;
    });
    // A run that stops moving fails rather than hangs: the scanning window is cancelled once its counts have stood
    // still for three minutes, however long the whole run takes on a loaded machine.
    QTimer stall;
    QElapsedTimer sinceProgress;
    QString lastCounts;
    sinceProgress.start();
    connect(&stall, &QTimer::timeout, this, [&] {
        auto* form = Shown<TfrmScanForm>();
        const QString counts = form == nullptr
                                   ? QString()
                                   : form->findChild<QLineEdit*>(QStringLiteral("txGoodCount"))->text() + u'/'
                                         + form->findChild<QLineEdit*>(QStringLiteral("txBadCount"))->text();
        if (form == nullptr || counts != lastCounts) {
            lastCounts = counts;
            sinceProgress.restart();
            return;
        }
        const auto shown = [form](const char* name) {
            return form->findChild<QWidget*>(QLatin1String(name))->property("text").toString();
        };
        const QString state =
            QStringLiteral("%1 (\"%2\", \"%3\", \"%4\")")
                .arg(counts, shown("pnlScannerStatus"), shown("pnlUserAction"), shown("txLastSheetStatus"));
        // A run that ended before its last sheet (the reader given up in a box) leaves its window open with the
        // counts it reached: that is said at once rather than after the stall's wait.
        const bool ended = FActions.isActive() && form->Scanner() != nullptr && form->Scanner()->Cancelled();
        if (ended && sinceProgress.hasExpired(ScanEndedMs)) {
            boxes << QStringLiteral("the scan ended at ") + state;
            form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        } else if (sinceProgress.hasExpired(ScanStallMs)) {
            boxes << QStringLiteral("the scan stood still at ") + state;
            form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        }
    });
    stall.start(1000);
    Command(window, actStationScan)->trigger();
    stall.stop();
    FActions.stop();
    QVERIFY2(fedAgain, qPrintable(boxes.join(QStringLiteral(" | "))));
    QVERIFY2(reviewed, qPrintable(boxes.join(QStringLiteral(" | "))));
    QCOMPARE(reviewStatus, QStringLiteral(">"));
    QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral(" | "))));
    QCOMPARE(rejected, QStringLiteral("0"));
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(QStringLiteral("already scanned, but for a different Examiner")),
             qPrintable(questions.first()));

    // Every mark is filed under its candidate, station, examiner and response, and nothing for the absent candidate.
    QSqlDatabase db = MainDatabase();
    QSqlQuery rows = ExecSql(db,
                             QStringLiteral("SELECT candref, qnnumber, examinerno, itemnumber, responseno, score, "
                                            "sheettype FROM candresps WHERE examno = ?"),
                             {FExamNo});
    int count = 0;
    while (rows.next()) {
        const std::tuple key {rows.value(0).toInt(),
                              rows.value(1).toInt(),
                              rows.value(2).toInt(),
                              rows.value(3).toInt(),
                              rows.value(4).toInt()};
        const QString where = QStringLiteral("candidate %1 station %2 examiner %3 item %4 response %5")
                                  .arg(std::get<0>(key))
                                  .arg(std::get<1>(key))
                                  .arg(std::get<2>(key))
                                  .arg(std::get<3>(key))
                                  .arg(std::get<4>(key));
        QVERIFY2(FExpected.contains(key), qPrintable(where));
        QVERIFY2(rows.value(5).toDouble() == FExpected.value(key),
                 qPrintable(where + QStringLiteral(": %1 stored").arg(rows.value(5).toDouble())));
        QCOMPARE(rows.value(6).toInt(), int(ptExaminer));
        ++count;
    }
    QCOMPARE(count, int(FExpected.size()));
}

// A station's score is the sum of its items' marked boxes and of a special response marked, the marks of both
// examiners added where two mark it; the global rating scores apart, as the station's grade, the mean of the
// examiners' ratings.
double TTestExaminationDay::StationScore(int candidate, int station) const
{
    double sum = 0;
    for (const int examiner : StationExaminers(station)) {
        sum += ItemSum(candidate, station, examiner) + (SpecialMarked(candidate, station, examiner) ? SpecialScore : 0);
    }
    return sum;
}

double TTestExaminationDay::StationGrade(int candidate, int station) const
{
    double sum = 0;
    for (const int examiner : StationExaminers(station)) {
        sum += RatingBox(candidate, station, examiner) + 1;
    }
    return sum / StationExaminers(station).size();
}

// The borderline pass mark: the station's scores regressed on its grade over the candidates present, read at the
// rating 2, "Borderline". A test station counts towards nothing and gets no proposal: it keeps 0.
double TTestExaminationDay::PassMark(int station) const
{
    if (Plans[station - 1].Test) {
        return 0;
    }
    double sumX = 0;
    double sumY = 0;
    int n = 0;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate != Absent) {
            sumX += StationGrade(candidate, station);
            sumY += StationScore(candidate, station);
            ++n;
        }
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double sxy = 0;
    double sxx = 0;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate != Absent) {
            const double x = StationGrade(candidate, station) - meanX;
            sxy += x * (StationScore(candidate, station) - meanY);
            sxx += x * x;
        }
    }
    const double beta = sxy / sxx;
    return meanY - meanX * beta + beta * 2;
}

// A station is passed with a score at its pass mark or above; without a pass mark, with any score above 0.
bool TTestExaminationDay::Passed(int candidate, int station) const
{
    const double mark = PassMark(station);
    return qAbs(mark) <= 1e-4 ? StationScore(candidate, station) > 0 : StationScore(candidate, station) >= mark;
}

// The total leaves the test station out.
double TTestExaminationDay::Total(int candidate) const
{
    double total = 0;
    for (const TStationPlan& plan : Plans) {
        if (!plan.Test) {
            total += StationScore(candidate, plan.Number);
        }
    }
    return total;
}

std::pair<double, double> TTestExaminationDay::TotalsMeanAndDeviation() const
{
    double sum = 0;
    double squares = 0;
    int n = 0;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate != Absent) {
            sum += Total(candidate);
            squares += Total(candidate) * Total(candidate);
            ++n;
        }
    }
    const double mean = sum / n;
    return {mean, std::sqrt((squares - n * mean * mean) / (n - 1))};
}

// "Calculate Pass Marks" in the Stations view, the examination unlocked: the borderline proposal confirmed and stored.
void TTestExaminationDay::SetPassMarks(TfrmOSCEMain& window)
{
    // Pass marks change while the examination is open again; unlocking it after scanning asks first.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Command(window, actStationExamUnlock)->trigger();
    QVERIFY2(TMessageBox::LastText().startsWith(QStringLiteral("Are you sure you want to unlock the Exam?")),
             qPrintable(TMessageBox::LastText()));
    QString proposal;
    Act([&proposal] {
        if (auto* style = Shown<TfrmScoreSelect>()) {
            style->findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
        } else if (auto* viewer = Shown<TfrmViewFile>()) {
            proposal = viewer->Strings().join(u'|');
            viewer->btnOK->click();
        }
        return false;
    });
    QVERIFY(Command(window, actStationSetPassMarks)->isEnabled());
    Command(window, actStationSetPassMarks)->trigger();
    FActions.stop();
    for (const TStationPlan& plan : Plans) {
        if (!plan.Test) {
            const QString line = QStringLiteral("Station %1: %2 (currently 0)")
                                     .arg(plan.Number)
                                     .arg(QString::number(PassMark(plan.Number), 'f', 4));
            QVERIFY2(proposal.contains(line), qPrintable(proposal));
        }
    }
    for (const TStationPlan& plan : Plans) {
        const double stored = Scalar(QStringLiteral("SELECT passmark FROM osce WHERE examno = ? AND qnnumber = ?"),
                                     {FExamNo, plan.Number})
                                  .toDouble();
        QVERIFY2(qAbs(stored - PassMark(plan.Number)) < 1e-3,
                 qPrintable(QStringLiteral("station %1: %2 stored, %3 expected")
                                .arg(plan.Number)
                                .arg(stored)
                                .arg(PassMark(plan.Number))));
    }
}

// The report windows answered as an office would: in the report options the candidate's number and name shown,
// sorted by number, in the style asked for; the scoring style as it stands; the print set-up to a PDF file; the
// export options into a file; every other box closed and noted.
void TTestExaminationDay::AnswerReportDialogs(const QString& style,
                                              const QString& file,
                                              QStringList& boxes,
                                              const std::function<void(TfrmExport&)>& adjust)
{
    Act([this, style, file, &boxes, adjust] {
        if (auto* order = Shown<TfrmSortOrder>()) {
            auto* details = order->findChild<QListWidget*>(QStringLiteral("lstDetails"));
            for (int row = 0; row < details->count(); ++row) {
                const QString caption = details->item(row)->text();
                const bool wanted =
                    caption == QStringLiteral("Candidate Number") || caption == QStringLiteral("Candidate Name");
                details->item(row)->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
            }
            for (QRadioButton* button : order->findChildren<QRadioButton*>()) {
                if (button->text() == style || button->text() == QStringLiteral("Candidate Number")) {
                    button->click();
                }
            }
            Snapshot(*order, QStringLiteral("5-report-options"), QStringLiteral("report-options"));
            order->accept();
        } else if (auto* scoring = Shown<TfrmScoreSelect>()) {
            scoring->findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
        } else if (auto* setup = Shown<TfrmPrintSetup>()) {
            setup->findChild<QRadioButton*>(QStringLiteral("rbFile"))->click();
            setup->findChild<QLineEdit*>(QStringLiteral("edtFile"))->setText(file);
            setup->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        } else if (auto* options = Shown<TfrmExport>()) {
            auto* columns = options->findChild<QListWidget*>(QStringLiteral("lvFields"));
            const QStringList wanted {QStringLiteral("Candidate Number"),
                                      QStringLiteral("Candidate Name"),
                                      QStringLiteral("Response Scores"),
                                      QStringLiteral("Station Scores"),
                                      QStringLiteral("Count of Passed and Failed Stations"),
                                      QStringLiteral("Exam Raw Score")};
            for (int row = 0; row < columns->count(); ++row) {
                columns->item(row)->setCheckState(wanted.contains(columns->item(row)->text()) ? Qt::Checked
                                                                                              : Qt::Unchecked);
            }
            if (auto* names = options->findChild<QCheckBox*>(QStringLiteral("chkFieldNames")); !names->isChecked()) {
                names->click();
            }
            options->findChild<QLineEdit*>(QStringLiteral("edtFileName"))->setText(file);
            if (adjust) {
                adjust(*options);
            }
            options->accept();
        } else if (auto* box = Shown<QMessageBox>()) {
            boxes << box->text();
            box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click() : box->reject();
        } else if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                   other != nullptr && !other->inherits("TfrmPleaseWait")) {
            boxes << other->windowTitle();
            other->reject();
        }
        return false;
    });
}

// "Station Scores" to a PDF, read back: a line per candidate present, in number order, with the score of each
// assessed station and the total; the absent candidate and the test station nowhere.
void TTestExaminationDay::PrintStationScores(TfrmOSCEMain& window)
{
    const QString pdf = FFolder->filePath(QStringLiteral("station-scores.pdf"));
    QStringList boxes;
    AnswerReportDialogs(QStringLiteral("Station Scores"), pdf, boxes);
    QVERIFY(Command(window, actPrintStationScores)->isEnabled());
    Command(window, actPrintStationScores)->trigger();
    FActions.stop();
    QVERIFY2(QFile::exists(pdf), qPrintable(boxes.join(u'|')));
    Keep(pdf);
    const QStringList texts = PdfPageTexts(pdf);
    if (texts.isEmpty()) {
        QSKIP("poppler's tools are not installed");
    }
    QCOMPARE(texts.size(), 1);
    const QString& page = texts.first();
    QVERIFY2(page.contains(QStringLiteral("Spring OSCE")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Raw Score - Add Examiners' Scores")), qPrintable(page));
    // The heading names the assessed stations only.
    static const QRegularExpression heading(QStringLiteral("^\\s*No\\.\\s+Candidate Name\\s+1\\s+2\\s+Score\\s*$"),
                                            QRegularExpression::MultilineOption);
    QVERIFY2(heading.match(page).hasMatch(), qPrintable(page));
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d{4})\\s+(Candidate [A-Z])\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*$"),
        QRegularExpression::MultilineOption);
    QList<int> listed;
    for (auto match = row.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        const int candidate = line.captured(1).toInt() - 1001;
        listed << candidate;
        QCOMPARE(line.captured(2), CandidateName(candidate));
        QCOMPARE(line.captured(3).toDouble(), StationScore(candidate, 1));
        QCOMPARE(line.captured(4).toDouble(), StationScore(candidate, 2));
        QCOMPARE(line.captured(5).toDouble(), Total(candidate));
    }
    QList<int> present;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate != Absent) {
            present << candidate;
        }
    }
    QCOMPARE(listed, present);
}

void TTestExaminationDay::PrintResultsList(TfrmOSCEMain& window, const QString& file)
{
    QStringList boxes;
    AnswerReportDialogs(QString(), file, boxes, [](TfrmExport& options) {
        for (const char* name : {"chkAbsentees", "chkExamStats"}) {
            auto* box = options.findChild<QCheckBox*>(QLatin1String(name));
            QVERIFY2(box->isVisible(), name);
            box->setChecked(true);
        }
    });
    QVERIFY(Command(window, actResultsList)->isEnabled());
    Command(window, actResultsList)->trigger();
    FActions.stop();
    QVERIFY2(QFile::exists(file), qPrintable(boxes.join(u'|')));
    Keep(file);
}

// The results list printed to PDF, read back: the examination's mean and standard deviation of the totals above the
// table, then every candidate in the order imported with the total, the absent candidate without one.
void TTestExaminationDay::PrintResultsListToPdf(TfrmOSCEMain& window)
{
    const QString pdf = FFolder->filePath(QStringLiteral("results-list.pdf"));
    PrintResultsList(window, pdf);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QStringList texts = PdfPageTexts(pdf);
    if (texts.isEmpty()) {
        QSKIP("poppler's tools are not installed");
    }
    const QString all = texts.join(u'\n');
    QVERIFY2(texts.first().contains(QStringLiteral("Results List")), qPrintable(texts.first()));
    const auto [mean, deviation] = TotalsMeanAndDeviation();
    static const QRegularExpression figures(
        QStringLiteral("Exam Mean:\\s+(\\S+)\\s.*\\n.*Exam Standard Deviation:\\s+(\\S+)\\s"));
    const QRegularExpressionMatch stated = figures.match(texts.first());
    QVERIFY2(stated.hasMatch(), qPrintable(texts.first()));
    QCOMPARE(stated.captured(1), QString::number(mean, 'f', 2));
    QCOMPARE(stated.captured(2), QString::number(deviation, 'f', 2));
    static const QRegularExpression heading(QStringLiteral("^\\s*Number\\s+Name\\s+Score\\s*$"),
                                            QRegularExpression::MultilineOption);
    QVERIFY2(heading.match(texts.first()).hasMatch(), qPrintable(texts.first()));
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d{4})\\s+(Candidate [A-Z])(?:[ \\t]+(\\S+))?[ \\t]*$"),
                                        QRegularExpression::MultilineOption);
    QList<int> listed;
    for (auto match = row.globalMatch(all); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        const int candidate = line.captured(1).toInt() - 1001;
        listed << candidate;
        QCOMPARE(line.captured(2), CandidateName(candidate));
        QCOMPARE(line.captured(3), candidate == Absent ? QString() : QString::number(Total(candidate), 'f', 2));
    }
    QList<int> everyone(CandidateCount);
    std::iota(everyone.begin(), everyone.end(), 0);
    QCOMPARE(listed, everyone);
}

// The results list written to a workbook through the same print set-up, read back with the spreadsheet reader: a
// row per printed line, a cell per column.
void TTestExaminationDay::WriteResultsListToWorkbook(TfrmOSCEMain& window)
{
    const QString workbook = FFolder->filePath(QStringLiteral("results-list.xlsx"));
    PrintResultsList(window, workbook);
    if (QTest::currentTestFailed()) {
        return;
    }
    TSpreadsheetReader reader;
    reader.Open(workbook, AnsiToString);
    const auto [mean, deviation] = TotalsMeanAndDeviation();
    bool meanStated = false;
    bool headed = false;
    QList<int> listed;
    static const QRegularExpression number(QStringLiteral("^\\d{4}$"));
    for (int r = 0; r < reader.RowCount(); ++r) {
        const QString first = reader.CellText(r, 0).trimmed();
        if (first.startsWith(QStringLiteral("Exam Mean:"))) {
            meanStated = true;
            QVERIFY2(first.contains(QString::number(mean, 'f', 2)), qPrintable(first));
        } else if (first == QStringLiteral("Number")) {
            headed = true;
            QCOMPARE(reader.CellText(r, 1), QStringLiteral("Name"));
            QCOMPARE(reader.CellText(r, 2), QStringLiteral("Score"));
        } else if (number.match(first).hasMatch()) {
            const int candidate = first.toInt() - 1001;
            listed << candidate;
            QCOMPARE(reader.CellText(r, 1), CandidateName(candidate));
            QCOMPARE(reader.CellText(r, 2).trimmed(),
                     candidate == Absent ? QString() : QString::number(Total(candidate), 'f', 2));
        }
    }
    QVERIFY(meanStated);
    QVERIFY(headed);
    QList<int> everyone(CandidateCount);
    std::iota(everyone.begin(), everyone.end(), 0);
    QCOMPARE(listed, everyone);
}

// "Export" of the scores to a comma-separated file, read back.
void TTestExaminationDay::ExportScores(TfrmOSCEMain& window)
{
    const QString csv = FFolder->filePath(QStringLiteral("scores.csv"));
    QStringList boxes;
    AnswerReportDialogs(QString(), csv, boxes);
    QVERIFY(Command(window, actExportScores)->isEnabled());
    Command(window, actExportScores)->trigger();
    FActions.stop();
    QFile file(csv);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(boxes.join(u'|')));
    Keep(csv);
    QVERIFY2(boxes.size() == 1 && boxes.first().startsWith(QStringLiteral("Export complete.")),
             qPrintable(boxes.join(u'|')));
    // Quoted values without commas inside but in the headings: the lines split on the quotes.
    const auto fields = [](const QByteArray& line) {
        QStringList values = QString::fromLatin1(line.trimmed()).split(QStringLiteral("\",\""));
        values.first().remove(0, 1);
        values.last().chop(1);
        return values;
    };
    const QStringList header = fields(file.readLine());
    const auto column = [&header](const QString& name) {
        const auto index = int(header.indexOf(name));
        if (index < 0) {
            qWarning().noquote() << "no column" << name << "in" << header;
        }
        return index;
    };
    QList<int> listed;
    while (!file.atEnd()) {
        const QStringList values = fields(file.readLine());
        QCOMPARE(values.size(), header.size());
        const int candidate = values.value(column(QStringLiteral("Candidate Number"))).toInt() - 1001;
        listed << candidate;
        QCOMPARE(values.value(column(QStringLiteral("Candidate Name"))), CandidateName(candidate));
        int passed = 0;
        for (const TStationPlan& plan : Plans) {
            if (plan.Test) {
                // Left out with the totals: no column of its own.
                QVERIFY(!header.contains(QStringLiteral("Station %1 Score").arg(plan.Number)));
                continue;
            }
            for (int item = 1; item <= plan.Items; ++item) {
                double sum = 0;
                for (const int examiner : StationExaminers(plan.Number)) {
                    sum += ItemBox(candidate, plan.Number, examiner, item);
                }
                const QString name =
                    QStringLiteral("Station %1, Examiner Question %2, Response 1 Score").arg(plan.Number).arg(item);
                QCOMPARE(values.value(column(name)), QString::number(sum, 'f', 2));
            }
            QCOMPARE(values.value(column(QStringLiteral("Station %1 Score").arg(plan.Number))),
                     QString::number(StationScore(candidate, plan.Number), 'f', 2));
            passed += Passed(candidate, plan.Number) ? 1 : 0;
        }
        QCOMPARE(values.value(column(QStringLiteral("Exam Raw Score"))), QString::number(Total(candidate), 'f', 2));
        QCOMPARE(values.value(column(QStringLiteral("Stations Passed"))).toInt(), passed);
        QCOMPARE(values.value(column(QStringLiteral("Stations Failed"))).toInt(), 2 - passed);
    }
    QList<int> present;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        if (candidate != Absent) {
            present << candidate;
        }
    }
    QCOMPARE(listed, present);
}

// The special feedback report's summary only, to a PDF, read back: the special response counts the candidates whose
// examiner marked it on the sheet, not every candidate whose sheet was read.
void TTestExaminationDay::PrintSpecialSummary(TfrmOSCEMain& window)
{
    const QString pdf = FFolder->filePath(QStringLiteral("special-summary.pdf"));
    QStringList boxes;
    Act([&pdf, &boxes] {
        if (auto* feedback = Shown<TfrmFeedback>()) {
            feedback->findChild<QComboBox*>(QStringLiteral("cbxReportStyle"))
                ->setCurrentIndex(TfrmFeedback::SpecialReportNo);
            feedback->findChild<QCheckBox*>(QStringLiteral("chkSummary"))->setChecked(true);
            feedback->findChild<QLineEdit*>(QStringLiteral("edtSpecials"))->setText(QStringLiteral("0"));
            feedback->findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
        } else if (auto* scoring = Shown<TfrmScoreSelect>()) {
            scoring->findChild<QDialogButtonBox*>(QStringLiteral("btnButtons"))->button(QDialogButtonBox::Ok)->click();
        } else if (auto* setup = Shown<TfrmPrintSetup>()) {
            setup->findChild<QRadioButton*>(QStringLiteral("rbFile"))->click();
            setup->findChild<QLineEdit*>(QStringLiteral("edtFile"))->setText(pdf);
            setup->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        } else if (auto* box = Shown<QMessageBox>()) {
            boxes << box->text();
            box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click() : box->reject();
        } else if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                   other != nullptr && !other->inherits("TfrmPleaseWait")) {
            boxes << other->windowTitle();
            other->reject();
        }
        return false;
    });
    QVERIFY(Command(window, actFeedback)->isEnabled());
    Command(window, actFeedback)->trigger();
    FActions.stop();
    QVERIFY2(QFile::exists(pdf), qPrintable(boxes.join(u'|')));
    Keep(pdf);
    const QStringList texts = PdfPageTexts(pdf);
    if (texts.isEmpty()) {
        QSKIP("poppler's tools are not installed");
    }
    QCOMPARE(texts.size(), 1);
    int marked = 0;
    for (int candidate = 0; candidate < CandidateCount; ++candidate) {
        bool any = false;
        for (const int examiner : StationExaminers(SpecialStation)) {
            any = any || SpecialMarked(candidate, SpecialStation, examiner);
        }
        marked += candidate != Absent && any ? 1 : 0;
    }
    QVERIFY(marked > 0 && marked < CandidateCount - 1);
    static const QRegularExpression count(QStringLiteral("^\\s*Excellent rapport\\s+(\\d+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch stated = count.match(texts.first());
    QVERIFY2(stated.hasMatch(), qPrintable(texts.first()));
    QCOMPARE(stated.captured(1).toInt(), marked);
}

VT_QTEST_MAIN(TTestExaminationDay)
#include "TestExaminationDay.moc"
