#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "foundation/ui/fraButtons.h"
#include "data/DatasetRoutines.h"
#include "data/ExamAudit.h"
#include "data/SqlUtilities.h"
#include "data/UpgradeDatabase.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "FirstIteration.h"
#include "Median.h"
#include "shell/CandidateImport.h"
#include "shell/CandidateImportSave.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/frmCandChild.h"
#include "shell/ui/frmFieldMap.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/model/SessionFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

// Importing a list of 10,000 candidates (number, name, centre, session) from a comma-separated file and from an
// .xlsx workbook into an empty examination, on SQLite and on the PostgreSQL test server (skipped when none runs):
// reading and checking the rows, then saving them with their audit entries as the window does. Window: the same
// list through the main window's Import command on the offscreen platform, as a user runs it, for candidates and for
// examiners: the main window shown with its status bar and the view docked in it, the file picked, the field map,
// and the progress window; timed from the field map's OK until the command returns, the view's reload after the save
// included. Beside them two floors: reading the same cells of the parsed file with a plain loop, and inserting the
// same rows and entries with bare prepared statements in one transaction.
// VT_BENCH_QUICK makes the list small.
namespace
{
    constexpr int Columns = 4;

    int RowCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 500 : 10000;
    }

    QString Cell(int row, int column)
    {
        switch (column) {
        case 0:
            return QString::number(row + 1);
        case 1:
            return QStringLiteral("Name %1").arg(row);
        case 2:
            return QStringLiteral("Centre %1").arg(row % 40);
        default:
            return QStringLiteral("S%1").arg(row % 4);
        }
    }

    const char* const Titles[Columns] = {"No", "Name", "Centre", "Session"};

    QString WriteCsv(const QDir& folder)
    {
        QByteArray text = "No,Name,Centre,Session\n";
        for (int row = 0; row < RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < Columns; ++column) {
                cells << Cell(row, column);
            }
            text += cells.join(u',').toUtf8() + '\n';
        }
        const QString path = folder.filePath(QStringLiteral("list.csv"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text);
        }
        return path;
    }

    QString WriteXlsx(const QDir& folder)
    {
        const QString path = folder.filePath(QStringLiteral("list.xlsx"));
        lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int column = 0; column < Columns; ++column) {
            worksheet_write_string(sheet, 0, lxw_col_t(column), Titles[column], nullptr);
        }
        for (int row = 0; row < RowCount(); ++row) {
            worksheet_write_number(sheet, lxw_row_t(row + 1), 0, row + 1, nullptr);
            for (int column = 1; column < Columns; ++column) {
                worksheet_write_string(
                    sheet, lxw_row_t(row + 1), lxw_col_t(column), Cell(row, column).toUtf8().constData(), nullptr);
            }
        }
        workbook_close(book);
        return path;
    }

    struct TFiles
    {
        QTemporaryDir Folder;
        QString Csv;
        QString Xlsx;
    };

    const TFiles& Files()
    {
        static const auto files = [] {
            auto made = std::make_unique<TFiles>();
            made->Csv = WriteCsv(QDir(made->Folder.path()));
            made->Xlsx = WriteXlsx(QDir(made->Folder.path()));
            return made;
        }();
        return *files;
    }

    // The import's own connection: the window run below makes the session's main connection.
    TDialectDatabases Databases(bcOwn, [](TestSupport::TTestDatabase& database) {
        ExecuteSQLResource(database.Db(), QStringLiteral("CREATETABLES"));
    });

    TImportColumns ListColumns()
    {
        TImportColumns columns;
        columns.CandNo = 0;
        columns.CandName = 1;
        columns.Centre = 2;
        columns.Session = 3;
        return columns;
    }

    void EmptyExam(QSqlDatabase& db)
    {
        ExecSql(db, QStringLiteral("DELETE FROM cands WHERE examno = 1"));
        ExecSql(db, QStringLiteral("DELETE FROM examiners WHERE examno = 1"));
        ExecSql(db, QStringLiteral("DELETE FROM audit"));
    }

    // The counters "first_ms" and "median_ms" of the iterations' times.
    void ReportFirstAndMedian(benchmark::State& state, std::vector<double> milliseconds)
    {
        if (milliseconds.empty()) {
            return;
        }
        state.counters["first_ms"] = milliseconds.front();
        state.counters["median_ms"] = MedianOf(std::move(milliseconds));
    }

    const char* DialectName(TSqlDialectKind kind)
    {
        return kind == TSqlDialectKind::skSQLite ? "SQLite" : "PostgreSQL";
    }

    // The window's way: the list read and checked, then saved in one transaction with the audit on (an entry per
    // person between the starting and the finishing line).
    void Import(benchmark::State& state, TSqlDialectKind kind, bool workbook)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        const QString fileName = workbook ? Files().Xlsx : Files().Csv;
        const TExamSettings terms;
        TExamAudit audit(*db);
        audit.SetUser(QStringLiteral("Administrator"));
        audit.SetExamNo(1);
        TFirstIteration& first =
            FirstIteration(std::string("Import/") + (workbook ? "Xlsx" : "Csv") + DialectName(kind));
        for (auto _ : state) {
            state.PauseTiming();
            EmptyExam(*db);
            state.ResumeTiming();
            first.Start();
            TSpreadsheetReader sheet;
            sheet.Open(fileName, AnsiToString);
            TCandidateImportSave store(db->connectionName(), QStringLiteral("cands"), 1);
            TCandidateImport reader(sheet, ListColumns(), TExtraFields(), false, terms);
            reader.SetZerosApart([&store](const QString& number) { return store.ZerosApart(number); });
            reader.ReadRows(
                1, [&store](const QString& number) { return store.RowsOnFile(number); }, true);
            if (!reader.Errors().isEmpty()) {
                state.SkipWithError("The list has errors");
                return;
            }
            TImportSaveOptions options;
            options.Label = terms.CandLabel;
            options.ExamLabel = terms.ExamLabel;
            benchmark::DoNotOptimize(store.Save(reader.People(), options, {}, &audit));
            first.Stop();
        }
        first.Report(state);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The program as a user has it while importing: a database with examination 1, the data modules and the session
    // on it, and the main window shown (the status bar, the side bar, the view docked) with the progress window the
    // import opens. One per dialect for the whole run.
    class TWindowRun final : public TSessionFixture
    {
    public:
        explicit TWindowRun(TSqlDialectKind kind)
            : FDatabase(kind)
        {
            QSqlDatabase& db = FDatabase.Db();
            UpgradeDatabaseIfNeeded(db, ufSilent);
            ExecSql(db,
                    QStringLiteral("INSERT INTO exams (examno, version, examname, status, style) "
                                   "VALUES (1, -1, 'Import', 1, 0)"));
            MakeSession(FDatabase);
            FGlobals->ConnectAtStartup();
            FGlobals->GetExamGlobals(1, {}, true);
            FGlobals->SetCurrentExam(1);
            FGlobals->User().fUserName = QStringLiteral("Administrator");
            FGlobals->User().fPrivileges.fCanModifyExam = true;
            FGlobals->SetTempFilesDir(FHome.Path());
            FGlobals->SetImportDir(Files().Folder.path());
            FWindow = std::make_unique<TfrmOSCEMain>();
            SetMainWindowPort(FWindow.get());
            FChild = std::make_unique<TfrmCandChild>();
            FWindow->SetChild(TfrmOSCEMain::cvCandidates, FChild.get(), [this] {
                FChild->SetMainWindow(FWindow.get());
                FChild->SetExam(FWindow->CurrentExamObject());
                FChild->SetExaminers(FWindow->Examiners());
            });
            FWindow->resize(1280, 800);
            FWindow->show();
            if (!QTest::qWaitForWindowExposed(FWindow.get())) {
                throw std::runtime_error("The main window was not shown");
            }
        }

        ~TWindowRun()
        {
            SetMainWindowPort(nullptr);
            FWindow->SetChild(TfrmOSCEMain::cvCandidates, nullptr);
            FChild.reset();
            FWindow.reset();
            CloseSession();
        }

        TWindowRun(const TWindowRun&) = delete;
        TWindowRun& operator=(const TWindowRun&) = delete;

        // Empties the examination's list and shows the view empty, as before a first import.
        void ShowEmptyView(bool examiners)
        {
            EmptyExam(FDatabase.Db());
            FGlobals->ExamSettings().LastCandRef = 0;
            FGlobals->ExamSettings().CandsImported = false;
            FGlobals->ExamSettings().ExaminersImported = false;
            FWindow->Actions().Action(examiners ? actViewExaminers : actViewCands)->trigger();
            FChild->RefreshData(nullptr);
            QCoreApplication::processEvents();
        }

        // Runs the Import command on the file; the time from the field map's OK until the command returned.
        double Import(const QString& fileName)
        {
            TestSupport::WhenShown<QFileDialog>([fileName](QFileDialog& picker) {
                picker.selectFile(fileName);
                QMetaObject::invokeMethod(&picker, "accept");
            });
            std::chrono::steady_clock::time_point ok;
            TestSupport::WhenShown<TfrmFieldMap>([&ok](TfrmFieldMap& map) {
                ok = std::chrono::steady_clock::now();
                map.fraButtons->btnOK->click();
            });
            FWindow->Actions().Action(actCandsImport)->trigger();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - ok).count();
        }

        int Rows(bool examiners)
        {
            return SqlScalar(FDatabase.Db(),
                             examiners ? QStringLiteral("SELECT COUNT(*) FROM examiners WHERE examno = 1")
                                       : QStringLiteral("SELECT COUNT(*) FROM cands WHERE examno = 1"))
                .toInt();
        }

        int ViewRows() const
        {
            return FChild->DataSet() != nullptr ? FChild->DataSet()->RecordCount() : -1;
        }

    private:
        TestSupport::TTempHome FHome;
        TestSupport::TTestDatabase FDatabase;
        std::unique_ptr<TfrmOSCEMain> FWindow;
        std::unique_ptr<TfrmCandChild> FChild;
    };

    // The program of one dialect at a time: the session and the data modules are the process's own.
    std::unique_ptr<TWindowRun> WindowRun;
    TSqlDialectKind WindowRunKind = TSqlDialectKind::skSQLite;

    // A user's import is one run in a program already started: few iterations, each timed from OK.
    void AsAUserRunsIt(benchmark::internal::Benchmark* run)
    {
        run->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    }

    void ImportThroughWindow(benchmark::State& state, TSqlDialectKind kind, bool workbook, bool examiners)
    {
        if (!DialectAvailable(state, kind)) {
            return;
        }
        if (!WindowRun || WindowRunKind != kind) {
            WindowRun.reset();
            WindowRun = std::make_unique<TWindowRun>(kind);
            WindowRunKind = kind;
        }
        TWindowRun* run = WindowRun.get();
        const QString fileName = workbook ? Files().Xlsx : Files().Csv;
        std::vector<double> times;
        for (auto _ : state) {
            run->ShowEmptyView(examiners);
            const double seconds = run->Import(fileName);
            state.SetIterationTime(seconds);
            times.push_back(seconds * 1000);
            if (run->Rows(examiners) != RowCount() || run->ViewRows() != RowCount()) {
                state.SkipWithError("The list was not imported");
                return;
            }
        }
        ReportFirstAndMedian(state, times);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The first floor: opening the file and reading the same cells, nothing else.
    void ReadFloor(benchmark::State& state, bool workbook)
    {
        const QString fileName = workbook ? Files().Xlsx : Files().Csv;
        for (auto _ : state) {
            TSpreadsheetReader sheet;
            sheet.Open(fileName, AnsiToString);
            qsizetype characters = 0;
            for (int row = 1; !sheet.CellText(row, 0).isEmpty(); ++row) {
                for (int column = 0; column < Columns; ++column) {
                    characters += sheet.CellText(row, column).trimmed().size();
                }
            }
            benchmark::DoNotOptimize(characters);
        }
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    // The second floor: the same rows and the same audit entries inserted with bare prepared statements in one
    // transaction.
    void InsertFloor(benchmark::State& state, TSqlDialectKind kind, bool examiners)
    {
        QSqlDatabase* db = Databases.Db(state, kind);
        if (db == nullptr) {
            return;
        }
        const QString table = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
        const QString label = examiners ? QStringLiteral("Examiner") : QStringLiteral("Candidate");
        const QString now = SqlDialectOf(*db).CurrentDateTime();
        std::vector<double> times;
        for (auto _ : state) {
            state.PauseTiming();
            EmptyExam(*db);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            TSqlTransaction transaction(*db);
            QSqlQuery insert(*db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, centre, examday, "
                                          "session, circuit, startstn, printed, extrafields) "
                                          "VALUES (1, ?, ?, ?, ?, ?, ?, ?, -1, 0, '')")
                               .arg(table));
            QSqlQuery audit(*db);
            audit.prepare(QStringLiteral("INSERT INTO audit (datetime, username, comment, examno) VALUES (%1, ?, ?, 1)")
                              .arg(now));
            const auto entry = [&audit](const QString& text) {
                audit.bindValue(0, QStringLiteral("Administrator"));
                audit.bindValue(1, text);
                audit.exec();
            };
            entry(QStringLiteral("Start importing %1 list into Exam 1.").arg(label));
            for (int row = 0; row < RowCount(); ++row) {
                insert.bindValue(0, row + 1);
                insert.bindValue(1, Cell(row, 0));
                insert.bindValue(2, Cell(row, 1));
                insert.bindValue(3, Cell(row, 2));
                insert.bindValue(4, CandidateNotUsed);
                insert.bindValue(5, Cell(row, 3));
                insert.bindValue(6, CandidateNotUsed);
                insert.exec();
                entry(QStringLiteral(" 1,\"%1\",\"%2\",\"%3\",\"%4\"")
                          .arg(row + 1)
                          .arg(Cell(row, 0), Cell(row, 1), Cell(row, 2)));
            }
            entry(QStringLiteral("Finished importing %1 list into Exam 1.").arg(label));
            transaction.Commit();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        ReportFirstAndMedian(state, times);
        state.SetItemsProcessed(state.iterations() * RowCount());
    }

    BENCHMARK_CAPTURE(Import, CsvSQLite, TSqlDialectKind::skSQLite, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Import, XlsxSQLite, TSqlDialectKind::skSQLite, true)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Import, CsvPostgreSQL, TSqlDialectKind::skPostgreSQL, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Import, XlsxPostgreSQL, TSqlDialectKind::skPostgreSQL, true)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadFloor, Csv, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ReadFloor, Xlsx, true)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(InsertFloor, SQLite, TSqlDialectKind::skSQLite, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(InsertFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL, false)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(InsertFloor, ExaminersSQLite, TSqlDialectKind::skSQLite, true)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(InsertFloor, ExaminersPostgreSQL, TSqlDialectKind::skPostgreSQL, true)
        ->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ImportThroughWindow, CsvSQLite, TSqlDialectKind::skSQLite, false, false)->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, XlsxSQLite, TSqlDialectKind::skSQLite, true, false)->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, ExaminersCsvSQLite, TSqlDialectKind::skSQLite, false, true)
        ->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, ExaminersXlsxSQLite, TSqlDialectKind::skSQLite, true, true)
        ->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, CsvPostgreSQL, TSqlDialectKind::skPostgreSQL, false, false)
        ->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, XlsxPostgreSQL, TSqlDialectKind::skPostgreSQL, true, false)
        ->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, ExaminersCsvPostgreSQL, TSqlDialectKind::skPostgreSQL, false, true)
        ->Apply(AsAUserRunsIt);
    BENCHMARK_CAPTURE(ImportThroughWindow, ExaminersXlsxPostgreSQL, TSqlDialectKind::skPostgreSQL, true, true)
        ->Apply(AsAUserRunsIt);
} // namespace

int main(int argc, char** argv)
{
    // The windows on the offscreen platform unless another is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] {
        WindowRun.reset();
        Databases.Clear();
    });
}
