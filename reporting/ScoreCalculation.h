#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "reporting/ScoreInput.h"
#include "reporting/ScoreTemplateIndex.h"
#include "reporting/StationScores.h"

class TCandidateScorer;
class TExaminerScores;
class TFigureArena;
class TOSCE;
class TReportCand;
class TReportCandList;

// The score calculation without the tables: turns the definition rows of an examination into one station
// definition object per scored station (with its items, responses, specials and grade lines), then reads the
// candidates' mark rows in their stored order into the candidates' own station copies and scores each
// candidate once all its rows are read.
class TScoreCalculation final
{
public:
    // The examination, the settings and the sheet's extra fields must outlive the calculation.
    TScoreCalculation(const TOSCE& osce, const TScoreExamDef& exam, const TScoringSettings& settings);
    ~TScoreCalculation();
    TScoreCalculation(const TScoreCalculation&) = delete;
    TScoreCalculation& operator=(const TScoreCalculation&) = delete;

    // Builds the station definitions from the rows: stations of the written, interactive and role-play styles
    // (with includeAllStyles also preparation and rest stations), then their items and responses. Replaces
    // stations built before.
    void BuildStations(TScoreDefinitions definitions, bool includeAllStyles);
    // Reads one mark row. Rows come ordered by candidate, station, person, examiner, item and response; a row
    // whose candidate, station, item or response is not known is skipped. A new candidate reference scores
    // the previous candidate.
    void AddMark(const TScoreMark& mark, const TReportCandList& candidates);
    // Scores the candidate of the last rows read.
    void Finish();

    // The station definitions, in station-row order; a caller may take them over once the marks are read.
    std::vector<std::unique_ptr<TStationScores>>& Stations();
    // The maximum of the total on the score axis (set by each candidate scored).
    float TotalMax() const;
    int TestStationCount() const;
    // The sums of the scored stations' highest and lowest scores.
    float ExamHighestScore() const;
    float ExamLowestScore() const;

private:
    void AddStation(TScoreStationDef& definition);
    void AddItem(const TScoreItemDef& definition);
    void AddResponse(const TScoreResponseDef& definition);
    void StartCandidate(int candRef, const TReportCandList& candidates);
    TExaminerScores& FindOrAddExaminer(int stationIndex, TPersonType person, int examinerNo);
    void TakeMark(const TScoreMark& mark, int stationIndex);
    // The boxes that the response's text at that position marks, counted once per text.
    TScoreTemplateIndex::TMarksInfo&
    MarkedBoxes(TScoreTemplateIndex::TResponseInfo& info, const TResponseTemplate& templ, std::uint16_t marks) const;

    const TOSCE& FOSCE;
    const TScoreExamDef& FExam;
    const TScoringSettings& FSettings;
    std::vector<std::unique_ptr<TStationScores>> FStations;
    std::unique_ptr<TScoreTemplateIndex> FIndex;
    // The candidates' figures and records.
    std::unique_ptr<TFigureArena> FArena;
    std::unique_ptr<TCandidateScorer> FScorer;
    float FTotalMax = 0;
    int FTestStationCount = 0;
    float FExamHighestScore = 0;
    float FExamLowestScore = 0;

    // The candidate whose rows are being read; the reference is kept also when no candidate has it, so that
    // its rows are skipped without another search.
    std::optional<int> FCandRef;
    TReportCand* FCandidate = nullptr;
    // Where the search for the next candidate in the list starts.
    std::size_t FNextCandidate = 0;

    // The look-ups of the previous row, kept while its keys do not change.
    struct TRowCache
    {
        int StationNo = 0;
        int StationIndex = -1;
        int Person = -1;
        int ItemNumber = 0;
        int ResponseNo = 0;
        TScoreTemplateIndex::TMarkTarget* Target = nullptr;
        int ExaminerNo = 0;
        TExaminerScores* Examiner = nullptr;
    };

    std::optional<TRowCache> FCache;
};
