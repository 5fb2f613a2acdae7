#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/sql/SqlTransaction.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/DomainReport.h"
#include "reporting/PercentileBands.h"
#include "reporting/PercentileFeedbackReport.h"
#include "reporting/PrintSetup.h"
#include "BenchSupport.h"
#include "FeedbackBenchExam.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The percentile feedback of 1,000 candidates against a comparison group of the same 1,000 over 20 stations, the
// pages recorded; beside it the floor, the same band counts from a plain loop over each station's sorted values.
// And the domain report of the same candidates (a topic per station) rendered to PDF, beside the same texts drawn
// by a plain loop onto a QPdfWriter. On SQLite; VT_BENCH_QUICK makes the examination small.
namespace
{
    constexpr int Stations = 20;

    int Candidates()
    {
        return qEnvironmentVariableIsSet("VT_BENCH_QUICK") ? 5 : 1000;
    }

    // The mark of a candidate at a station, 0 to 10.
    int Mark(int candidate, int station)
    {
        return (candidate * 7 + station * 3) % 11;
    }

    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_PercentileFeedback");
    }

    // The examination's stations, each of its own topic, with scores 0 to 10, and its candidates; the domain report
    // shows every column.
    void Fill(TFeedbackBenchExam& exam)
    {
        for (int number = 1; number <= Stations; ++number) {
            exam.Exam.fTopics.AddTopic(number, QStringLiteral("Domain %1").arg(number));
            exam.AddStation(number, [number](TOSCEStation&, TCustomOSCEItem& item, TCustomOSCEResponse& response) {
                item.fTopic = number;
                for (int score = 0; score <= 10; ++score) {
                    response.fScoreList << QString::number(score);
                }
            });
        }
        exam.AddCandidates(Candidates(), Stations, [](int ref, int station) {
            return std::pair {Mark(ref, station), QStringLiteral("A")};
        });
        TExamSettings& settings = exam.Globals().ExamSettings();
        settings.ReportDomainShowPerformance = true;
        settings.ReportDomainShowMeanMark = true;
        settings.ReportDomainShowMaxMark = true;
        settings.ReportDomainShowTotals = true;
    }

    void BM_PercentileFeedbackRecorded(benchmark::State& state)
    {
        Application();
        TFeedbackBenchExam exam;
        Fill(exam);
        for (auto _ : state) {
            QTemporaryDir folder;
            exam.Run<TPercentileFeedbackReport>(folder.path(), sodPreview, false);
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    // The floor: every candidate's counts below, equal and above at each station and overall, from binary searches
    // over the group's sorted values.
    void BM_PercentileFeedbackFloor(benchmark::State& state)
    {
        std::vector<std::vector<float>> sorted(Stations + 1);
        for (int candidate = 1; candidate <= Candidates(); ++candidate) {
            float total = 0;
            for (int station = 1; station <= Stations; ++station) {
                sorted[station].push_back(static_cast<float>(Mark(candidate, station)));
                total += static_cast<float>(Mark(candidate, station));
            }
            sorted[0].push_back(total);
        }
        for (auto& values : sorted) {
            std::sort(values.begin(), values.end());
        }
        for (auto _ : state) {
            int bands = 0;
            for (int candidate = 1; candidate <= Candidates(); ++candidate) {
                for (int station = 0; station <= Stations; ++station) {
                    const float value = sorted[station][static_cast<std::size_t>(candidate - 1)];
                    const auto low = std::lower_bound(sorted[station].begin(), sorted[station].end(), value);
                    const auto high = std::upper_bound(low, sorted[station].end(), value);
                    const TPercentileCounts counts {static_cast<int>(low - sorted[station].begin()),
                                                    static_cast<int>(high - low),
                                                    static_cast<int>(sorted[station].end() - high)};
                    bands += PercentileBand(Percentile(counts, Candidates())).value_or(fbUpper);
                }
            }
            benchmark::DoNotOptimize(bands);
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    void BM_DomainReportPdf(benchmark::State& state)
    {
        Application();
        TFeedbackBenchExam exam;
        Fill(exam);
        for (auto _ : state) {
            QTemporaryDir folder;
            exam.Run<TDomainReport>(folder.path(), sodFile, false);
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    // The floor: per candidate a landscape page with a row per topic (name, mark, mean, maximum, arrow), the
    // totals and the key, drawn in a plain loop onto one PDF.
    void BM_DomainReportFloor(benchmark::State& state)
    {
        Application();
        for (auto _ : state) {
            QTemporaryDir folder;
            QPdfWriter writer(QDir(folder.path()).filePath(QStringLiteral("floor.pdf")));
            writer.setPageOrientation(QPageLayout::Landscape);
            writer.setResolution(600);
            QPainter painter(&writer);
            const QFont text(QStringLiteral("Arial"), 12);
            const QFont arrows(QStringLiteral("DejaVu Sans"), 12);
            const int line = 120;
            for (int candidate = 1; candidate <= Candidates(); ++candidate) {
                if (candidate > 1) {
                    writer.newPage();
                }
                painter.setFont(text);
                painter.drawText(300, line, QStringLiteral("Candidate C%1").arg(candidate, 4, 10, QLatin1Char('0')));
                for (int station = 1; station <= Stations; ++station) {
                    const int y = line * (station + 3);
                    painter.drawText(300, y, QStringLiteral("Domain %1").arg(station));
                    painter.drawText(2700, y, QString::asprintf("%6.2f", Mark(candidate, station) * 1.0));
                    painter.drawText(3700, y, QString::asprintf("%6.2f", 5.0));
                    painter.drawText(5000, y, QString::asprintf("%6.2f", 10.0));
                    painter.setFont(arrows);
                    painter.drawText(6200, y, QString(QChar(u'\u2192')));
                    painter.setFont(text);
                }
                painter.drawText(300, line * (Stations + 6), QStringLiteral("OSCE Mark"));
                for (int band = 0; band < 4; ++band) {
                    painter.drawText(
                        300, line * (Stations + 8 + band), QStringLiteral("the middle 50% of candidates."));
                }
            }
            painter.end();
        }
        state.SetItemsProcessed(state.iterations() * Candidates());
    }

    BENCHMARK(BM_PercentileFeedbackRecorded)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_PercentileFeedbackFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_DomainReportPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    BENCHMARK(BM_DomainReportFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
