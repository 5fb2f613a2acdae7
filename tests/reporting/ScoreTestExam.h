#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "model/OSCE.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ScoreCalculation.h"
#include "reporting/ScoreInput.h"

// A small examination for the score calculation's tests: stations, items, responses and marks added one call
// each, the scales that the station definition would compute derived from them where a test leaves them unset
// (NaN), and the calculation run over the marks in their stored order.
class TScoreTestExam
{
public:
    // The client has examiner sheets (and role-player sheets when asked); decode letters "ABCDEFGH".
    explicit TScoreTestExam(bool rolePlayerSheet = false);

    TScoreStationDef& Station(int stationNo, TOSCEStnStyle style = ossInteractive);
    TScoreItemDef& Item(int stationNo, TPersonType person, int itemNo);
    // A normal response with its box scores; MaxScore and MinScore derive from them.
    TScoreResponseDef&
    Response(int stationNo, TPersonType person, int itemNo, int responseNo, const QStringList& scores);
    TScoreResponseDef& Special(int stationNo, TPersonType person, int responseNo, const QStringList& scores);
    // A mark row; item and response numbers from 0 as in the definitions (stored from 1).
    TScoreMark& Mark(int candRef,
                     int stationNo,
                     TPersonType person,
                     int examinerNo,
                     int itemNo,
                     int responseNo,
                     float score,
                     const QString& responses = QString());
    TScoreMark&
    SpecialMark(int candRef, int stationNo, TPersonType person, int examinerNo, int responseNo, float score);
    TReportCand& Candidate(int candRef);

    // Derives unset scales, builds the stations, reads the marks sorted by their stored keys and scores.
    void Run(bool includeAllStyles = false);
    // Run in steps, for marks that come from elsewhere in stored order: Build, Read each row, Finish.
    void Build(bool includeAllStyles = false);
    void Read(const TScoreMark& mark);
    void Finish();
    // The statistics pass over the candidates.
    bool Statistics(int chosenStation = -1);

    TStationScores& Definition(int index) const;
    TStationScores& Copy(int candRef, int index);
    TExaminerScores& Examiner(int candRef, int index, TPersonType person, int entry = 0);
    TResponseScores Resp(int candRef, int index, TPersonType person, int item, int response, int entry = 0);

    TOSCE Osce {nullptr};
    TScoreExamDef Exam;
    TScoringSettings Settings;
    TScoreDefinitions Definitions;
    std::vector<TScoreMark> Marks;
    std::vector<std::unique_ptr<TReportCand>> CandidateOwner;
    TReportCandList Candidates;
    std::unique_ptr<TScoreCalculation> Calculation;

private:
    void DeriveScales();
};
