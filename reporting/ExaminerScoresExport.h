#pragma once

#include <QString>
#include <QStringList>

#include "reporting/OSCEReport.h"

// Every attended candidate's scores as each examiner and role player gave them, as comma-separated text: per
// response with the examiner's number beside every score, or per station with the examiner's score and grade, the
// station's final score and the candidate's totals. The columns are those that occur, in order of first use.
class TExaminerScoresExport : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    QString ExportFileName() const;
    void SetExportFileName(const QString& value);
    // Station scores by examiner instead of response scores.
    bool ExportStationScores() const;
    void SetExportStationScores(bool value);
    // Whether the last run wrote a file.
    bool Written() const;

protected:
    void DoExecute() override;
    // Writes the file over the entry of the station-score list at that position, or over every entry for -1;
    // whether a file was written.
    virtual bool WriteFile(int station);

    // The entry of the station-score list at that position is written for the station asked for.
    bool Included(int index, int station) const;
    // The examiner's number, "000" for a reference the examination does not know.
    QString ExaminerNumber(int examinerRef) const;
    // Saves the lines into the export file and shows its status; the path written, empty when the file could not
    // be created.
    QString SaveLines(const QStringList& lines);

    QString fExportFileName;
    bool fFieldNames = false;
    bool fShortNames = false;
    bool fExportStationScores = false;

private:
    bool fWritten = false;
};
