#pragma once

#include <array>

#include <QString>
#include <QStringList>

class TExamSettings;
class TMemIniFile;

// The objects whose lines the statistics export writes, in the order of its dialog.
enum TStatsObject : int
{
    soExam,
    soStation,
    soQuestion,
    soResponse
};

// The statistics the lines carry, in the order of the columns.
enum TStatsFigure : int
{
    sfCandidates,
    sfPassed,
    sfMean,
    sfFacility,
    sfStdDev,
    sfCorrelation
};

// The choices of "Export Statistics", kept in the section "Export Stats" of the examination's settings under the
// captions the dialog shows (named with the examination's labels), each Boolean with default false.
struct TStatsExportOptions
{
    static constexpr int ObjectCount = soResponse + 1;
    static constexpr int FigureCount = sfCorrelation + 1;

    static QString Section();
    // The captions of the objects and of the statistics, in the order of the enumerations.
    static QStringList ObjectCaptions(const TExamSettings& labels);
    static QStringList FigureCaptions(const TExamSettings& labels);

    void Read(const TMemIniFile& ini, const TExamSettings& labels);
    // Writes every key of the dialog; the section's other keys stay.
    void Write(TMemIniFile& ini, const TExamSettings& labels) const;

    std::array<bool, ObjectCount> Objects {};
    std::array<bool, FigureCount> Figures {};
    bool FieldNames = false;
};
