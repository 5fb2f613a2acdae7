/*
 * Stands in for the scanning and reporting windows with objects that note each step in Calls and
 * take their answers from the ports' public fields. A test fills in those fields first, then runs
 * a command and reads back what was noted. The scan window works directly on its port's fields,
 * whereas the statistics take over the scripted marks when they are built.
 */
#include "tests/shell/ui/RecordingStationPorts.h"

#include "foundation/Exceptions.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "data/twField.h"
#include "model/OSCEStation.h"
#include "reporting/Grade.h"
#include "reporting/OSCEReport.h"
#include "reporting/StationScores.h"
#include "scanning/Decode.h"
#include "scanning/OSCESheet.h"
#include "scanning/ScanErrorOptions.h"

namespace
{
    // Keeps a reference to the port that made it, so the port must outlive the window. The script
    // is read when Execute runs, not when the window is created.
    class TRecordingScanWindow final : public IScanWindow
    {
    public:
        explicit TRecordingScanWindow(TRecordingScanning& port)
            : FPort(port)
        {}

        void SetSheet(TOSCESheet* sheet) override
        {
            FSheet = sheet;
            FPort.Calls << QStringLiteral("sheet");
        }

        // SetSheet must come before this when a checksum is scripted, because the checksum goes
        // into that sheet's decode.
        TScanErrorCode Execute() override
        {
            FPort.Calls << QStringLiteral("execute");
            TtwExamTable& candidates = TdmOSCECandData::Instance()->dsCand();
            // The walk leaves the shared candidate table at its end, and a table that is not
            // active adds no numbers.
            for (candidates.First(); candidates.Active() && !candidates.Eof(); candidates.Next()) {
                FPort.CandidatesSeen << candidates.FieldByName(QStringLiteral("candno")).AsString();
            }
            // Taken over before the scripted failure is thrown, so DetectedPort still answers
            // after a run that ended in an error.
            FDetected = FPort.Detected;
            // Zero means that no checksum is scripted. Other values are cut to 16 bits, so 65537
            // would be stored as 1.
            if (FPort.DecodeChecksum != 0) {
                FSheet->Decode().StoreCheckSum(quint16(FPort.DecodeChecksum));
            }
            if (FPort.ReaderFails) {
                throw ETwError(QStringLiteral("The reader stopped answering."));
            }
            return seNoError;
        }

        bool DecodeChanged() const override
        {
            return FPort.DecodeChecksum != 0;
        }

        std::optional<TDetectedPort> DetectedPort() const override
        {
            return FDetected;
        }

        TComParams& ComParams() override
        {
            return FParams;
        }

    private:
        TRecordingScanning& FPort;
        TOSCESheet* FSheet = nullptr;
        std::optional<TDetectedPort> FDetected;
        TComParams FParams;
    };

    // Statistics that know the scripted pass marks: one grade line per station, flat at the mark.
    class TScriptedStatistics final : public IGradeStatistics
    {
    public:
        // Builds one entry per scripted station in ascending station number, as the map is
        // ordered. The marks are copied here, so later changes to the port do not reach statistics
        // already handed out. The grade line carries the scripted mark, while the station itself
        // holds CurrentPassMark, which lets a test tell the new mark from the old.
        TScriptedStatistics(const TOSCE& osce, const TRecordingReports& reports)
            : FValid(reports.StatisticsValid)
        {
            for (const auto& [number, passMark] : reports.PassMarks) {
                auto scores = std::make_unique<TStationScores>(osce);
                scores->fStationNo = number;
                scores->fGrades.AddGrade().fAlpha = passMark;
                scores->fStation->SetPassMark(reports.CurrentPassMark);
                FScores.push_back(std::move(scores));
            }
        }

        // Choosing a station or executing changes nothing, as the scores are complete after
        // construction.
        void SetChosenStation(int) override {}

        void Execute() override {}

        bool IsValid() const override
        {
            return FValid;
        }

        // The statistics keep ownership of the scores, so the pointer is good only while they
        // live. A station without a scripted mark gives null.
        TStationScores* FindStationScores(int stationNo) const override
        {
            for (const auto& scores : FScores) {
                if (scores->fStationNo == stationNo) {
                    return scores.get();
                }
            }
            return nullptr;
        }

        std::vector<TStationScores*> StationScores() const override
        {
            std::vector<TStationScores*> all;
            for (const auto& scores : FScores) {
                all.push_back(scores.get());
            }
            return all;
        }

    private:
        bool FValid;
        std::vector<std::unique_ptr<TStationScores>> FScores;
    };
} // namespace

std::unique_ptr<IScanOptionPages>
TRecordingScanning::CreateOptionPages(QWidget*, QWidget*, QWidget*, const TScanOptionsStore&)
{
    // No option pages are offered, and neither this call nor ViewResponses is noted in Calls.
    return nullptr;
}

bool TRecordingScanning::ViewResponses(QWidget*, const TResponsesRequest&)
{
    return false;
}

std::unique_ptr<TOSCESheet> TRecordingScanning::NewSheet(const TScanOptionsStore& store)
{
    // The connection and root come from the store; the other options keep their defaults.
    TScanErrorOptions options;
    options.Connection = store.Connection;
    options.Root = store.Root;
    return std::make_unique<TOSCESheet>(options);
}

std::unique_ptr<IScanWindow> TRecordingScanning::NewScanWindow(QWidget*)
{
    return std::make_unique<TRecordingScanWindow>(*this);
}

bool TRecordingScanning::ShowScanSummary(QWidget*, const TScanOptionsStore&, bool& showSummary)
{
    Calls << QStringLiteral("summary");
    // The tick counts only together with a confirmation: a cancelled summary leaves the caller's
    // flag as it was, and a confirmed one without the tick does not set it to true either.
    if (SummaryConfirmed && SummaryHidden) {
        showSummary = false;
    }
    return SummaryConfirmed;
}

bool TRecordingReports::SelectStation(const QString& title,
                                      const QString& purpose,
                                      const std::vector<TOSCEStation*>& stations,
                                      int& option)
{
    QStringList numbers;
    for (const TOSCEStation* station : stations) {
        numbers << QString::number(station->Header().fNumber);
    }
    // Noted before the answer is written, so the entry holds the option the caller proposed. Title
    // "Print", purpose "list", option -1 and stations 1 and 2 give "pick Print list -1 from 1,2".
    Calls << QStringLiteral("pick %1 %2 %3 from %4").arg(title, purpose).arg(option).arg(numbers.join(u','));
    if (!PickedStation) {
        // Cancelling leaves the caller's option untouched.
        return false;
    }
    option = *PickedStation;
    return true;
}

void TRecordingReports::PrintStationList(TOSCE&)
{
    Calls << QStringLiteral("station list");
}

bool TRecordingReports::OffersGradeStatistics() const
{
    return true;
}

std::unique_ptr<IGradeStatistics> TRecordingReports::NewGradeStatistics(TOSCE& osce)
{
    Calls << QStringLiteral("statistics");
    return std::make_unique<TScriptedStatistics>(osce, *this);
}
