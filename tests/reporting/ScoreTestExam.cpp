/*
 * Builds a small examination in memory and runs the score calculation over it. Station, Item,
 * Response and Special append to Definitions with their scales set to NaN, and Mark and
 * SpecialMark append rows to Marks. Run, or Build followed by Read for each row and Finish,
 * derives the missing scales, moves the definitions into a new Calculation and feeds it the marks.
 * Statistics comes after that, and the lookups from Definition to Resp then reach into the
 * results.
 */
#include "ScoreTestExam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "reporting/ScoreRules.h"
#include "reporting/ScoreStatistics.h"

namespace
{
    // NaN marks a scale the test has not set, because 0 and negative numbers are valid scores. It
    // compares unequal to itself, so it has to be tested with isnan.
    constexpr float Unset = std::numeric_limits<float>::quiet_NaN();

    void SetIfUnset(float& value, float derived)
    {
        if (std::isnan(value)) {
            value = derived;
        }
    }

    // Returns {high, low} of the entries that have a value. Entries worth 2, NaN and -1 give {2,
    // -1}; an empty list, or one with NaN entries only, gives {0, 0}, so no NaN reaches the sums
    // in DeriveScales.
    std::pair<float, float> ScoreRange(const QStringList& scores)
    {
        float high = Unset;
        float low = Unset;
        for (const QString& entry : scores) {
            const float value = ScoreListValue(entry);
            if (!std::isnan(value)) {
                high = std::isnan(high) ? value : std::max(high, value);
                low = std::isnan(low) ? value : std::min(low, value);
            }
        }
        return {std::isnan(high) ? 0 : high, std::isnan(low) ? 0 : low};
    }

    // Grades and disabled responses still get their own scale but add nothing to the totals of
    // their item or station.
    bool Counts(const TScoreResponseDef& response)
    {
        return !response.IsGrade && response.Scoring != orsDisabled;
    }
} // namespace

TScoreTestExam::TScoreTestExam(bool rolePlayerSheet)
    : Candidates(Osce)
{
    Osce.fClientDef->fExaminerSheet = true;
    Osce.fClientDef->fRolePlayerSheet = rolePlayerSheet;
    // The role-player flag is kept in the client definition, which Station reads, and in Exam,
    // which DeriveScales reads, so the two must agree.
    Exam.SupportsScoring = {false, true, rolePlayerSheet, false, false};
    Exam.RolePlayerSheet = rolePlayerSheet;
    Exam.DecodeLetters = QStringLiteral("ABCDEFGH");
}

TScoreStationDef& TScoreTestExam::Station(int stationNo, TOSCEStnStyle style)
{
    TScoreStationDef& station = Definitions.Stations.emplace_back();
    station.StationNo = stationNo;
    station.Style = style;
    station.MaxScore = station.HighestScore = station.LowestScore = Unset;
    for (const TPersonType p : {ptCandidate, ptExaminer, ptRolePlayer}) {
        station.MaxPersonScore[p] = station.HighPersonScore[p] = station.LowPersonScore[p] = Unset;
    }
    // Worked out from the sheet flags at the time of the call, so changing those flags later does
    // not alter stations already added. The examiner's entry needs one of the three scored styles,
    // the role player's needs a role play.
    const bool scored = style == ossWritten || style == ossInteractive || style == ossRolePlay;
    station.StyleAccepted = {
        true, Osce.fClientDef->fExaminerSheet && scored, Osce.fClientDef->fRolePlayerSheet && style == ossRolePlay};
    return station;
}

TScoreItemDef& TScoreTestExam::Item(int stationNo, TPersonType person, int itemNo)
{
    TScoreItemDef& item = Definitions.Items.emplace_back();
    item.StationNo = stationNo;
    item.Person = person;
    item.ItemNo = itemNo;
    // MaxScore is not set to NaN here: DeriveScales takes it as a cap when it is above 0 and
    // otherwise falls back on HighestScore.
    item.HighestScore = item.LowestScore = Unset;
    item.FirstLine = QStringLiteral("Item %1").arg(itemNo);
    return item;
}

TScoreResponseDef&
TScoreTestExam::Response(int stationNo, TPersonType person, int itemNo, int responseNo, const QStringList& scores)
{
    TScoreResponseDef& response = Definitions.Responses.emplace_back();
    response.StationNo = stationNo;
    response.Person = person;
    response.ItemNo = itemNo;
    response.ResponseNo = responseNo;
    response.ScoreList = scores;
    for (int i = 0; i < scores.size(); ++i) {
        response.TextList.append(QStringLiteral("Option %1").arg(i));
    }
    response.MaxScore = response.MinScore = Unset;
    return response;
}

TScoreResponseDef& TScoreTestExam::Special(int stationNo, TPersonType person, int responseNo, const QStringList& scores)
{
    // Specials are stored as responses of item -1, so no item matches them and DeriveScales adds
    // them straight to the station.
    TScoreResponseDef& special = Response(stationNo, person, -1, responseNo, scores);
    special.FirstLine = QStringLiteral("Special %1").arg(responseNo);
    return special;
}

TScoreMark& TScoreTestExam::Mark(int candRef,
                                 int stationNo,
                                 TPersonType person,
                                 int examinerNo,
                                 int itemNo,
                                 int responseNo,
                                 float score,
                                 const QString& responses)
{
    // Creates the candidate on first use, so that the list passed to AddMark already holds
    // everyone with a row in Marks. Read does not do this.
    Candidate(candRef);
    // The returned reference is good until the next Mark call, which may reallocate the vector, or
    // until Run sorts it.
    TScoreMark& mark = Marks.emplace_back();
    mark.CandRef = candRef;
    mark.StationNo = stationNo;
    mark.PersonType = person;
    mark.ExaminerNo = examinerNo;
    mark.ItemNumber = itemNo + 1;
    mark.ResponseNo = responseNo + 1;
    mark.Score = score;
    mark.Responses = responses;
    return mark;
}

TScoreMark&
TScoreTestExam::SpecialMark(int candRef, int stationNo, TPersonType person, int examinerNo, int responseNo, float score)
{
    TScoreMark& mark = Mark(candRef, stationNo, person, examinerNo, -1, responseNo, score);
    mark.ItemNumber = 0;
    return mark;
}

TReportCand& TScoreTestExam::Candidate(int candRef)
{
    for (TReportCand* candidate : Candidates.Items()) {
        if (candidate->fCand->fCandRef == candRef) {
            return *candidate;
        }
    }
    auto candidate = std::make_unique<TReportCand>(Osce);
    candidate->fCand->fCandRef = candRef;
    // The list gets a plain pointer while CandidateOwner keeps the object alive. The object itself
    // stays put when that vector grows, so references handed out earlier remain valid.
    Candidates.Add(candidate.get());
    CandidateOwner.push_back(std::move(candidate));
    return *CandidateOwner.back();
}

// Works upwards from responses to items to stations, since each level sums the one below and would
// pick up NaN in any other order. Values set by the test are kept and flow into the sums above
// them.
void TScoreTestExam::DeriveScales()
{
    for (TScoreResponseDef& response : Definitions.Responses) {
        const auto [high, low] = ScoreRange(response.ScoreList);
        // With an InitialScore of 1 and boxes worth 0 and 3, the maximum is 4 and the minimum 1.
        SetIfUnset(response.MaxScore, response.InitialScore + high);
        SetIfUnset(response.MinScore, response.InitialScore + low);
    }
    for (TScoreItemDef& item : Definitions.Items) {
        float high = 0;
        float low = 0;
        for (const TScoreResponseDef& response : Definitions.Responses) {
            if (response.StationNo == item.StationNo && response.Person == item.Person && response.ItemNo == item.ItemNo
                && Counts(response)) {
                high += response.MaxScore;
                low += response.MinScore;
            }
        }
        SetIfUnset(item.HighestScore, high);
        SetIfUnset(item.LowestScore, low);
    }
    for (TScoreStationDef& station : Definitions.Stations) {
        for (const TPersonType p : {ptCandidate, ptExaminer, ptRolePlayer}) {
            float high = 0;
            float low = 0;
            float max = 0;
            for (const TScoreItemDef& item : Definitions.Items) {
                if (item.StationNo == station.StationNo && item.Person == p) {
                    high += item.HighestScore;
                    low += item.LowestScore;
                    // An item's MaxScore limits the maximum but not the highest score. For an item
                    // with HighestScore 8 and MaxScore 5 plus a special worth up to 2, high is 10
                    // and max is 5, as specials are left out of max.
                    max += item.MaxScore > 0 ? item.MaxScore : item.HighestScore;
                }
            }
            for (const TScoreResponseDef& response : Definitions.Responses) {
                if (response.StationNo == station.StationNo && response.Person == p && response.ItemNo < 0
                    && Counts(response)) {
                    high += response.MaxScore;
                    low += response.MinScore;
                }
            }
            SetIfUnset(station.HighPersonScore[p], high);
            SetIfUnset(station.LowPersonScore[p], low);
            SetIfUnset(station.MaxPersonScore[p], max);
        }
        // The examiner's sheet replaces the candidate's; the role player's adds to it.
        const bool rolePlayer = Exam.RolePlayerSheet;
        SetIfUnset(station.HighestScore,
                   station.HighPersonScore[ptExaminer] + (rolePlayer ? station.HighPersonScore[ptRolePlayer] : 0));
        SetIfUnset(station.LowestScore,
                   station.LowPersonScore[ptExaminer] + (rolePlayer ? station.LowPersonScore[ptRolePlayer] : 0));
        SetIfUnset(station.MaxScore,
                   station.MaxPersonScore[ptExaminer] + (rolePlayer ? station.MaxPersonScore[ptRolePlayer] : 0));
    }
}

void TScoreTestExam::Build(bool includeAllStyles)
{
    DeriveScales();
    Calculation = std::make_unique<TScoreCalculation>(Osce, Exam, Settings);
    Calculation->BuildStations(std::move(Definitions), includeAllStyles);
    // Leaves the moved-from definitions in a known empty state; another Build would therefore
    // start without stations unless the test adds them again.
    Definitions = {};
}

void TScoreTestExam::Read(const TScoreMark& mark)
{
    Calculation->AddMark(mark, Candidates);
}

void TScoreTestExam::Finish()
{
    Calculation->Finish();
}

void TScoreTestExam::Run(bool includeAllStyles)
{
    Build(includeAllStyles);
    // Orders the rows by candidate first, then station and the rest, so candidate 1's station 2
    // precedes candidate 2's station 1. Specials, stored as item 0, come ahead of the items. The
    // stable sort keeps rows with equal keys in the order they were added.
    std::stable_sort(Marks.begin(), Marks.end(), [](const TScoreMark& a, const TScoreMark& b) {
        return std::tie(a.CandRef, a.StationNo, a.PersonType, a.ExaminerNo, a.ItemNumber, a.ResponseNo)
               < std::tie(b.CandRef, b.StationNo, b.PersonType, b.ExaminerNo, b.ItemNumber, b.ResponseNo);
    });
    for (const TScoreMark& mark : Marks) {
        Calculation->AddMark(mark, Candidates);
    }
    Calculation->Finish();
}

bool TScoreTestExam::Statistics(int chosenStation)
{
    return CalculateScoreStatistics(Calculation->Stations(), Candidates, Settings, chosenStation);
}

TStationScores& TScoreTestExam::Definition(int index) const
{
    // The index is a position in the calculation's station list, not a station number.
    return *Calculation->Stations().at(static_cast<std::size_t>(index));
}

TStationScores& TScoreTestExam::Copy(int candRef, int index)
{
    // Candidate adds an unknown candRef as a new candidate instead of failing, so a mistyped
    // number also leaves an extra entry in the list.
    TStationScores* copy = Candidate(candRef).StationScores(index);
    if (copy == nullptr) {
        throw std::out_of_range("no station copy");
    }
    return *copy;
}

TExaminerScores& TScoreTestExam::Examiner(int candRef, int index, TPersonType person, int entry)
{
    // The entry is the position in that person's list of examiners, not the examiner's number.
    return *Copy(candRef, index)
                .fExaminerScores.at(static_cast<std::size_t>(person))
                .at(static_cast<std::size_t>(entry));
}

TResponseScores TScoreTestExam::Resp(int candRef, int index, TPersonType person, int item, int response, int entry)
{
    const TExaminerScores& examiner = Examiner(candRef, index, person, entry);
    // The cast turns a negative item into a huge number, so this one comparison rejects both ends
    // of the range.
    if (static_cast<std::size_t>(item) >= examiner.QuestionCount()) {
        throw std::out_of_range("no such item");
    }
    const TQuestionScores question = examiner.Question(static_cast<std::size_t>(item));
    if (static_cast<std::size_t>(response) >= question.ResponseCount()) {
        throw std::out_of_range("no such response");
    }
    return question.Response(static_cast<std::size_t>(response));
}
