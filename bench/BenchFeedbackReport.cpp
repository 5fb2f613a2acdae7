#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/CandidateFeedbackReport.h"
#include "reporting/PrintSetup.h"
#include "BenchSupport.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The narrative feedback report of 1,000 candidates over 20 stations (a profile page and a page per station each,
// the item's and the response's feedback chosen by the marks) written as one PDF and as one PDF per candidate, on
// SQLite. Beside it the floor: the same texts and bars drawn by a plain loop onto a QPdfWriter. VT_BENCH_QUICK makes
// the examination small.
namespace
{
    constexpr int ExamNo = 1;
    constexpr int Stations = 20;

    int Candidates()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 5 : 1000;
    }

    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_FeedbackReport");
    }

    QByteArray Sentence(const char* what, int station)
    {
        return QByteArray(what) + " at station " + QByteArray::number(station)
               + ": the history was taken in order, the examination was explained to the patient and the findings "
                 "were summarised before the plan was agreed.";
    }

    // The session with its data modules over a SQLite database holding the examination, its candidates and marks.
    class TFeedbackExam final
    {
    public:
        TFeedbackExam()
            : FDatabase(TSqlDialectKind::skSQLite)
        {
            UpgradeDatabaseIfNeeded(FDatabase.Db(), ufSilent);
            FGlobals = std::make_unique<TGlobals>();
            TestSupport::WriteDataLink(FGlobals->UDLFileName(), FDatabase.Params());
            FGlobals->ConnectAtStartup();
            FGlobals->GetExamGlobals(ExamNo, {}, true);
            FData->SetExamNo(ExamNo);
            FCand->SetExamNo(ExamNo);
            Exam.fExamNo = ExamNo;
            Exam.fStyle = osOSCE;
            Exam.fClientDef->fExaminerSheet = true;
            FGlobals->SetCurrentExam(ExamNo);
            for (int station = 1; station <= Stations; ++station) {
                AddStation(station);
            }
            AddCandidatesAndMarks();
            FGlobals->UpdateExamRecords();
            Windows.ConfirmScoring = true;
            Windows.Axis = saPercent;
            SetReportInteraction(&Windows);
        }

        ~TFeedbackExam()
        {
            SetReportInteraction(nullptr);
        }

        TFeedbackExam(const TFeedbackExam&) = delete;
        TFeedbackExam& operator=(const TFeedbackExam&) = delete;

        // One run of the report into the folder, as one document or one per candidate.
        void Run(const QString& folder, bool separate)
        {
            FGlobals->SetExportDir(folder + QDir::separator());
            Windows.PrintSetup = [separate](TPrintSetup& setup) {
                setup.OutputDevice = sodFile;
                setup.OutputFileType = ftPDF;
                setup.SeparateFiles = separate;
                setup.Apply();
                return true;
            };
            TCandidateFeedbackReport report(&Exam, nullptr, *FGlobals);
            report.Execute();
        }

        TOSCE Exam {nullptr};
        TRecordingReportWindows Windows;

    private:
        void AddStation(int number)
        {
            TOSCEStation station(&Exam);
            station.fExamNo = ExamNo;
            station.Header().fNumber = number;
            station.Header().fVersion = 0;
            station.SetTitle(QStringLiteral("Station %1").arg(number));
            station.StationDetail().fShortTitle = QStringLiteral("S%1").arg(number);
            station.StationDetail().fStnStyle = ossInteractive;
            station.Values().fFeedback = Sentence("Overview", number);
            TCustomOSCEItem& item = station.AddItem(ptExaminer);
            item.CreateItem(item.fItemNo);
            item.fFeedback = Sentence("Well done", number);
            item.fNegFeedback = Sentence("To improve", number);
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(response.fResponseNo);
            response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
            response.fTextList = response.fScoreList;
            response.fFeedback = Sentence("Response achieved", number);
            response.fNegFeedback = Sentence("Response missed", number);
            TtwExamTable& table = FData->dsStation();
            table.Open();
            table.Append();
            station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
            table.Post();
            table.Close();
        }

        void AddCandidatesAndMarks()
        {
            QSqlDatabase& db = FDatabase.Db();
            TSqlTransaction transaction(db);
            QSqlQuery candidate(db);
            candidate.prepare(
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (1, ?, ?, ?)"));
            QSqlQuery mark(db);
            mark.prepare(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                        "itemnumber, responseno, score, responses, scanned) "
                                        "VALUES (1, ?, ?, 1, 11, 1, 1, ?, ?, 1)"));
            for (int ref = 1; ref <= Candidates(); ++ref) {
                candidate.addBindValue(ref);
                candidate.addBindValue(QStringLiteral("C%1").arg(ref, 4, 10, QLatin1Char('0')));
                candidate.addBindValue(QStringLiteral("Candidate %1").arg(ref));
                candidate.exec();
                for (int station = 1; station <= Stations; ++station) {
                    const bool passed = (ref + station) % 3 != 0;
                    mark.addBindValue(ref);
                    mark.addBindValue(station);
                    mark.addBindValue(passed ? 3 : 0);
                    mark.addBindValue(passed ? QStringLiteral("B") : QStringLiteral("A"));
                    mark.exec();
                }
            }
            transaction.Commit();
        }

        TestSupport::TTempHome FHome;
        TestSupport::TTestDatabase FDatabase;
        std::unique_ptr<TdmBNADOData> FBank = std::make_unique<TdmBNADOData>();
        std::unique_ptr<TdmUser> FUsers = std::make_unique<TdmUser>();
        std::unique_ptr<TdmOSCEADOData> FMain = std::make_unique<TdmOSCEADOData>();
        std::unique_ptr<TdmOSCEData> FData = std::make_unique<TdmOSCEData>();
        std::unique_ptr<TdmOSCECandData> FCand = std::make_unique<TdmOSCECandData>();
        std::unique_ptr<TGlobals> FGlobals;
    };

    void RunReport(benchmark::State& state, bool separate)
    {
        Application();
        TFeedbackExam exam;
        for (auto _ : state) {
            QTemporaryDir folder;
            exam.Run(folder.path(), separate);
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    void BM_FeedbackReportOneDocument(benchmark::State& state)
    {
        RunReport(state, false);
    }

    void BM_FeedbackReportSeparateDocuments(benchmark::State& state)
    {
        RunReport(state, true);
    }

    // The floor: per candidate a profile page (a row and a bar per station) and a page per station with the same
    // sentences, drawn in a plain loop onto one PDF.
    void BM_FeedbackReportFloor(benchmark::State& state)
    {
        Application();
        for (auto _ : state) {
            QTemporaryDir folder;
            QPdfWriter writer(QDir(folder.path()).filePath(QStringLiteral("floor.pdf")));
            writer.setResolution(600);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            const int line = 150;
            for (int candidate = 1; candidate <= Candidates(); ++candidate) {
                if (candidate > 1) {
                    writer.newPage();
                }
                painter.drawText(
                    300, line, QStringLiteral("Candidate No: C%1").arg(candidate, 4, 10, QLatin1Char('0')));
                for (int station = 1; station <= Stations; ++station) {
                    const int y = line * (station + 3);
                    const int percent = (candidate + station) % 3 != 0 ? 100 : 0;
                    painter.drawText(300, y, QStringLiteral("S%1").arg(station));
                    painter.drawText(480, y, QStringLiteral("Station %1").arg(station));
                    painter.drawText(2220, y, QStringLiteral("%1%").arg(percent, 4));
                    painter.fillRect(2640, y - 108, 21 * percent, 108, Qt::gray);
                }
                for (int station = 1; station <= Stations; ++station) {
                    writer.newPage();
                    const bool passed = (candidate + station) % 3 != 0;
                    const QRect text(450, 0, 4050, 600);
                    painter.drawText(
                        text.translated(0, line), Qt::TextWordWrap, QString::fromLatin1(Sentence("Overview", station)));
                    painter.drawText(text.translated(0, 5 * line),
                                     Qt::TextWordWrap,
                                     QString::fromLatin1(Sentence(passed ? "Well done" : "To improve", station)));
                    painter.drawText(
                        text.translated(150, 9 * line),
                        Qt::TextWordWrap,
                        QString::fromLatin1(Sentence(passed ? "Response achieved" : "Response missed", station)));
                }
            }
            painter.end();
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    BENCHMARK(BM_FeedbackReportOneDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_FeedbackReportSeparateDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_FeedbackReportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
