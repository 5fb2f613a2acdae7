/*
 * Measures how fast one generated examination is written to an archive and read back, for each of
 * two database dialects. FillExam builds examination 5 in the source databases; Export and
 * ExportFloor read it there, while Import and ImportFloor write into separate target databases
 * that start without an examination. Import makes its own archive before its loop, so it does not
 * depend on Export having run. In a target the real import uses number 5 and the floor number 6,
 * so neither overwrites the other's rows. All four report their throughput in candidate responses,
 * counted after the timed loop.
 */
#include <map>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "model/ModelDefs.h"
#include "reporting/ExamArchive.h"
#include "DialectBench.h"
#include "DialectDatabases.h"
#include "tests/support/TestDatabase.h"

// The examination archive of an examination of 1,000 candidates and 200,000 candidate responses (10 stations of
// 20 items), on SQLite and on the PostgreSQL test server (skipped when none runs): export into a ".vte" and import
// replacing the examination in place, each beside its floor, the same rows read (and deflated by libzip into an
// archive) or inserted by bare prepared queries in one transaction. VT_BENCH_QUICK makes the examination small.
namespace
{
    constexpr int ExamNo = 5;

    // Only the presence of the variable counts, not its value. With it set, the examination has 20
    // * 10 * 20 = 4,000 responses.
    int CandidateCount()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 20 : 1000;
    }

    constexpr int StationCount = 10;
    constexpr int ItemCount = 20;
    // Both floors walk these tables in this order. FillExam inserts nothing into osceresp or
    // examiners, so for those two ExportFloor adds an entry without text and ImportFloor prepares
    // an insert that it never runs.
    const QStringList Tables {QStringLiteral("osce"),
                              QStringLiteral("osceit"),
                              QStringLiteral("osceresp"),
                              QStringLiteral("cands"),
                              QStringLiteral("candresps"),
                              QStringLiteral("examiners"),
                              QStringLiteral("exams")};

    void FillExam(QSqlDatabase& db)
    {
        ExecuteSQLResource(db, QStringLiteral("CREATETABLES"));
        ExecSql(db, QStringLiteral("INSERT INTO sheets (id, filetype, filename) VALUES (1, 1, 'OSCE1')"));
        // One transaction spans all the inserts below; without it each of the 200,000 responses
        // would be committed on its own and filling would take far longer.
        TSqlTransaction transaction(db);
        ExecSql(db,
                QStringLiteral("INSERT INTO exams (examno, version, examname, status, sheetdef) VALUES (?, 0, "
                               "'Finals', 1, 'OSCE1')"),
                {ExamNo});
        // Each statement is prepared once and run again with new values, in the order of its
        // question marks.
        QSqlQuery station(db);
        PrepareSql(station, QStringLiteral("INSERT INTO osce (examno, qnnumber, version, title) VALUES (?, ?, 0, ?)"));
        QSqlQuery item(db);
        PrepareSql(item,
                   QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber, score) "
                                  "VALUES (?, ?, 0, 0, ?, 1.5)"));
        for (int s = 1; s <= StationCount; ++s) {
            RunPreparedSql(station, {ExamNo, s, QStringLiteral("Station %1").arg(s)});
            for (int i = 1; i <= ItemCount; ++i) {
                RunPreparedSql(item, {ExamNo, s, i});
            }
        }
        QSqlQuery cand(db);
        PrepareSql(cand,
                   QStringLiteral("INSERT INTO cands (examno, version, candref, candno, candname, printed) VALUES "
                                  "(?, 0, ?, ?, ?, 0)"));
        QSqlQuery response(db);
        PrepareSql(response,
                   QStringLiteral("INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, examinerno, "
                                  "itemnumber, responseno, scanned, responses, score) VALUES (?, 0, ?, ?, 1, 1, ?, 1, "
                                  "1, 'A', ?)"));
        // Every candidate answers every item of every station. The score follows the item number,
        // from 0.5 for item 1 to 10 for item 20, so the rows do not all carry the same value.
        for (int c = 1; c <= CandidateCount(); ++c) {
            RunPreparedSql(cand, {ExamNo, c, QStringLiteral("C%1").arg(c), QStringLiteral("Candidate %1").arg(c)});
            for (int s = 1; s <= StationCount; ++s) {
                for (int i = 1; i <= ItemCount; ++i) {
                    RunPreparedSql(response, {ExamNo, c, s, i, 0.5 * i});
                }
            }
        }
        transaction.Commit();
    }

    // The examination exported, on the main connection; the database it is imported into holds the sheet it names.
    TDialectDatabases Sources(bcMain, [](TestSupport::TTestDatabase& database) { FillExam(database.Db()); });
    TDialectDatabases Targets(bcOwn, [](TestSupport::TTestDatabase& database) {
        ExecuteSQLResource(database.Db(), QStringLiteral("CREATETABLES"));
        ExecSql(database.Db(), QStringLiteral("INSERT INTO sheets (id, filetype, filename) VALUES (1, 1, 'OSCE1')"));
    });
    // Holds the archives of both the real export and the floor. The directory is made before main
    // starts and is removed with its contents when this object is destroyed at exit.
    QTemporaryDir Folder;

    // Names the database by its connection, so the same function serves sources and targets.
    // Export and import must both take their settings from here, because an archive has to be read
    // with the password parts it was written with.
    TArchiveSettings Settings(QSqlDatabase& db)
    {
        TArchiveSettings settings;
        settings.Connection = db.connectionName();
        settings.PasswordPrefix = QStringLiteral("Prefix01");
        settings.PasswordSuffix = QStringLiteral("Suffix0123");
        return settings;
    }

    // The number of the dialect is part of the name, so each dialect keeps its own archive: a kind
    // with the value 1 gives "Bench 1.vte". Import relies on getting the same name for writing and
    // for reading.
    QString ArchiveName(TSqlDialectKind kind)
    {
        return QDir(Folder.path()).filePath(QStringLiteral("Bench %1.vte").arg(int(kind)));
    }

    // Counts examination 5 only, so the copy that ImportFloor keeps under number 6 in a target
    // does not inflate the figure.
    int RowCount(QSqlDatabase& db)
    {
        return SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = ?"), {ExamNo}).toInt();
    }

    void Export(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* source = Sources.Get(state, kind);
        // Without a database for this dialect there is nothing to measure, and the function leaves
        // before the timed loop.
        if (source == nullptr) {
            return;
        }
        QSqlDatabase& db = source->Db();
        for (auto _ : state) {
            // Each run writes to the same path again, so from the second run on the export meets
            // the archive of the run before.
            if (!ExportExamArchive(Settings(db), ArchiveName(kind), ExamNo)) {
                state.SkipWithError("Nothing exported");
                return;
            }
        }
        // The count is the same for each run, so one query after the loop is enough and its time
        // is not measured.
        state.SetItemsProcessed(state.iterations() * RowCount(db));
    }

    // The floor: the same rows read by bare queries into the same amount of text, deflated by libzip into a zip.
    void ExportFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* source = Sources.Get(state, kind);
        if (source == nullptr) {
            return;
        }
        QSqlDatabase& db = source->Db();
        const QByteArray name = QFile::encodeName(QDir(Folder.path()).filePath(QStringLiteral("floor.zip")));
        for (auto _ : state) {
            int error = 0;
            // Truncating discards the entries of the previous run, so each run builds the whole
            // archive anew.
            zip_t* archive = zip_open(name.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            // Keeps the text of every table alive until zip_close. The list may move its
            // QByteArray objects as it grows, but their character data stays where it is, so the
            // pointers handed to libzip remain valid.
            QList<QByteArray> buffers;
            for (const QString& table : Tables) {
                QSqlQuery query = ExecSql(db, QStringLiteral("SELECT * FROM %1 WHERE examno = ?").arg(table), {ExamNo});
                QString text;
                while (query.next()) {
                    // Each value is followed by the separator, the last one of a row included, and
                    // then the row ends with a line break.
                    for (int i = 0; i < query.record().count(); ++i) {
                        text += query.value(i).toString();
                        text += QChar(0x13);
                    }
                    text += QStringLiteral("\r\n");
                }
                // Copies the UTF-16 text, two bytes per code unit, so 10 characters become 20
                // bytes. The copy is needed because the string ends with this pass of the loop.
                buffers.append(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
                // The final 0 tells libzip not to free the memory; it stays owned by the list of
                // buffers.
                zip_source_t* source =
                    zip_source_buffer(archive, buffers.last().constData(), zip_uint64_t(buffers.last().size()), 0);
                zip_file_add(archive, (table + QStringLiteral(".csv")).toUtf8().constData(), source, 0);
            }
            // libzip reads the buffers, compresses them and writes the file only here, so this
            // call must stay inside the timed loop and before the buffers go out of scope.
            zip_close(archive);
        }
        state.SetItemsProcessed(state.iterations() * RowCount(db));
    }

    void Import(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* targetDatabase = Targets.Get(state, kind);
        if (targetDatabase == nullptr) {
            return;
        }
        QSqlDatabase& target = targetDatabase->Db();
        // The archive is written once, untimed, and every run below imports this same file.
        ExportExamArchive(Settings(Sources.Get(kind).Db()), ArchiveName(kind), ExamNo);
        for (auto _ : state) {
            // Setting the status is preparation and is kept out of the measured time. In a target
            // that does not hold the examination yet, the update matches no rows and the import
            // starts from nothing.
            state.PauseTiming();
            // An examination this database exported is replaced in place.
            ExecSql(target, QStringLiteral("UPDATE exams SET status = ? WHERE examno = ?"), {int(esExported), ExamNo});
            state.ResumeTiming();
            // The import returns the number of the examination it stored, so anything but 5 ends
            // the benchmark with an error.
            if (ImportExamArchive(Settings(target), ArchiveName(kind)) != ExamNo) {
                state.SkipWithError("Nothing imported");
                return;
            }
        }
        state.SetItemsProcessed(state.iterations() * RowCount(target));
    }

    // The floor: the same rows deleted and inserted by bare prepared queries in one transaction.
    void ImportFloor(benchmark::State& state, TSqlDialectKind kind)
    {
        TestSupport::TTestDatabase* targetDatabase = Targets.Get(state, kind);
        if (targetDatabase == nullptr) {
            return;
        }
        QSqlDatabase& target = targetDatabase->Db();
        QSqlDatabase& source = Sources.Get(kind).Db();
        // For each table, the column names and the rows in the same column order. Everything is
        // read before the loop, so the timed part contains no reading from the source.
        std::map<QString, std::pair<QStringList, QList<QVariantList>>> rows;
        for (const QString& table : Tables) {
            QSqlQuery query = ExecSql(source, QStringLiteral("SELECT * FROM %1 WHERE examno = ?").arg(table), {ExamNo});
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i) {
                // The id column is left out so that the target assigns its own values instead of
                // colliding with existing ones.
                if (query.record().fieldName(i).compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0) {
                    columns << query.record().fieldName(i);
                }
            }
            auto& [names, values] = rows[table];
            names = columns;
            while (query.next()) {
                QVariantList row;
                for (const QString& column : columns) {
                    row << query.value(column);
                }
                values << row;
            }
        }
        for (auto _ : state) {
            TSqlTransaction transaction(target);
            for (const QString& table : Tables) {
                const auto& [names, values] = rows.at(table);
                // Removes the copy of the previous run under number 6; on a fresh target it
                // deletes nothing. The delete belongs to the timed work, as replacing does in the
                // real import.
                ExecSql(target, QStringLiteral("DELETE FROM %1 WHERE examno = ?").arg(table), {ExamNo + 1});
                QSqlQuery insert(target);
                QStringList marks;
                for (qsizetype i = 0; i < names.size(); ++i) {
                    marks << QStringLiteral("?");
                }
                PrepareSql(insert,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
                // The row is taken by value because its examination number is changed from 5 to 6,
                // while the rows read from the source must stay as they are for the next run.
                for (QVariantList row : values) {
                    row[names.indexOf(QStringLiteral("examno"))] = ExamNo + 1;
                    RunPreparedSql(insert, row);
                }
            }
            transaction.Commit();
        }
        state.SetItemsProcessed(state.iterations() * RowCount(source));
    }

    // The last argument is passed to the function as its kind, and the word before it becomes part
    // of the benchmark's name.
    BENCHMARK_CAPTURE(Export, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ExportFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Import, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ImportFloor, SQLite, TSqlDialectKind::skSQLite)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Export, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ExportFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Import, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(ImportFloor, PostgreSQL, TSqlDialectKind::skPostgreSQL)->Unit(benchmark::kMillisecond);
} // namespace

// The application object comes first because Qt loads its database drivers as plugins and expects
// it to exist. The callback empties both sets of databases, which as globals would otherwise live
// on after the application object is gone.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] {
        Sources.Clear();
        Targets.Clear();
    });
}
