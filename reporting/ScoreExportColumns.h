#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "model/ModelDefs.h"
#include "reporting/FieldOptions.h"

class TExamSettings;
class TExtraField;
class TReportCand;
class TStationScores;

// What the score export's columns are made of: the chosen columns and extra fields, the report's station-score
// list, the persons whose scores the client's sheets hold and the examiners' numbers by reference.
struct TScoreExportSource
{
    const TExamSettings* Labels = nullptr;
    TFieldOptions Fields;
    QList<const TExtraField*> CandExtras;
    QList<const TExtraField*> SheetExtras;
    const std::vector<std::unique_ptr<TStationScores>>* Stations = nullptr;
    // Test stations count in the totals (the score selection includes them); otherwise they are neither passed nor
    // failed.
    bool IncludeTest = false;
    // Candidate, examiner and role player, those whose scores the client definition supports, in that order.
    QList<TPersonType> Persons;
    QHash<int, QString> ExaminerNumbers;
    bool ShortNames = false;
};

// The lines of one export file over some entries of the station-score list: the header and one line per candidate,
// built by one walk over the columns so that every line has as many columns as the header. Long header names and
// every value are in double quotes (a quote inside doubled); short header names are bare.
class TScoreExportColumns final
{
public:
    // The stations are positions in the source's station-score list.
    TScoreExportColumns(const TScoreExportSource& source, std::vector<int> stations);

    QString Header() const;
    // The number of columns, also when no header is written.
    int ColumnCount() const;
    // An attended candidate's values, or an absent one's: the candidate columns, the station columns and totals
    // empty and the grade "Absent".
    QString Line(const TReportCand& candidate) const;

private:
    class TWalk;

    bool StationColumnsChosen() const;

    const TScoreExportSource& FSource;
    std::vector<int> FStations;
};
