#pragma once

#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/CustomOSCEResponse.h"
#include "reporting/Statistics.h"

// One response option in a report: in the station definition it carries the option's settings and the
// statistics over all candidates, in a candidate's copy the score the candidate earned on it.
class TtwDataset;

class TResponseScores final
{
public:
    TResponseScores() = default;
    TResponseScores(const TResponseScores&) = delete;
    TResponseScores& operator=(const TResponseScores&) = delete;

    // False only for a response whose scoring is disabled.
    bool ScoringEnabled() const;
    // Reads the definition of the response from the current row of an osceresp dataset. A damaged
    // compressed text raises ECompressedValueError; a missing column the dataset layer's error.
    void LoadFromDataSet(TtwDataset& dataset);

    int fResponseNo = 0;
    float fInitialScore = 0;
    // NaN or counting as zero: any score above 0 counts as achieved.
    float fThreshold = 0;
    // The grade thresholds or option scores, and their texts.
    QStringList fScoreList;
    QStringList fTextList;
    // In a candidate's copy: the marks read (response letters).
    QString fResponses;
    bool fEssPos = false;
    bool fEssNeg = false;
    bool fIsGrade = false;
    // Rich text.
    QByteArray fDescription;
    float fRawScore = 0;
    float fFacility = 0;
    float fPercentScore = 0;
    float fCappedScore = 0;
    float fCappedPercentScore = 0;
    int fRespScoreCount = 0;
    float fScore = 0;
    QString fText;
    float fMaxScore = 0;
    float fMinScore = 0;
    bool fPassed = false;
    int fResponseCount = 0;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    // Statistics over all candidates: in the station definition only, none in a candidate's copy.
    std::unique_ptr<TStatistics> fResponseStats;
    TOSCEResponseScoring fScoring = orsNormal;
};
