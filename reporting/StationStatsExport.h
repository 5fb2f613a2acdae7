#pragma once

#include <QString>
#include <QStringList>

#include "reporting/OSCEReport.h"
#include "reporting/StatsExportOptions.h"

class TStatistics;

// The score statistics of an examination as comma-separated text: a line per station, per shown item and per
// response, and the examination's line last, each with the statistics chosen in "Export Stats" of the
// examination's settings. Stations, items and responses are numbered by their positions, counted from 1.
class TStationStatsExport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    QString ExportFileName() const;
    void SetExportFileName(const QString& value);
    // Whether the last run wrote its file.
    bool Written() const;

protected:
    void DoExecute() override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    bool ChooseStation();
    // The lines of the file for the options.
    QStringList Lines(const TStatsExportOptions& options);
    // A line's columns for the options: the identifying positions and the chosen figures.
    QString Line(const TStatsExportOptions& options,
                 int station,
                 const QString& sheetType,
                 int question,
                 int response,
                 const TStatistics& statistics) const;

    QString fExportFileName;
    bool fWritten = false;
    // The columns present in this run.
    bool fStationColumn = false;
    bool fSheetTypeColumn = false;
};
