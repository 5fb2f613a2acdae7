#pragma once

#include <memory>

#include <QString>

#include "platform/sql/SqlDialect.h"
#include "model/OSCE.h"
#include "RecordingReportWindows.h"
#include "tests/model/SessionFixture.h"

class QGuiApplication;
class QSqlDatabase;
class TGlobals;

namespace TestSupport
{
    class TTempHome;
    class TTestDatabase;
} // namespace TestSupport

// A logged-on session over a new database (SQLite unless told) for the report benchmarks: the data modules, the session
// object with examination 1 current and its export folder in the database's temporary folder, the report windows
// recording what the reports show (the print set-up answering as told) and the main window doing nothing.
class TReportBenchSession final : private TSessionFixture
{
public:
    static constexpr int ExamNo = 1;

    explicit TReportBenchSession(TSqlDialectKind kind = TSqlDialectKind::skSQLite);
    ~TReportBenchSession();
    TReportBenchSession(const TReportBenchSession&) = delete;
    TReportBenchSession& operator=(const TReportBenchSession&) = delete;

    // The offscreen application that document writers need.
    static QGuiApplication& Application();
    // The program's one session on SQLite with the marked examination and its examiner (AddMarkedExam), made on
    // the first call; the shape given then stays for the run.
    static TReportBenchSession& MarkedExam(int stations, int items, int candidates);

    QSqlDatabase& Db();
    TGlobals& Globals();
    TOSCE& OSCE();
    TRecordingReportWindows& Windows();
    QString ExportDir() const;
    // Appends a station of the examination with the items of the examiner's sheet, each with one response of
    // scores 0 to 3, printed on the page given (0: the station was never laid out).
    void AddStation(int number, int items, int page = 0);
    // Stations 1 to stations of the items given and candidates 1 to candidates ("C0001", "Candidate 1", ...), each
    // marked on every item of every station by examiner 11, with scores 0 to 3 that vary with the candidate, the
    // station and the item (so that the correlations are defined); with examiners, examiner 11 is on the
    // examination's list. The examination's records are read again after.
    void AddMarkedExam(int stations, int items, int candidates, bool examiners);
    // The examination's records read again after rows were inserted.
    void Refresh();
    // The print set-up answers Print with the output to the preview (recorded) or to a PDF in the export folder.
    void PrintTo(bool pdf);

private:
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TOSCE> FOSCE;
    TRecordingReportWindows FWindows;
    TRecordingMainWindow FMainWindow;
};
