#include "reporting/ExaminerScores.h"

#include <new>

#include "reporting/FigureArena.h"
#include "reporting/StationScores.h"

namespace
{
    // Constructs count figures at that offset of the block and gives the offset after them.
    template <typename T> std::size_t PlaceFigures(std::byte* block, std::size_t at, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            new (block + at + i * sizeof(T)) T();
        }
        return at + count * sizeof(T);
    }
} // namespace

static_assert(alignof(TItemFigures) == alignof(TResponseFigures) && alignof(TResponseFigures) == alignof(float),
              "the figures share one block without padding between them");

TExaminerScores::TExaminerScores(const TStationScores& definition, TPersonType person, TFigureArena& arena)
    : fPersonType(person)
    , FDefinition(&definition)
{
    const auto p = static_cast<std::size_t>(person);
    const auto& items = definition.fQuestionList[p];
    const auto& specials = definition.fSpecialList[p];
    if (items.empty() && specials.empty()) {
        return;
    }
    const std::size_t responses = definition.ResponseFigureCount(person);
    const auto grades = static_cast<std::size_t>(definition.fGrades.Count());
    FResponsesAt = static_cast<std::uint32_t>(items.size() * sizeof(TItemFigures));
    FGradesAt = static_cast<std::uint32_t>(FResponsesAt + responses * sizeof(TResponseFigures));
    FFigures = arena.Block(FGradesAt + grades * sizeof(float));
    PlaceFigures<TItemFigures>(FFigures.get(), 0, items.size());
    PlaceFigures<TResponseFigures>(FFigures.get(), FResponsesAt, responses);
    PlaceFigures<float>(FFigures.get(), FGradesAt, grades);
    TResponseFigures* figures = Responses();
    for (std::size_t d = 0; d < specials.size(); ++d) {
        figures[d].IsGrade = specials[d]->fIsGrade;
    }
    for (const auto& item : items) {
        for (std::size_t d = 0; d < item->fResponses.size(); ++d) {
            figures[item->fFirstResponse + d].IsGrade = item->fResponses[d].fIsGrade;
        }
    }
}

TExaminerScores::~TExaminerScores() = default;

float TExaminerScores::GetGradeSafe(int itemNo, int responseNo) const
{
    const int line = GradeLine(itemNo, responseNo);
    if (line < 0) {
        return fStationGrade;
    }
    return FFigures ? GradeScores()[line] : 0;
}

std::size_t TExaminerScores::QuestionCount() const
{
    return FDefinition != nullptr ? FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TQuestionScores TExaminerScores::Question(std::size_t index) const
{
    const TQuestionTemplate& templ = *FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)][index];
    return TQuestionScores(templ, Items()[index], &Responses()[templ.fFirstResponse], fScoring);
}

std::size_t TExaminerScores::SpecialCount() const
{
    return FDefinition != nullptr ? FDefinition->fSpecialList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TResponseScores TExaminerScores::Special(std::size_t index) const
{
    return TResponseScores(
        *FDefinition->fSpecialList[static_cast<std::size_t>(fPersonType)][index], Responses()[index], fScoring, true);
}

TResponseFigures& TExaminerScores::ResponseFigures(std::size_t item, std::size_t response)
{
    return Responses()[FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)][item]->fFirstResponse
                       + response];
}

float* TExaminerScores::GradeScore(int itemNo, int responseNo)
{
    const int line = GradeLine(itemNo, responseNo);
    if (line < 0) {
        return nullptr;
    }
    if (!FFigures) {
        // A person without items and specials: the grade-line scores are held once one is written.
        const auto grades = static_cast<std::size_t>(FDefinition->fGrades.Count());
        FFigures = std::make_shared_for_overwrite<std::byte[]>(grades * sizeof(float));
        PlaceFigures<float>(FFigures.get(), 0, grades);
    }
    return &GradeScores()[line];
}

int TExaminerScores::GradeLine(int itemNo, int responseNo) const
{
    return FDefinition != nullptr ? FDefinition->fGrades.IndexOfGrade(itemNo, responseNo) : -1;
}
