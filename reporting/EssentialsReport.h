#pragma once

#include <utility>
#include <vector>

#include "reporting/OSCEReport.h"

class TResponseScores;
class TResponseTemplate;

// Every failed essential response of the examination: a line per failure with the candidate, the station and the
// response's description, the candidates' lines shaded in turn, and a summary page counting the failures per
// station, most first. Positive and negative essentials count only where the scoring style considers them.
class TEssentialsReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The description as a failure line shows it: its first line, tabs read as blanks, cut to 50 characters with
    // dots.
    static QString ResponseText(const QByteArray& description);

protected:
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    // The base's options but the score and the score of passed questions: failures do not depend on the axis.
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // A failure key ("Station 3") and how many failure lines it had, in the order first met.
    using TFailureCounts = std::vector<std::pair<QString, int>>;

    void PrintHeading(TReportCanvas& canvas) const;
    void SetDataTabs(TReportCanvas& canvas, int shade) const;
    void PrintCandidateFailures(TReportCanvas& canvas, const TReportCand& candidate, TFailureCounts& counts);
    void PrintSummary(TReportCanvas& canvas, TFailureCounts& counts);
    bool Failed(const TResponseTemplate& definition, const TResponseScores& response) const;
    void CountFailure(TFailureCounts& counts, const QString& key) const;

    const TReportCand* fLastCandidate = nullptr;
    int fShade = 0;
};
