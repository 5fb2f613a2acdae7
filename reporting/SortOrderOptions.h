#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "reporting/ReportStyle.h"
#include "reporting/ScoreDefs.h"

class TExamSettings;
class TMemIniFile;
class TOSCE;

// One candidate detail the station scores report can show, by its caption.
struct TCandidateDetail
{
    QString Caption;
    bool Shown = false;
};

// The options of the station scores report, kept in "Candidate Report Options" of the examination's settings:
// sort order, style, the candidate details shown, the station statistics and the shading of interactive stations.
struct TSortOrderOptions
{
    static QString Section();
    // Every caption a detail of the examination can have: the number, name, centre, date, session, circuit and
    // start station, and the description of each extra field of the client definition.
    static QStringList AllDetails(const TOSCE& osce, const TExamSettings& settings);
    // The details offered: the number, then each column that any candidate of the examination uses
    // (TUsedPersonColumns).
    static QStringList OfferedDetails(const TOSCE& osce, const TExamSettings& settings, const QString& connection);

    // Reads the choices for the details offered; a stored order or style out of range reads as the default.
    void Read(const TMemIniFile& ini, const QStringList& offered);
    // Writes the choices and every detail of allDetails (false when it is not among Details). Only these keys are
    // rewritten: the section is shared with the list options of the candidate window.
    void Write(TMemIniFile& ini, const QStringList& allDetails) const;

    TCandSortType SortOrder = cstNumber;
    TReportStyle Style = rsScore;
    QList<TCandidateDetail> Details;
    bool StationStats = false;
    bool ShadedInteractive = true;
};
