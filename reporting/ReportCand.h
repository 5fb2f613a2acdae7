#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "model/Candidate.h"
#include "model/TopicList.h"
#include "reporting/StationScores.h"

class TOSCE;

// One candidate of a report: the candidate record, one station object per station of the examination
// (parallel to the report's station list) and the candidate's totals.
class TReportCand final
{
public:
    // The candidate record carries the extra fields of the examination's client definition.
    explicit TReportCand(const TOSCE& osce);
    TReportCand(const TReportCand&) = delete;
    TReportCand& operator=(const TReportCand&) = delete;

    // The candidate's copy of the station at that position of the report's station list; none when the
    // candidate has no copies (no marks were read for the candidate) or the position is out of range.
    TStationScores* StationScores(int index) const;

    std::unique_ptr<TCandidate> fCand;
    std::vector<std::unique_ptr<TStationScores>> fStationScores;
    TTopicList fTopics;
    bool fAttended = false;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    float fTotalScore = 0;
    float fTotalRaw = 0;
    float fTotalFacility = 0;
    float fTotalPercent = 0;
    float fTotalCapped = 0;
    float fTotalCappedFacility = 0;
    float fTotalCappedPercent = 0;
    int fTotalCorrect = 0;
    int fTotalIncorrect = 0;
    QString fTotalGrade;
    QString fExamResult;
    int fPassedQuestions = 0;
    int fPassedStations = 0;
    int fAboveCount = 0;
    int fMedianCount = 0;
    int fBelowCount = 0;
    int fPassCount = 0;
    int fFailCount = 0;
};
