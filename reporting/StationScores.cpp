/*
 * Builds the score objects of a station and works out figures that span its person types. A
 * definition object is made first and filled with items, specials and grade lines; candidates'
 * copies then share its station and take their sizes from it. Once the definition is filled,
 * PlaceResponseFigures, PrepareReads and PrepareNewEntryFigures prepare it for the examiner
 * entries, which keep a person's specials first and the items' responses after them.
 */
#include "reporting/StationScores.h"

#include <algorithm>
#include <cmath>

#include "model/OSCE.h"
#include "model/StationScoreFigures.h"

// Passes neither definition nor arena, so the shared constructor allocates the combined entries on
// the heap and reserves nothing.
TStationScores::TStationScores(const TOSCE& osce)
    : TStationScores(osce, std::make_shared<TOSCEStation>(&osce), nullptr, nullptr)
{
    fStation->Header().fBankName = osce.fFileName;
}

TStationScores::TStationScores(const TOSCE& osce, const TStationScores& definition, TFigureArena& arena)
    : TStationScores(osce, definition.fStation, &definition, &arena)
{}

// Definition and arena come together or are both null; the arena is dereferenced whenever there is
// a definition.
TStationScores::TStationScores(const TOSCE& osce,
                               std::shared_ptr<TOSCEStation> station,
                               const TStationScores* definition,
                               TFigureArena* arena)
    : fStation(std::move(station))
{
    for (int p = 0; p < PersonTypeCount; ++p) {
        if (definition != nullptr) {
            // Room for as many examiners as the most that the candidates before had, so that the list is not
            // grown entry by entry for every candidate.
            fExaminerScores[static_cast<std::size_t>(p)].reserve(
                1 + static_cast<std::size_t>(std::max(definition->fPersonCount[static_cast<std::size_t>(p)], 0)));
        }
        auto combined = definition != nullptr ? std::unique_ptr<TExaminerScores>(
                            new (*arena) TExaminerScores(*definition, static_cast<TPersonType>(p), *arena))
                                              : std::make_unique<TExaminerScores>();
        combined->fExaminerRef = -1;
        combined->fPersonType = static_cast<TPersonType>(p);
        // Pushed while the list is still empty, which makes the combined entry number 0.
        fExaminerScores[static_cast<std::size_t>(p)].push_back(std::move(combined));
    }
    fTopics.Assign(osce.fTopics);
    if (definition != nullptr) {
        // Likewise the grade lines, as many as the most that a candidate before had.
        fGrades.SetCapacity(definition->fGradeCount);
    }
}

int TStationScores::GetMaxQuestionCount() const
{
    int count = 0;
    for (const auto& items : fQuestionList) {
        count += static_cast<int>(items.size());
    }
    return count;
}

// A person type without examiners adds nothing. Figures of 20 with 2 examiners and 10 with 1 give
// 50.
float TStationScores::SumPersonFigure(float (*figure)(const TOSCEStation&, TPersonType)) const
{
    float sum = 0;
    for (int p = 0; p < PersonTypeCount; ++p) {
        sum += figure(*fStation, static_cast<TPersonType>(p)) * fPersonCount[static_cast<std::size_t>(p)];
    }
    return sum;
}

float TStationScores::GetStatsHighScore() const
{
    return SumPersonFigure(&PersonHighScore);
}

float TStationScores::GetStatsLowScore() const
{
    return SumPersonFigure(&PersonLowScore);
}

float TStationScores::GetStatsMaxScore() const
{
    return SumPersonFigure(&PersonMaxScore);
}

float TStationScores::GetBorderlinePassMark(float rating) const
{
    // Also keeps the mean below from dividing by zero.
    if (fGrades.Count() == 0) {
        return 0;
    }
    float sum = 0;
    for (const auto& grade : fGrades) {
        if (std::isnan(rating) || IsScoreZero(rating)) {
            rating = (HighestGrade(*fStation, grade->fItemNo, grade->fResponseNo)
                      - LowestGrade(*fStation, grade->fItemNo, grade->fResponseNo))
                     / 2;
        }
        // For a rating of 2, lines with beta 10, alpha 30 and beta 8, alpha 38 give 50 and 54, so
        // the pass mark is 52.
        sum += grade->fBeta * rating + grade->fAlpha;
    }
    return sum / static_cast<float>(fGrades.Count());
}

// With 2 specials and items of 4 and 3 responses, the items start at 2 and 6. Items or responses
// added afterwards would leave these positions out of date.
void TStationScores::PlaceResponseFigures()
{
    for (std::size_t p = 0; p < fQuestionList.size(); ++p) {
        std::size_t position = fSpecialList[p].size();
        for (const auto& item : fQuestionList[p]) {
            item->fFirstResponse = position;
            position += item->fResponses.size();
        }
    }
}

void TStationScores::PrepareNewEntryFigures()
{
    FNewEntryFigures = std::make_unique<std::array<TExaminerScores::TNewFigures, PersonTypeCount>>();
    for (int p = 0; p < PersonTypeCount; ++p) {
        (*FNewEntryFigures)[static_cast<std::size_t>(p)] =
            TExaminerScores::NewFigures(*this, static_cast<TPersonType>(p));
    }
}

// Equals the position that PlaceResponseFigures reaches after the last item: 2 specials and items
// of 4 and 3 responses make 9.
std::size_t TStationScores::ResponseFigureCount(TPersonType person) const
{
    const auto p = static_cast<std::size_t>(person);
    std::size_t count = fSpecialList[p].size();
    for (const auto& item : fQuestionList[p]) {
        count += item->fResponses.size();
    }
    return count;
}

void TStationScores::PrepareReads()
{
    for (std::size_t p = 0; p < fQuestionList.size(); ++p) {
        // Specials before items, the same order in which PlaceResponseFigures numbers them.
        for (const auto& special : fSpecialList[p]) {
            special->PrepareReads();
        }
        for (const auto& item : fQuestionList[p]) {
            for (TResponseTemplate& response : item->fResponses) {
                response.PrepareReads();
            }
        }
    }
}
