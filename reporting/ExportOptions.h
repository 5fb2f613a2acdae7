#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "model/ModelSets.h"

class TExamSettings;
class TMemIniFile;
class TOSCE;

// Which use the "Export Scores" dialog serves, as its callers set it.
struct TExportMode
{
    // A file is written: the score export, or with Scores the examiners' score and custom exports.
    bool Exporting = false;
    // Examination totals are offered (the score export and the results list).
    bool Results = false;
    // The examiners' list.
    bool Examiners = false;
    // The examiners' score mode: no column list, the choice of scores instead.
    bool Scores = false;

    // The mode as the dialog runs it: results off for examiners or an examination without responses.
    TExportMode Effective(TExamRecords records) const;
    bool ExaminerScores() const;
    // "Export Options", "Examiner Report Options", "Candidate Results Options" or "Candidate Report Options".
    QString Section() const;
};

// Runs the writes of an options dialog into the store and saves the store also when they stopped part-way, as far
// as they got; then raises the writes' failure, if any.
void WriteAndSaveOptions(TMemIniFile& ini, const std::function<void(TMemIniFile&)>& write);

// One column the dialog offers, by its caption.
struct TExportColumn
{
    QString Caption;
    bool Chosen = false;
};

// The choices of the "Export Scores" dialog kept in the mode's section of the examination's settings: the columns
// offered, the header line, short names, rest stations, separate files, the scores required, the examination
// statistics and absentees.
struct TExportOptions
{
    // Every caption the mode can offer for the examination, whatever its rows; in the dialog's order.
    static QStringList AllColumns(const TExportMode& mode, const TOSCE& osce, const TExamSettings& labels);
    // The captions offered now: those that the examination's records, responses and the columns its candidates or
    // examiners use allow (a column any row uses; TUsedPersonColumns).
    static QStringList OfferedColumns(const TExportMode& mode,
                                      const TOSCE& osce,
                                      const TExamSettings& labels,
                                      TExamRecords records,
                                      const QString& connection);

    // Reads the mode's section for the columns offered.
    void Read(const TMemIniFile& ini, const TExportMode& mode, const QStringList& offered);
    // Rewrites the keys of the mode only (the sections are shared with other uses): every column of allColumns
    // (false when it is not among Columns) and the mode's switches.
    void Write(TMemIniFile& ini, const TExportMode& mode, const QStringList& allColumns) const;

    QList<TExportColumn> Columns;
    bool FieldNames = false;
    bool ShortNames = false;
    bool RestStations = false;
    bool SeparateFiles = false;
    int Scores = 0;
    bool ExamStats = true;
    bool Absentees = false;
};
