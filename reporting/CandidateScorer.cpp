/*
 * Works out a candidate's scores from the responses upward. The responses of several examiners are
 * merged into the front entry of each person's list, each entry is scored by its specials, items
 * and totals, and the front entries make the station total, from which the exam totals and result
 * follow. The station objects hold the templates that the candidates share, and scoring writes to
 * them too: the largest examiner counts, the grade lists and the combined reads. Each step reads
 * fields that the one before it filled, so their order must stay.
 */
#include "reporting/CandidateScorer.h"

#include <cmath>

#include <QtNumeric>

#include "foundation/Rounding.h"
#include "reporting/ReportCand.h"
#include "reporting/ScoreRules.h"
#include "reporting/ScoreTemplateIndex.h"
#include "reporting/StationScores.h"

namespace
{
    // The enumerators serve directly as indexes of the per-person arrays, so a new person needs
    // room in each of them.
    std::size_t At(TPersonType person)
    {
        return static_cast<std::size_t>(person);
    }

    // The larger (smaller) of two values, where a NaN side yields the other.
    float Larger(float a, float b)
    {
        // A NaN b fails the comparison and so leaves a; the result is NaN only when both sides
        // are.
        return std::isnan(a) || b > a ? b : a;
    }

    float Smaller(float a, float b)
    {
        return std::isnan(a) || b < a ? b : a;
    }

    // Turns the NaN that stands for "no value found" into a usable 0 once a search over persons is
    // finished.
    float OrZero(float value)
    {
        return std::isnan(value) ? 0 : value;
    }

    // The deviation of a score on a percentage scale from the predicted mark on the raw scale of low to high.
    float PercentDeviation(float score, float predicted, float low, float high, float weight)
    {
        // Without a predicted mark, or on a scale too narrow to divide by, the deviation counts as
        // none. Otherwise the mark is first brought to the percentage scale: a score of 70 against
        // a predicted 12 on 0 to 20 with weight 100 is 70 - 12 * 100 / 20 = 10.
        if (std::isnan(predicted) || std::fabs(high - low) <= 0.01f) {
            return 0;
        }
        return score - (predicted - low) * weight / (high - low);
    }

    // The mean of an examiner count's sum, rounded half to even as RoundHalfEvenToInt rounds the quotient: worked out
    // in integers, which give the same for any count of boxes and examiners a sheet can hold, without rounding a
    // double for every response of every candidate.
    int MeanCount(int sum, int count)
    {
        // The count must not be 0. A sum of 5 over 2 leaves quotient 2 and remainder 1, an exact
        // half, and stays at the even 2; 7 over 2 goes from 3 up to 4.
        int quotient = sum / count;
        int remainder = sum % count;
        // Integer division cuts towards zero, so a negative sum is brought to a floor quotient
        // with a remainder from 0 to count - 1, which the test for the half below relies on.
        if (remainder < 0) {
            remainder += count;
            --quotient;
        }
        if (2 * remainder > count || (2 * remainder == count && quotient % 2 != 0)) {
            ++quotient;
        }
        return quotient;
    }

    // Combining one examiner's response into the combined response: the chosen examiner's score, text and
    // counts, or (adding and averaging) their sums. The combined response has no letters of its own.
    class TResponseCombiner
    {
    public:
        TResponseCombiner(TResponseFigures& combined, TResponseTemplate& templ, TMultipleAction action)
            : FCombined(combined)
            , FTemplate(templ)
            , FAction(action)
        {}

        // Called once for each attended examiner, in list order. Adding and averaging build on the
        // raw score already in the combined response, so that must be 0 before the first call.
        void Add(const TResponseFigures& response)
        {
            ++FCount;
            const float value = response.RawScore;
            switch (FAction) {
            case maNone:
                Take(response);
                break;
            case maAdd:
            case maMean: {
                FCombined.RawScore += value;
                const TResponseRead& read = FTemplate.ReadAt(response.Read);
                // A text of 0 means nothing has been read yet, so the first text goes in without a
                // comma before it; two examiners reading A and B give "A,B".
                FRead.Text =
                    FRead.Text == 0
                        ? read.Text
                        : FTemplate.Intern(FTemplate.Text(FRead.Text) + QLatin1Char(',') + FTemplate.Text(read.Text));
                FRead.CorrectCount += read.CorrectCount;
                FRead.IncorrectCount += read.IncorrectCount;
                break;
            }
            case maHighest:
                // The first examiner's value is taken as it is, so that negative marks are not raised to 0.
                if (FCount == 1 || FCombined.RawScore < value) {
                    Take(response);
                }
                break;
            case maLowest:
                if (FCount == 1 || value < FCombined.RawScore) {
                    Take(response);
                }
                break;
            // The remaining actions choose between persons, not between examiners, and leave the
            // score and the read untouched.
            default:
                break;
            }
        }

        // Adding or averaging: the score alone, for a response whose combined read is known (FinishScore).
        void AddScore(const TResponseFigures& response)
        {
            // The count must grow here as in Add, because FinishScore divides by it.
            ++FCount;
            FCombined.RawScore += response.RawScore;
        }

        // Averages where the action asks for it: the mean, and a grade that several examiners added.
        void Finish(bool isGrade)
        {
            // With no examiner added there is nothing to average: the combined response keeps what
            // it held, and the divisions below never see a count of 0.
            if (FCount == 0) {
                return;
            }
            FinishScore(isGrade);
            // Box counts are averaged only for the mean. A grade added by several examiners has
            // its score averaged in FinishScore, yet keeps the summed counts.
            if (FAction == maMean) {
                FRead.CorrectCount = MeanCount(FRead.CorrectCount, FCount);
                FRead.IncorrectCount = MeanCount(FRead.IncorrectCount, FCount);
            }
            // Only now is the read complete, so it is registered with the template once and not
            // for each examiner.
            FCombined.Read = FTemplate.CombinedRead(FRead);
        }

        // The score's part of Finish.
        void FinishScore(bool isGrade)
        {
            // A grade is a level and not an amount, so it is averaged even where scores are added:
            // grades 3 and 4 give 3.5, whereas marks 3 and 4 give 7. The caller must have added at
            // least one response.
            if (FAction == maMean || (FAction == maAdd && isGrade)) {
                FCombined.RawScore /= static_cast<float>(FCount);
            }
        }

    private:
        // Replaces the score and the read together, so that the text and counts shown belong to
        // the examiner whose score was chosen.
        void Take(const TResponseFigures& response)
        {
            const TResponseRead& read = FTemplate.ReadAt(response.Read);
            FCombined.RawScore = response.RawScore;
            FRead.Text = read.Text;
            FRead.CorrectCount = read.CorrectCount;
            FRead.IncorrectCount = read.IncorrectCount;
        }

        TResponseFigures& FCombined;
        TResponseTemplate& FTemplate;
        TMultipleAction FAction;
        // What the combined response reads: built up while the examiners are added, kept by Finish.
        TResponseRead FRead;
        int FCount = 0;
    };

    // What a person's combined entry gives the station total.
    struct TTotalPart
    {
        float Raw = 0;
        float Capped = 0;
        float Grade = 0;
        int QuestionsPassed = 0;
        int Correct = 0;
        int Incorrect = 0;
    };

    // The values are matched by position, so this list and the fields of TTotalPart must keep the
    // same order.
    TTotalPart PartOf(const TExaminerScores& combined)
    {
        return {combined.fRawScore,
                combined.fCappedScore,
                combined.fStationGrade,
                combined.fQuestionsPassed,
                combined.fCorrectCount,
                combined.fIncorrectCount};
    }
} // namespace

TCandidateScorer::TCandidateScorer(const std::vector<std::unique_ptr<TStationScores>>& stations,
                                   TScoreTemplateIndex& index,
                                   TFigureArena& arena,
                                   const TScoreExamDef& exam,
                                   const TScoringSettings& settings)
    : FStations(stations)
    , FIndex(index)
    , FArena(arena)
    , FExam(exam)
    , FSettings(settings)
{}

// Says how several examiners of the same person are merged. How the persons are merged with each
// other is a separate setting, read in StationTotal.
TMultipleAction TCandidateScorer::PersonAction(TPersonType person) const
{
    return person == ptRolePlayer ? FSettings.RolePlayerAction : FSettings.ExaminerAction;
}

// Asked both when scoring and in ExamResult, so that a test station left out of the scores is left
// out of the pass count as well.
bool TCandidateScorer::ExcludedTestStation(const TStationScores& station) const
{
    return station.fTestQuestion && !FSettings.IncludeTest;
}

// Scores all stations of one candidate and returns in totalMax the maximum that belongs to the
// chosen axis. The candidate's totals are added to and not reset, so a candidate must be passed in
// once, with totals still at 0.
void TCandidateScorer::CalculateCandidate(TReportCand& candidate, float& totalMax)
{
    candidate.fAttended = true;
    TStationScales sums;
    for (std::size_t s = 0; s < FStations.size(); ++s) {
        TStationScores& station = *FStations[s];
        // The same index s addresses the shared station, the candidate's copy and the station's
        // entry in FIndex. A candidate without a copy gets neither score nor maximum from that
        // station.
        TStationScores* copy = candidate.StationScores(static_cast<int>(s));
        if (copy == nullptr) {
            continue;
        }
        // Held by reference: StationTotal fills this entry further down, and the additions after
        // it read the result.
        const TExaminerScores& total = *copy->fExaminerScores[At(ptTotal)][0];
        if (ExcludedTestStation(station)) {
            // Left as created: no score, not attended (so no statistics of it), not passed.
            copy->fAttended = false;
        } else {
            for (const TPersonType person : MarkingPersons) {
                const TMultipleAction action = PersonAction(person);
                // The merging has to come first, as the front entry is scored from the responses
                // it writes.
                const int count = CombineExaminers(station, *copy, person, action);
                // Three attended examiners whose scores are added can reach three times the marks,
                // so the front entry is measured on a scale of 3 while each single examiner stays
                // at 1. If none attended, the scale is 0, and the facilities then come out as 0
                // through the width checks.
                const float scale = action == maAdd ? static_cast<float>(count) : 1.0f;
                auto& examiners = copy->fExaminerScores[At(person)];
                // Runs backwards so that the combined entry at the front comes last; its grade
                // lines are thus added after those of its examiners.
                for (auto it = examiners.rbegin(); it != examiners.rend(); ++it) {
                    ScoreExaminer(
                        station, *copy, candidate, **it, person, it->get() == examiners.front().get() ? scale : 1);
                }
                // StationTotal reads the candidate's own count for its scales, so it must be
                // stored before that call. The shared station keeps the largest count met with any
                // candidate.
                copy->fPersonCount[At(person)] = count;
                station.fPersonCount[At(person)] = std::max(station.fPersonCount[At(person)], count);
            }
            const TStationScales scales = StationTotal(station, *copy, s);
            // An excluded test station adds nothing here, so it doesn't widen the scale against
            // which the candidate is measured.
            sums.Max += scales.Max;
            sums.High += scales.High;
            sums.Low += scales.Low;
        }
        candidate.fTotalRaw += total.fRawScore;
        candidate.fTotalCapped += total.fCappedScore;
        candidate.fTotalCorrect += total.fCorrectCount;
        candidate.fTotalIncorrect += total.fIncorrectCount;
        candidate.fPassedQuestions += total.fQuestionsPassed;
        if (copy->fPassed) {
            ++candidate.fPassedStations;
        }
    }

    candidate.fTotalPercent = 0;
    // An exam maximum of 0 means there is none, and one above the stations' sum has no effect.
    // With stations summing to 120 and a maximum of 100, a capped total of 110 becomes 100.
    if (FExam.MaxScore > 0 && FExam.MaxScore < sums.Max) {
        sums.Max = FExam.MaxScore;
    }
    totalMax = sums.Max;
    if (candidate.fTotalCapped > sums.Max) {
        candidate.fTotalCapped = sums.Max;
    }
    const float low = FExam.LowWeight;
    // Weights that don't rise are replaced by a span of 100 from the low one: 20 and 0 become 20
    // to 120, and a facility of 0.5 then gives 70 percent.
    const float high = low >= FExam.HighWeight ? low + 100 : FExam.HighWeight;
    // A scale of practically no width cannot be divided by; the percentage then stays at the 0 set
    // above and is not raised to the low weight.
    if (std::fabs(sums.High - sums.Low) > 0.001f) {
        candidate.fTotalFacility = (candidate.fTotalRaw - sums.Low) / (sums.High - sums.Low);
        candidate.fTotalPercent = low + (high - low) * candidate.fTotalFacility;
    }
    if (std::fabs(sums.Max - sums.Low) > 0.001f) {
        candidate.fTotalCappedFacility = (candidate.fTotalCapped - sums.Low) / (sums.Max - sums.Low);
        candidate.fTotalCappedPercent = low + (high - low) * candidate.fTotalCappedFacility;
    }
    // Raw and percentage axes report the sum of the highest scores as the maximum, without the
    // exam's own limit; the other axes keep the limited sum set above.
    switch (FSettings.ScoreAxis) {
    case saRaw:
        candidate.fTotalScore = candidate.fTotalRaw;
        totalMax = sums.High;
        break;
    case saPercent:
        candidate.fTotalScore = candidate.fTotalPercent;
        totalMax = sums.High;
        break;
    case saCapped:
        candidate.fTotalScore = candidate.fTotalCapped;
        break;
    case saCappedPercent:
        candidate.fTotalScore = candidate.fTotalCappedPercent;
        break;
    case saCount:
        candidate.fTotalScore = static_cast<float>(candidate.fPassedQuestions);
        break;
    case saNone:
        break;
    }
    // Has to follow the totals above, because the result may be judged on any of the raw, capped
    // or percentage figures.
    candidate.fTotalGrade = ExamResult(candidate);
    candidate.fExamResult = candidate.fTotalGrade;
}

// Merges the attended examiners' responses into the front entry of the person's list and returns
// how many there were. Entry 0 is the combined one, the examiners start at 1. Only responses are
// merged; the sums are made afterwards by ScoreExaminer, from the merged responses.
int TCandidateScorer::CombineExaminers(TStationScores& station,
                                       TStationScores& copy,
                                       TPersonType person,
                                       TMultipleAction action)
{
    auto& examiners = copy.fExaminerScores[At(person)];
    TExaminerScores& combined = *examiners.front();
    // With the front entry alone there is nothing to merge. Returning 1 keeps the scale of an
    // adding person neutral, where 0 would collapse it.
    if (examiners.size() == 1) {
        return 1;
    }
    // The attended examiners, gathered once rather than looked for again for every response.
    std::vector<TExaminerScores*>& attended = FAttended;
    // The list is a member reused from call to call, so the previous person's examiners must be
    // cleared out first.
    attended.clear();
    for (std::size_t j = 1; j < examiners.size(); ++j) {
        if (examiners[j]->fAttended) {
            attended.push_back(examiners[j].get());
        }
    }
    const int count = static_cast<int>(attended.size());
    // Two examiners added or averaged, as most stations have: what their reads make depends on the reads alone, and
    // the few pairs that they read are combined once for every candidate (TResponseTemplate::PairRead).
    const bool pairs = count == 2 && (action == maAdd || action == maMean);
    // The position is that of the response within the whole entry, which is the same in the
    // combined entry and in each examiner's.
    const auto combine = [&](TResponseFigures& target, TResponseTemplate& templ, std::size_t at) {
        TResponseCombiner combiner(target, templ, action);
        if (!pairs) {
            for (TExaminerScores* examiner : attended) {
                combiner.Add(examiner->ResponseFiguresAt(at));
            }
            combiner.Finish(target.IsGrade);
            return;
        }
        const TResponseFigures& first = attended[0]->ResponseFiguresAt(at);
        const TResponseFigures& second = attended[1]->ResponseFiguresAt(at);
        // The action belongs to the key because the same pair reads differently under each:
        // correct counts of 3 and 2 make 5 when added but 2 when averaged.
        std::uint32_t* known = templ.PairRead(action, first.Read, second.Read);
        // The slot holds the combined read plus 1, so that 0 can mean "not combined yet": read 0
        // is stored as 1. Without a slot the pair is merged in full each time. The scores are
        // added in either case, as they are not part of the stored read.
        if (known != nullptr && *known != 0) {
            combiner.AddScore(first);
            combiner.AddScore(second);
            combiner.FinishScore(target.IsGrade);
            target.Read = *known - 1;
            return;
        }
        combiner.Add(first);
        combiner.Add(second);
        combiner.Finish(target.IsGrade);
        // The slot was fetched before the merging registered a new read, so its storage must not
        // move in the meantime.
        if (known != nullptr) {
            *known = target.Read + 1;
        }
    };
    // The specials lie first among an entry's responses, then each item's responses from its first.
    const auto& specials = station.fSpecialList[At(person)];
    for (std::size_t d = 0; d < combined.SpecialCount(); ++d) {
        combine(combined.SpecialFigures(d), *specials[d], d);
    }
    const auto& items = station.fQuestionList[At(person)];
    const std::size_t itemCount = combined.QuestionCount();
    for (std::size_t a = 0; a < itemCount; ++a) {
        auto& responses = items[a]->fResponses;
        for (std::size_t d = 0; d < responses.size(); ++d) {
            // A response's place in an entry is its item's first response plus its number within
            // the item, the same sum that ScoreItems uses.
            const std::size_t at = items[a]->fFirstResponse + d;
            combine(combined.ResponseFiguresAt(at), responses[d], at);
        }
    }
    // Kept with the scoring settings of the entry, from which the items' derived figures are
    // worked out later.
    combined.fScoring.Combined = count;
    combined.fAttended = count > 0;
    return count;
}

// Runs for absent examiners too, so that their entries also hold complete figures. The specials
// and items add up the scores and set the essential flags; the totals come last because they judge
// both.
void TCandidateScorer::ScoreExaminer(TStationScores& station,
                                     TStationScores& copy,
                                     TReportCand& candidate,
                                     TExaminerScores& examiner,
                                     TPersonType person,
                                     float scale)
{
    // Set before the items are scored, since ScoreItems hands these settings to TQuestionScores
    // for the capped score and the grade.
    examiner.fScoring.Scored = true;
    examiner.fScoring.Axis = FSettings.ScoreAxis;
    examiner.fScoring.Scale = scale;
    ScoreSpecials(station, copy, examiner, person);
    ScoreItems(station, copy, candidate, examiner, person, scale);
    ExaminerTotals(station, examiner, person, scale);
}

// Records one grade for the candidate's copy and makes its levels known to the shared station. The
// item number is -1 for a special, which belongs to no item.
void TCandidateScorer::AddGrade(TStationScores& station,
                                TStationScores& copy,
                                TPersonType person,
                                const TResponseTemplate& templ,
                                int itemNo,
                                float score)
{
    TScoreTemplateIndex::TResponseInfo& info = FIndex.Response(templ);
    station.fGraded[At(person)] = true;
    // The lists belong to the station and not to the candidate, so each template adds its levels
    // once. Without the flag they would grow with each examiner and candidate scored.
    if (!info.GradeListsAppended) {
        station.fGradeText[At(person)].append(templ.Def().TextList);
        station.fGradeScore[At(person)].append(templ.Def().ScoreList);
        info.GradeListsAppended = true;
    }
    TGrade& line = copy.fGrades.AddGrade(FArena);
    line.fItemNo = itemNo;
    line.fResponseNo = templ.Def().ResponseNo;
    line.fScore = score;
    // The text is looked up in the template's own lists, as the station's lists may hold the
    // levels of several grades one after another.
    line.fGrade = FGradeScales.TextForScore(templ.Def().ScoreList, templ.Def().TextList, score);
    line.fPerson = person;
    line.fDescription = info.GradeLine != nullptr ? info.GradeLine->fDescription : QString();
    copy.fGradeCount = copy.fGrades.Count();
    // The station keeps the largest number of grade lines of any copy, so that there is room for
    // the candidate with the most.
    station.fGradeCount = std::max(station.fGradeCount, copy.fGradeCount);
}

// Scores the responses that belong to the station as a whole. Grades go to the station grade and
// other marks to the raw score, never both. Unscored responses add nothing, but an unscored grade
// still gets its line and an unscored essential still sets its flag.
void TCandidateScorer::ScoreSpecials(TStationScores& station,
                                     TStationScores& copy,
                                     TExaminerScores& examiner,
                                     TPersonType person)
{
    const auto& templates = station.fSpecialList[At(person)];
    for (std::size_t d = 0; d < examiner.SpecialCount(); ++d) {
        const TResponseFigures& response = examiner.SpecialFigures(d);
        const TResponseTemplate& templ = *templates[d];
        if (response.IsGrade) {
            if (templ.ScoringEnabled()) {
                examiner.fStationGrade += response.RawScore;
                // An entry may have no line for this grade; the score then counts in the station
                // grade alone.
                if (float* line = examiner.GradeScore(-1, templ.Def().ResponseNo)) {
                    *line += response.RawScore;
                }
            }
            AddGrade(station, copy, person, templ, -1, response.RawScore);
            continue;
        }
        if (templ.ScoringEnabled()) {
            examiner.fRawScore += response.RawScore;
        }
        // An essential special is judged on its own score, whatever the other specials add up to.
        if (templ.EssNeg() && response.RawScore > 0) {
            examiner.fStationNegative = true;
        }
        // The flag means that a required special was missed, not that it was met. The negated
        // comparison also holds for a NaN score. Whether either flag has any effect is decided in
        // ExaminerTotals by the settings.
        if (templ.EssPos() && !(response.RawScore > 0)) {
            examiner.fStationPositive = true;
        }
    }
}

// Scores each item from its responses and adds it to the examiner's sums. The item's raw score
// must be final, with the essential rule applied, before its capped score and grade are derived,
// and these before the sums.
void TCandidateScorer::ScoreItems(TStationScores& station,
                                  TStationScores& copy,
                                  TReportCand& candidate,
                                  TExaminerScores& examiner,
                                  TPersonType person,
                                  float scale)
{
    const TScoreAxis axis = FSettings.ScoreAxis;
    // Compared by address: the combined entry is the front one, also when it is the only one.
    const bool combined = &examiner == copy.fExaminerScores[At(person)].front().get();
    const auto& templates = station.fQuestionList[At(person)];
    const std::size_t itemCount = examiner.QuestionCount();
    for (std::size_t a = 0; a < itemCount; ++a) {
        TItemFigures& item = examiner.ItemFigures(a);
        const TQuestionTemplate& templ = *templates[a];
        const TQuestionTemplate::TRule& rule = templ.Rule();
        const float passMark = rule.PassMark;
        const float high = rule.HighestScore * scale;
        // An item without a maximum of its own is limited by its highest score. With a highest
        // score of 10, a maximum of 8 and two added examiners, high is 20 and max is 16.
        const float max = (rule.MaxScore > 0 ? rule.MaxScore : rule.HighestScore) * scale;
        // The boxes marked in the item's responses, counted on the way.
        int correct = 0;
        int incorrect = 0;
        for (std::size_t d = 0; d < templ.fResponses.size(); ++d) {
            TResponseFigures& response = examiner.ResponseFiguresAt(templ.fFirstResponse + d);
            const TResponseTemplate& responseTempl = templ.fResponses[d];
            const auto [readCorrect, readIncorrect] = responseTempl.ReadCounts(response.Read);
            correct += readCorrect;
            incorrect += readIncorrect;
            const float value = response.RawScore;
            // The line is added whether or not the grade is scored; scoring only decides, further
            // down, if it counts in the station grade.
            if (responseTempl.fIsGrade) {
                AddGrade(station, copy, person, responseTempl, rule.ItemNo, value);
            }
            // Filled in by ResponsePassed, so it may only be read after that call, and it starts
            // afresh for each response.
            bool essentialHit = false;
            response.Passed = ResponsePassed(responseTempl.EssPos(),
                                             responseTempl.EssNeg(),
                                             essentialHit,
                                             responseTempl.Threshold(),
                                             value,
                                             FSettings.EssentialZero,
                                             FSettings.ConsiderEssNegative,
                                             FSettings.ConsiderEssPositive);
            if (!responseTempl.fIsGrade) {
                if (responseTempl.ScoringEnabled()) {
                    item.RawScore += value;
                }
                if (responseTempl.EssNeg() && essentialHit) {
                    item.Negative = true;
                }
                if (responseTempl.EssPos() && essentialHit) {
                    item.Positive = true;
                }
            } else if (responseTempl.ScoringEnabled()) {
                // Grades bypass the item's raw score, so they neither help the item to pass nor
                // are lost when an essential response sets it to 0.
                examiner.fStationGrade += value;
                if (float* line = examiner.GradeScore(rule.ItemNo, responseTempl.Def().ResponseNo)) {
                    *line += value;
                }
            }
        }

        // An essential response fails the whole item: marks of 2 and 3 from its other responses
        // are dropped to 0, and the item fails even if its pass mark is 0.
        if ((FSettings.ConsiderEssNegative && item.Negative) || (FSettings.ConsiderEssPositive && item.Positive)) {
            item.RawScore = 0;
            item.Passed = false;
        } else {
            item.Passed = PassesMark(item.RawScore, passMark);
        }
        // The item's other figures follow from these (TQuestionScores).
        const TQuestionScores scores(templ, item, &examiner.ResponseFiguresAt(templ.fFirstResponse), examiner.fScoring);
        const float capped = scores.CappedScore();
        // An ungraded item holds -1, which keeps it apart from index 0, the first level of a grade
        // list.
        item.Grade =
            !rule.Graded
                ? std::int16_t(-1)
                : static_cast<std::int16_t>(FGradeScales.IndexForScore(templ.Def().GradeScore, scores.Score()));

        // A failed item is then missing from the sums, the box counts and the topics, including
        // the topics' maximum. Its own figures stay, as do grades already added to the station
        // grade.
        if (FSettings.OnlyPassed && !item.Passed) {
            continue;
        }
        // A running sum only: ExaminerTotals replaces it with the figure of the chosen axis, and
        // it survives just with saNone.
        examiner.fScore += IsCappedAxis(axis) ? capped : item.RawScore;
        examiner.fRawScore += item.RawScore;
        examiner.fCappedScore += capped;
        examiner.fCorrectCount += correct;
        examiner.fIncorrectCount += incorrect;
        if (item.Passed) {
            ++examiner.fQuestionsPassed;
        }
        // Topics take the combined entry alone; otherwise an item marked by two examiners would
        // count three times.
        if (combined) {
            // Rests on the order of the axis enumerators: whatever stands after saPercent takes
            // capped scores and maxima, which must be chosen together so that score and maximum
            // stay on one scale.
            const bool beyondPercent = axis > saPercent;
            for (TTopicList* topics : {&candidate.fTopics, &copy.fTopics}) {
                // The candidate's and the station's topic lists are searched separately, as a
                // topic may have different places in them. One missing from a list is passed over
                // there.
                const int index = topics->IndexOfTopic(rule.Topic);
                if (index < 0) {
                    continue;
                }
                TTopic& topic = *topics->Objects(index);
                ++topic.fCount;
                topic.fScore += beyondPercent ? capped : item.RawScore;
                topic.fMaxScore += beyondPercent ? max : high;
            }
        }
    }
}

// Turns an entry's sums into its pass decision, cap, facilities and the score of the axis. It
// needs the sums and flags of ScoreSpecials and ScoreItems complete, and the grade lists that
// AddGrade has filled.
void TCandidateScorer::ExaminerTotals(const TStationScores& station,
                                      TExaminerScores& examiner,
                                      TPersonType person,
                                      float scale) const
{
    const float weight = PercentScale(station.fWeightedScore);
    const float predicted = station.fPredictedMark;
    // Added examiners' totals are measured and capped on the scale of that many examiners.
    const float max = station.fMaxScore * scale;
    const float high = station.fHighPersonScore[At(person)] * scale;
    const float low = station.fLowPersonScore[At(person)] * scale;

    // A flag counts only where the settings ask for its rule. Both scores drop to 0 before the
    // facilities are derived from them; the station grade is left alone.
    if ((FSettings.ConsiderEssNegative && examiner.fStationNegative)
        || (FSettings.ConsiderEssPositive && examiner.fStationPositive)) {
        examiner.fRawScore = 0;
        examiner.fCappedScore = 0;
    }
    // Decided after the essential rule, which fails a station as it fails an item.
    examiner.fExaminerPassed = station.fPassMarkUsesGrade ? PassesMark(examiner.fStationGrade, station.fPassMark)
                                                          : PassesMark(examiner.fRawScore, station.fPassMark);
    // A maximum of 0 or less means no cap. The raw score keeps its value, so the facility just
    // below isn't limited by the cap.
    if (max > 0 && max < examiner.fCappedScore) {
        examiner.fCappedScore = max;
    }
    // Measures the score from the lowest possible one: 15 on a scale of 5 to 25 is 10 / 20 = 0.5,
    // or 50 percent with a weight of 100. A scale of no width gives 0.
    examiner.fFacility = std::fabs(high - low) <= 0.01f ? 0 : (examiner.fRawScore - low) / (high - low);
    examiner.fPercentScore = examiner.fFacility * weight;
    examiner.fCappedFacility = std::fabs(max - low) <= 0.01f ? 0 : (examiner.fCappedScore - low) / (max - low);
    examiner.fCappedPercentScore = examiner.fCappedFacility * weight;
    // Both deviations read the entry's score through the captured reference, so they must be
    // called after the axis has set it.
    const auto rawDeviation = [&] { return std::isnan(predicted) ? 0 : examiner.fScore - predicted; };
    const auto percentDeviation = [&] {
        return PercentDeviation(examiner.fScore, predicted, station.fLowestScore, station.fHighestScore, weight);
    };
    switch (FSettings.ScoreAxis) {
    case saRaw:
        examiner.fScore = examiner.fRawScore;
        examiner.fDeviation = rawDeviation();
        break;
    case saPercent:
        examiner.fScore = examiner.fPercentScore;
        examiner.fDeviation = percentDeviation();
        break;
    case saCapped:
        examiner.fScore = examiner.fCappedScore;
        examiner.fDeviation = rawDeviation();
        break;
    case saCappedPercent:
        examiner.fScore = examiner.fCappedPercentScore;
        examiner.fDeviation = percentDeviation();
        break;
    // A number of passed items has no predicted mark to be compared with, so no deviation is
    // worked out here.
    case saCount:
        examiner.fScore = static_cast<float>(examiner.fQuestionsPassed);
        break;
    case saNone:
        break;
    }
    examiner.fStationGradeText = FGradeScales.TextForScore(
        station.fGradeScore[At(person)], station.fGradeText[At(person)], examiner.fStationGrade);
}

// Merges the persons' combined entries into the station total, derives the station's scales and
// stores the outcome in the copy. Returns the maximum, highest and lowest score, which
// CalculateCandidate sums over the stations. Needs each person's combined entry scored and the
// person counts stored.
TCandidateScorer::TStationScales
TCandidateScorer::StationTotal(TStationScores& station, TStationScores& copy, std::size_t index) const
{
    const TScoreTemplateIndex::TStationInfo& info = FIndex.Stations[index];
    const TMultipleAction action = FSettings.ExaminerRolePlayerAction;
    TExaminerScores& total = *copy.fExaminerScores[At(ptTotal)][0];

    // The persons' combined entries make the station total.
    int count = 0;
    int graded = 0;
    bool attended = false;
    for (const TPersonType person : MarkingPersons) {
        const auto& examiners = copy.fExaminerScores[At(person)];
        // A list holding just the front entry has no examiner behind it, so that person adds
        // nothing and isn't counted in the mean's divisor.
        if (!FExam.SupportsScoring[At(person)] || !info.StyleAccepted[At(person)] || examiners.size() <= 1) {
            continue;
        }
        ++count;
        const TExaminerScores& combined = *examiners.front();
        attended = attended || combined.fAttended;
        const bool personGraded = station.fGraded[At(person)];
        if (personGraded) {
            ++graded;
            // The total takes the levels of the first graded person met. They stay with the shared
            // station, so later candidates find them already set.
            if (station.fGradeText[At(ptTotal)].isEmpty()) {
                station.fGradeText[At(ptTotal)] = station.fGradeText[At(person)];
                station.fGradeScore[At(ptTotal)] = station.fGradeScore[At(person)];
            }
        }
        const TTotalPart part = PartOf(combined);
        // Overwrites and does not add, so the chosen person's figures replace whatever the total
        // held. The grade has its own condition, as an ungraded person must not wipe it out.
        const auto take = [&](bool when, bool gradeWhen) {
            if (when) {
                total.fRawScore = part.Raw;
                total.fCappedScore = part.Capped;
                total.fQuestionsPassed = part.QuestionsPassed;
                total.fCorrectCount = part.Correct;
                total.fIncorrectCount = part.Incorrect;
            }
            if (gradeWhen && personGraded) {
                total.fStationGrade = part.Grade;
            }
        };
        // Without a role player sheet the persons are summed whatever the action says. For the
        // mean this is only the first half; the division follows after the scales.
        if (!FExam.RolePlayerSheet || action == maAdd || action == maMean) {
            total.fRawScore += part.Raw;
            total.fCappedScore += part.Capped;
            if (!FExam.RolePlayerSheet || personGraded) {
                total.fStationGrade += part.Grade;
            }
            total.fQuestionsPassed += part.QuestionsPassed;
            total.fCorrectCount += part.Correct;
            total.fIncorrectCount += part.Incorrect;
            continue;
        }
        switch (action) {
        case maHighest:
        case maLowest: {
            // Each value is compared on its own and starts from the first person's, so that negative totals
            // are not raised to 0.
            const bool higher = action == maHighest;
            // An examiner with 12 marks and 3 items passed and a role player with 10 marks and 5
            // items passed make a highest total of 12 marks and 5 items.
            const auto pick = [higher](auto& target, auto value, bool first) {
                if (first || (higher ? value > target : value < target)) {
                    target = value;
                }
            };
            pick(total.fRawScore, part.Raw, count == 1);
            pick(total.fCappedScore, part.Capped, count == 1);
            if (personGraded) {
                // The first grade is told by the number of graded persons and not by the number of
                // persons, because the first person may have no grade to start from.
                pick(total.fStationGrade, part.Grade, graded == 1);
            }
            pick(total.fQuestionsPassed, part.QuestionsPassed, count == 1);
            pick(total.fCorrectCount, part.Correct, count == 1);
            pick(total.fIncorrectCount, part.Incorrect, count == 1);
            break;
        }
        // Stands for each marking person except the role player.
        case maExaminerOnly:
            take(person != ptRolePlayer, person != ptRolePlayer);
            break;
        case maRolePlayerOnly:
            take(person == ptRolePlayer, person == ptRolePlayer);
            break;
        default:
            break;
        }
    }

    // The station's scales over the persons whose sheets suit its style.
    float max = qQNaN();
    float high = qQNaN();
    float low = 0;
    float unscaledHigh = 0;
    bool summed = false;
    for (const TPersonType person : MarkingPersons) {
        // This loop asks only for the style, not for examiners, so a suitable person without any
        // still widens the scale.
        if (!info.StyleAccepted[At(person)]) {
            continue;
        }
        // The same factor by which CalculateCandidate scaled the combined entry, so that scores
        // and scales match.
        const float scale = PersonAction(person) == maAdd ? static_cast<float>(copy.fPersonCount[At(person)]) : 1.0f;
        const float personHigh = station.fHighPersonScore[At(person)] * scale;
        const float personLow = station.fLowPersonScore[At(person)] * scale;
        const float personMax = station.fMaxPersonScore[At(person)] * scale;
        switch (action) {
        case maHighest:
            high = Larger(high, personHigh);
            max = Larger(max, personMax);
            low += personLow;
            break;
        case maLowest:
            // A person who can score nothing is passed over, as a highest score of 0 would
            // otherwise win as the lowest.
            if (personHigh > 0) {
                high = Smaller(high, personHigh);
                max = Smaller(max, personMax);
                low += personLow;
            }
            break;
        case maExaminerOnly:
        case maRolePlayerOnly:
            // Both comparisons are true for the role player under maRolePlayerOnly and both false
            // for another person under maExaminerOnly; a mixed pair means the person isn't the
            // chosen one.
            if ((person == ptRolePlayer) == (action == maRolePlayerOnly) && personHigh > 0) {
                high = personHigh;
                max = personMax;
                low += personLow;
            }
            break;
        default:
            high = OrZero(high) + personHigh;
            unscaledHigh += station.fHighPersonScore[At(person)];
            // Assigned and not summed, because it is already the maximum of the whole station.
            max = station.fMaxScore;
            low += personLow;
            summed = true;
            break;
        }
    }
    // With added examiners the station maximum grows in the proportion its highest score grew.
    if (summed && high != unscaledHigh && unscaledHigh != 0) {
        max = station.fMaxScore * (high / unscaledHigh);
    }
    high = OrZero(high);
    max = OrZero(max);
    // The scales are divided along with the scores, so the facility stays right. Grades have a
    // divisor of their own: one graded person among two keeps the full grade.
    if (action == maMean && count > 0) {
        const auto divisor = static_cast<float>(count);
        total.fRawScore /= divisor;
        total.fCappedScore /= divisor;
        max /= divisor;
        high /= divisor;
        low /= divisor;
        if (graded > 0) {
            total.fStationGrade /= static_cast<float>(graded);
        }
    } else if (action == maAdd && graded > 0) {
        total.fStationGrade /= static_cast<float>(graded);
    }

    const float weight = PercentScale(station.fWeightedScore);
    const float predicted = station.fPredictedMark;
    // Comes after the division for the mean, so that score and maximum are compared on the same
    // scale.
    if (max > 0 && max < total.fCappedScore) {
        total.fCappedScore = max;
    }
    total.fFacility = std::fabs(high - low) > 0.01f ? (total.fRawScore - low) / (high - low) : 0;
    total.fPercentScore = total.fFacility * weight;
    total.fCappedFacility = std::fabs(max - low) > 0.01f ? (total.fCappedScore - low) / (max - low) : 0;
    total.fCappedPercentScore = total.fCappedFacility * weight;
    const auto rawDeviation = [&] { return std::isnan(predicted) ? 0 : total.fScore - predicted; };
    // Measured on the scales just derived for the merged persons, whereas a single entry uses the
    // station's own lowest and highest score.
    const auto percentDeviation = [&] { return PercentDeviation(total.fScore, predicted, low, high, weight); };
    switch (FSettings.ScoreAxis) {
    case saRaw:
        total.fScore = total.fRawScore;
        total.fMaxScore = high;
        total.fDeviation = rawDeviation();
        break;
    case saPercent:
        total.fScore = total.fPercentScore;
        total.fMaxScore = 100;
        total.fDeviation = percentDeviation();
        break;
    case saCapped:
        total.fScore = total.fCappedScore;
        total.fMaxScore = max;
        total.fDeviation = rawDeviation();
        break;
    case saCappedPercent:
        total.fScore = total.fCappedPercentScore;
        total.fMaxScore = 100;
        total.fDeviation = percentDeviation();
        break;
    case saCount:
        // The stored number of passed items remains the sum of the persons; only the score is
        // averaged. Seven items over two persons are 3.5 and give 4, five are 2.5 and give 2.
        total.fScore = FExam.RolePlayerSheet && action == maMean && count > 0
                           ? static_cast<float>(RoundHalfEvenToInt(double(total.fQuestionsPassed) / count))
                           : static_cast<float>(total.fQuestionsPassed);
        break;
    case saNone:
        break;
    }
    copy.fStationScore = total.fScore;
    // The copy carries one set of raw score, facility and percentage, taken from the capped or
    // uncapped figures to suit the axis.
    if (IsCappedAxis(FSettings.ScoreAxis)) {
        copy.fStationRawScore = total.fCappedScore;
        copy.fStationFacility = total.fCappedFacility;
        copy.fStationPercentScore = total.fCappedPercentScore;
    } else {
        copy.fStationRawScore = total.fRawScore;
        copy.fStationFacility = total.fFacility;
        copy.fStationPercentScore = total.fPercentScore;
    }
    copy.fStationGradeScore = total.fStationGrade;
    total.fStationGradeText = FGradeScales.TextForScore(
        station.fGradeScore[At(ptTotal)], station.fGradeText[At(ptTotal)], total.fStationGrade);
    total.fAttended = attended;
    // The pass mark is held against the grade or the uncapped raw score, so neither the chosen
    // axis nor the cap changes who passes.
    copy.fPassed = station.fPassMarkUsesGrade ? PassesMark(copy.fStationGradeScore, station.fPassMark)
                                              : PassesMark(total.fRawScore, station.fPassMark);
    return {max, high, low};
}

// Names the result either from the exam's grade list, by the total score, or as Pass or Fail from
// the number of stations passed. Reads the finished totals and station copies, so it has to run
// last.
QString TCandidateScorer::ExamResult(const TReportCand& candidate) const
{
    if (!FExam.PassByStations) {
        float value = 0;
        // As in ScoreItems, the order of the enumerators decides: axes after saPercent are judged
        // on capped totals, passed items included.
        if (FSettings.ScoreAxis > saPercent) {
            value = FExam.PassMarkOnRaw ? candidate.fTotalCapped : candidate.fTotalCappedPercent;
        } else {
            value = FExam.PassMarkOnRaw ? candidate.fTotalRaw : candidate.fTotalPercent;
        }
        return FGradeScales.TextForScore(FExam.GradeScore, FExam.GradeText, value);
    }
    int single = 0;
    int twice = 0;
    for (std::size_t s = 0; s < FStations.size(); ++s) {
        const TStationScores& station = *FStations[s];
        const TStationScores* copy = candidate.StationScores(static_cast<int>(s));
        // A station the candidate has no copy of can't be counted as passed, yet the numbers
        // required stay the same.
        if (copy == nullptr || ExcludedTestStation(station)) {
            continue;
        }
        const bool passed =
            station.fPassMarkUsesGrade ? PassesMark(copy->fStationGradeScore, station.fPassMark) : copy->fPassed;
        if (passed) {
            // Double stations are counted apart and not as two single ones.
            ++(station.fDoubleStn ? twice : single);
        }
    }
    // Both numbers must be reached, and a surplus of one kind doesn't make up for the other: with
    // 8 single and 1 double required, 9 single and no double is a Fail.
    return single < FExam.PassMarkSingle || twice < FExam.PassMarkDouble ? QStringLiteral("Fail")
                                                                         : QStringLiteral("Pass");
}
