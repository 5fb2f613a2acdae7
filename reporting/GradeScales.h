#pragma once

#include <unordered_map>
#include <vector>

#include <QString>
#include <QStringList>

// The grade texts of scores for the score run, which asks the same few grade lists for every candidate and
// examiner: each list's thresholds are read once and read again only after the list has changed.
class TGradeScales final
{
public:
    // As GradeTextForScore.
    QString TextForScore(const QStringList& scores, const QStringList& texts, float score);
    // As GradeIndexForValues over the score list read.
    int IndexForScore(const QStringList& scores, float score);

private:
    struct TScale
    {
        // A shallow copy of the list read: the list still shares its data only while it is unchanged.
        QStringList Source;
        std::vector<float> Values;
    };

    // The thresholds of the list, read again when it has changed.
    const std::vector<float>& Values(const QStringList& scores);

    std::unordered_map<const QStringList*, TScale> FScales;
};
