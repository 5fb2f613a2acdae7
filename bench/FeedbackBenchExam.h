#pragma once

#include <functional>
#include <utility>

#include <QDir>
#include <QString>

#include "model/OSCE.h"
#include "reporting/PrintSetup.h"
#include "tests/model/SessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

class TCustomOSCEItem;
class TCustomOSCEResponse;
class TOSCEStation;

// The session of the feedback benchmarks over a SQLite database: examination 1 of the OSCE style with the
// examiner's sheet, stations of one item of one response on that sheet, candidates marked by examiner 11, and the
// report windows recording what the reports show (the scoring style confirmed).
class TFeedbackBenchExam final : private TSessionFixture
{
public:
    static constexpr int ExamNo = 1;

    TFeedbackBenchExam();
    ~TFeedbackBenchExam();
    TFeedbackBenchExam(const TFeedbackBenchExam&) = delete;
    TFeedbackBenchExam& operator=(const TFeedbackBenchExam&) = delete;

    TGlobals& Globals();
    // Saves the station of the number ("Station 1", "S1") with its item and response, as shape completes them.
    void AddStation(int number,
                    const std::function<void(TOSCEStation&, TCustomOSCEItem&, TCustomOSCEResponse&)>& shape);
    // Candidates 1 to count ("C0001", "Candidate 1", ...), each marked at stations 1 to stations with the score and
    // the responses mark gives, in one transaction; the examination's records are read again after.
    void AddCandidates(int count, int stations, const std::function<std::pair<int, QString>(int, int)>& mark);

    // One run of the report into the folder, to the output device, as one document or one per candidate.
    template <typename TReport> void Run(const QString& folder, TTwOutputDevice device, bool separate)
    {
        Globals().SetExportDir(folder + QDir::separator());
        Windows.Previewed.clear();
        Windows.PrintSetup = [device, separate](TPrintSetup& setup) {
            setup.OutputDevice = device;
            setup.OutputFileType = ftPDF;
            setup.SeparateFiles = separate;
            setup.Apply();
            return true;
        };
        TReport report(&Exam, nullptr, Globals());
        report.Execute();
    }

    TOSCE Exam {nullptr};
    TRecordingReportWindows Windows;

private:
    TestSupport::TTempHome FHome;
    TestSupport::TTestDatabase FDatabase {TSqlDialectKind::skSQLite};
};
