/*
 * Keeps what one person's marking of a station scored in a single raw block cut into three runs:
 * item figures, response figures and grade-line scores. The constructor fills the block by copying
 * a ready image, either the one the station definition keeps or one NewFigures lays out on the
 * spot, and notes the offsets by which the accessors find the runs. Question and Special pair a
 * template of the definition with its figures in the block, so the definition's lists must keep
 * the order and sizes they had when the entry was made.
 */
#include "reporting/ExaminerScores.h"

#include <cstring>
#include <new>
#include <optional>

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

// The runs follow each other directly, each offset being the sum of the sizes before it. Equal
// alignment is what makes the end of one run a valid start for the next; a figure type with a
// stricter alignment would need padding in NewFigures.
static_assert(alignof(TItemFigures) == alignof(TResponseFigures) && alignof(TResponseFigures) == alignof(float),
              "the figures share one block without padding between them");

TExaminerScores::TExaminerScores(const TStationScores& definition, TPersonType person, TFigureArena& arena)
    : fPersonType(person)
    , FDefinition(&definition)
{
    const TNewFigures* figures = definition.NewEntryFigures(person);
    std::optional<TNewFigures> own;
    // The locally built image only has to live until the copy below; figures points into it
    // meanwhile.
    if (figures == nullptr) {
        own = NewFigures(definition, person);
        figures = &*own;
    }
    // Both offsets stay 0 here and the block stays null, which GradeScore relies on when it makes
    // a block of grade scores alone.
    if (figures->Bytes.empty()) {
        return;
    }
    FResponsesAt = figures->ResponsesAt;
    FGradesAt = figures->GradesAt;
    FFigures = arena.Block(figures->Bytes.size());
    std::memcpy(FFigures.get(), figures->Bytes.data(), figures->Bytes.size());
}

TExaminerScores::TNewFigures TExaminerScores::NewFigures(const TStationScores& definition, TPersonType person)
{
    const auto p = static_cast<std::size_t>(person);
    const auto& items = definition.fQuestionList[p];
    const auto& specials = definition.fSpecialList[p];
    TNewFigures figures;
    if (items.empty() && specials.empty()) {
        return figures;
    }
    const std::size_t responses = definition.ResponseFigureCount(person);
    const auto grades = static_cast<std::size_t>(definition.fGrades.Count());
    figures.ResponsesAt = static_cast<std::uint32_t>(items.size() * sizeof(TItemFigures));
    // The response run holds specials and item responses together. With 2 specials and items of 3
    // and 4 responses it has 9 records: positions 0 and 1 are the specials, 2 to 4 the first
    // item's, 5 to 8 the second's.
    figures.GradesAt = static_cast<std::uint32_t>(figures.ResponsesAt + responses * sizeof(TResponseFigures));
    figures.Bytes.resize(figures.GradesAt + grades * sizeof(float));
    std::byte* block = figures.Bytes.data();
    PlaceFigures<TItemFigures>(block, 0, items.size());
    PlaceFigures<TResponseFigures>(block, figures.ResponsesAt, responses);
    PlaceFigures<float>(block, figures.GradesAt, grades);
    auto* responseFigures = std::launder(reinterpret_cast<TResponseFigures*>(block + figures.ResponsesAt));
    // The grade flags are the only figures that come from the definition, so they are set after
    // the runs have been constructed.
    for (std::size_t d = 0; d < specials.size(); ++d) {
        responseFigures[d].IsGrade = specials[d]->fIsGrade;
    }
    for (const auto& item : items) {
        for (std::size_t d = 0; d < item->fResponses.size(); ++d) {
            responseFigures[item->fFirstResponse + d].IsGrade = item->fResponses[d].fIsGrade;
        }
    }
    return figures;
}

TExaminerScores::~TExaminerScores() = default;

float TExaminerScores::GetGradeSafe(int itemNo, int responseNo) const
{
    const int line = GradeLine(itemNo, responseNo);
    if (line < 0) {
        return fStationGrade;
    }
    // A grade line that exists but has no block yet reads as 0, not as the station grade.
    return FFigures ? GradeScores()[line] : 0;
}

std::size_t TExaminerScores::QuestionCount() const
{
    return FDefinition != nullptr ? FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TQuestionScores TExaminerScores::Question(std::size_t index) const
{
    // The index is not checked: it must be below QuestionCount, which also guarantees a definition
    // and a block.
    const TQuestionTemplate& templ = *FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)][index];
    return TQuestionScores(templ, Items()[index], &Responses()[templ.fFirstResponse], fScoring);
}

std::size_t TExaminerScores::SpecialCount() const
{
    return FDefinition != nullptr ? FDefinition->fSpecialList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TResponseScores TExaminerScores::Special(std::size_t index) const
{
    // Specials open the response run, so the special's index is its position there without an
    // offset.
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
        // The memory comes uninitialised, so PlaceFigures must set the scores to 0. They start at
        // the block's beginning, matching the FGradesAt of 0 such an entry has.
        FFigures = std::make_shared_for_overwrite<std::byte[]>(grades * sizeof(float));
        PlaceFigures<float>(FFigures.get(), 0, grades);
    }
    return &GradeScores()[line];
}

int TExaminerScores::GradeLine(int itemNo, int responseNo) const
{
    return FDefinition != nullptr ? FDefinition->fGrades.IndexOfGrade(itemNo, responseNo) : -1;
}
