#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QStringList>

#include "reporting/ui/ReportingPort.h"
#include "scanning/ComParams.h"
#include "scanning/ui/ScanningPort.h"
#include "tests/shell/ui/IdleReports.h"

// The scanning windows as the station commands see them, writing down what they are asked ("sheet", "summary",
// "execute") and answering from a script: the summary's answer and its tick, the port found, a changed decode, a
// reader failure.
class TRecordingScanning final : public IScanningPort
{
public:
    std::unique_ptr<IScanOptionPages>
    CreateOptionPages(QWidget*, QWidget*, QWidget*, const TScanOptionsStore&) override;
    bool ViewResponses(QWidget*, const TResponsesRequest&) override;
    std::unique_ptr<TOSCESheet> NewSheet(const TScanOptionsStore& store) override;
    std::unique_ptr<IScanWindow> NewScanWindow(QWidget* parent) override;
    bool ShowScanSummary(QWidget* parent, const TScanOptionsStore& store, bool& showSummary) override;

    QStringList Calls;
    bool SummaryConfirmed = true;
    // The summary's "Do not show this window before scanning" ticked.
    bool SummaryHidden = false;
    std::optional<TDetectedPort> Detected;
    // The reader stores this checksum in the decode during the run.
    int DecodeChecksum = 0;
    // The run ends with an error after the reader was found.
    bool ReaderFails = false;
    // The candidates' numbers the scan's candidate table held when the run began.
    QStringList CandidatesSeen;
};

// The reports as the station commands see them: the station picker answering from a script, the station list
// counted, and grade statistics of scripted pass marks per station.
class TRecordingReports final : public TIdleReports
{
public:
    bool SelectStation(const QString& title,
                       const QString& purpose,
                       const std::vector<TOSCEStation*>& stations,
                       int& option) override;
    void PrintStationList(TOSCE&) override;
    bool OffersGradeStatistics() const override;
    std::unique_ptr<IGradeStatistics> NewGradeStatistics(TOSCE& osce) override;

    QStringList Calls;
    // The picker's answer: none cancels, else the option chosen (-1 for all).
    std::optional<int> PickedStation;
    // The statistics' validity, the borderline pass mark of each station they know, and the pass mark their
    // stations hold now.
    bool StatisticsValid = true;
    std::map<int, float> PassMarks;
    float CurrentPassMark = 10;
};
