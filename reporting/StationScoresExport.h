#pragma once

#include <vector>

#include <QString>

#include "reporting/OSCEReport.h"

struct TScoreExportSource;

// Every candidate's scores as comma-separated text for spreadsheets and other systems: the candidate's details, the
// chosen columns of each station and the examination totals, as chosen in "Export Options" of the examination's
// settings; one file of all stations, one per station or the one station chosen in a written examination.
class TStationScoresExport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    QString ExportFileName() const;
    void SetExportFileName(const QString& value);
    // Whether the last run wrote every file it set out to write (false when it stopped before a file or a file
    // could not be created).
    bool Written() const;

    // The settings section of the score exports.
    static QString Section();
    // The name of the file of one entry of the station-score list (position from 1): the station label and the
    // position before the first "." of the file's name (in front of a name without one); the folders untouched.
    static QString StationFileName(const QString& fileName, const QString& stationLabel, int position);

protected:
    void DoExecute() override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    bool ChooseStation();
    TScoreExportSource Source() const;
    // Writes one file over the entries of the station-score list; false when it could not be created.
    bool WriteFile(const TScoreExportSource& source,
                   const std::vector<int>& stations,
                   const QString& fileName,
                   bool allStations);

    QString fExportFileName;
    bool fFieldNames = false;
    bool fAbsentees = false;
    bool fWritten = false;
};
