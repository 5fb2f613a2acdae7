#pragma once

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/OSCEReport.h"

class TBankStatsFile;
class TClientDef;

// The raw-score statistics of an examination, its stations, questions and responses, as the binary statistics file
// (".exp") that the bank product reads. The scoring style is forced to raw scores of all candidates without
// cardinal scoring or essentials; the user's own style is put back afterwards. The file is written whole or not at
// all: an earlier file stays as it was when the run fails.
class TStatsExportBN final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    QString ExportFileName() const;
    // A plain path: no path tags are expanded.
    void SetExportFileName(const QString& value);
    // Whether the last run wrote the file.
    bool Written() const;

    // The person records a station has beyond the candidate's: one for an examiner sheet on a written,
    // interactive or role-play station, one more for a role-player sheet on a role-play station.
    static int ExtraPersons(const TClientDef* client, TOSCEStnStyle style);
    // The style the bank product's statistics are computed in: raw scores of all candidates, no cardinal scoring,
    // essentials ignored.
    static void ForceScoring(TScoreSelection& selection);
    // The scoring-style dialog's options without the score shown and the questions passed.
    static void LimitScoreOptions(TScoreSelectionOptions& options);

protected:
    void DoExecute() override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // The records of every reported station, after the header and the examination record.
    TBankStatsFile BuildFile();
    bool WriteFile(const TBankStatsFile& file);

    QString fExportFileName;
    bool fWritten = false;
};
