#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "data/DatasetRoutines.h"
#include "data/ExamAudit.h"
#include "data/SqlUtilities.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "DialectBench.h"
#include "FirstIteration.h"
#include "shell/CandidateImport.h"
#include "shell/CandidateImportSave.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// Importing a list of 10,000 candidates (number, name, centre, session) from a comma-separated file and from an
// .xlsx workbook into an empty examination, on SQLite and on the PostgreSQL test server (skipped when none runs):
// reading and checking the rows, then saving them with their audit entries as the window does. Beside it two
// floors: reading the same cells of the parsed file with a plain loop, and inserting the same rows and entries with
// bare prepared statements in one transaction.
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

    std::map<TSqlDialectKind, std::unique_ptr<TestSupport::TTestDatabase>> Databases;

    QSqlDatabase* Database(benchmark::State& state, TSqlDialectKind kind)
    {
        if (!DialectAvailable(state, kind)) {
            return nullptr;
        }
        auto& database = Databases[kind];
        if (!database) {
            database = std::make_unique<TestSupport::TTestDatabase>(kind);
            ExecuteSQLResource(database->Db(), QStringLiteral("CREATETABLES"));
        }
        return &database->Db();
    }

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
        ExecSql(db, QStringLiteral("DELETE FROM audit"));
    }

    const char* DialectName(TSqlDialectKind kind)
    {
        return kind == TSqlDialectKind::skSQLite ? "SQLite" : "PostgreSQL";
    }

    // The window's way: the list read and checked, then saved in one transaction with the audit on (an entry per
    // person between the starting and the finishing line).
    void Import(benchmark::State& state, TSqlDialectKind kind, bool workbook)
    {
        QSqlDatabase* db = Database(state, kind);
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
            reader.ReadRows(
                1, [&store](const QString& number) { return store.OnFile(number); }, true);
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
void InsertFloor(benchmark::State& state, TSqlDialectKind kind)
{
    QSqlDatabase* db = Database(state, kind);
    if (db == nullptr) {
        return;
    }
    TFirstIteration& first = FirstIteration(std::string("InsertFloor/") + DialectName(kind));
    const QString now = SqlDialectOf(*db).CurrentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        EmptyExam(*db);
        state.ResumeTiming();
        first.Start();
        TSqlTransaction transaction(*db);
        QSqlQuery insert(*db);
        insert.prepare(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, "
                                      "session, circuit, startstn, printed, extrafields) "
                                      "VALUES (1, ?, ?, ?, ?, ?, ?, ?, -1, 0, '')"));
        QSqlQuery audit(*db);
        audit.prepare(
            QStringLiteral("INSERT INTO audit (datetime, username, comment, examno) VALUES (%1, ?, ?, 1)").arg(now));
        const auto entry = [&audit](const QString& text) {
            audit.bindValue(0, QStringLiteral("Administrator"));
            audit.bindValue(1, text);
            audit.exec();
        };
        entry(QStringLiteral("Start importing Candidate list into Exam 1."));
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
        entry(QStringLiteral("Finished importing Candidate list into Exam 1."));
        transaction.Commit();
        first.Stop();
    }
    first.Report(state);
    state.SetItemsProcessed(state.iterations() * RowCount());
}

BENCHMARK_CAPTURE(Import, CsvSQLite, TSqlDialectKind::skSQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, XlsxSQLite, TSqlDialectKind::skSQLite, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, CsvPostgreSQL, TSqlDialectKind::skPostgreSQL, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, XlsxPostgreSQL, TSqlDialectKind::skPostgreSQL, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFloor, Csv, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFloor, Xlsx, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InsertFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InsertFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] { Databases.clear(); });
}
