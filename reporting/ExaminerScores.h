#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <QString>

#include "model/ModelDefs.h"
#include "reporting/FigureArena.h"
#include "reporting/QuestionScores.h"
#include "reporting/ResponseScores.h"
#include "reporting/ScoreFigures.h"

class TStationScores;

// The scores of one person who marked a station for a candidate. Entry 0 of each person's list in a
// station is the combined result of all that person's examiners. The entry holds the figures of the station
// definition's items, specials and grade lines of its person flat, one record each; the reports read them through
// the views it hands out.
class TExaminerScores final : public TArenaPlaced
{
public:
    TExaminerScores() = default;
    // The figures of a new entry of a person of a station definition, all 0 but the grade flags of the responses,
    // laid out as the entry holds them; none for a person without items and specials.
    struct TNewFigures
    {
        std::vector<std::byte> Bytes;
        std::uint32_t ResponsesAt = 0;
        std::uint32_t GradesAt = 0;
    };
    static TNewFigures NewFigures(const TStationScores& definition, TPersonType person);

    // An entry of the person with the figures of the station definition's items, specials and grade lines of that
    // person, all 0, in a block of the arena: a copy of those the definition keeps (TStationScores::NewEntryFigures),
    // or laid out anew when it keeps none. The definition must outlive the entry.
    TExaminerScores(const TStationScores& definition, TPersonType person, TFigureArena& arena);
    TExaminerScores(const TExaminerScores&) = delete;
    TExaminerScores& operator=(const TExaminerScores&) = delete;
    ~TExaminerScores();

    // The score of the grade line of that item and response, or the station grade when there is none.
    float GetGradeSafe(int itemNo, int responseNo) const;

    std::size_t QuestionCount() const;
    TQuestionScores Question(std::size_t index) const;
    std::size_t SpecialCount() const;
    TResponseScores Special(std::size_t index) const;

    // The score run's access to the figures; inline, as the run asks for every response of every entry.
    TItemFigures& ItemFigures(std::size_t item)
    {
        return Items()[item];
    }
    TResponseFigures& SpecialFigures(std::size_t special)
    {
        return Responses()[special];
    }
    TResponseFigures& ResponseFigures(std::size_t item, std::size_t response);
    // The figures of a response by their position among the entry's responses: a special's position, or an item's
    // first response's (TQuestionTemplate::fFirstResponse) plus the response's.
    TResponseFigures& ResponseFiguresAt(std::size_t position)
    {
        return Responses()[position];
    }
    // The entry's score of the first grade line of that item and response; nullptr when there is none.
    float* GradeScore(int itemNo, int responseNo);

    // -1 for the combined entry.
    int fExaminerRef = 0;
    int fExaminerNo = 0;
    TPersonType fPersonType = ptCandidate;
    float fScore = 0;
    // fScore minus the predicted mark, on the score axis's scale.
    float fDeviation = 0;
    float fRawScore = 0;
    float fPercentScore = 0;
    float fFacility = 0;
    float fCappedFacility = 0;
    float fCappedScore = 0;
    float fCappedPercentScore = 0;
    float fMaxScore = 0;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    int fQuestionsPassed = 0;
    float fStationGrade = 0;
    bool fAttended = false;
    bool fExaminerPassed = false;
    bool fStationPositive = false;
    bool fStationNegative = false;
    TEntryScoring fScoring;
    QString fStationGradeText;

private:
    // The position of the first grade line of the definition with that item and response; -1 when there is none.
    int GradeLine(int itemNo, int responseNo) const;
    TItemFigures* Items() const
    {
        return std::launder(reinterpret_cast<TItemFigures*>(FFigures.get()));
    }
    TResponseFigures* Responses() const
    {
        return std::launder(reinterpret_cast<TResponseFigures*>(FFigures.get() + FResponsesAt));
    }
    float* GradeScores() const
    {
        return std::launder(reinterpret_cast<float*>(FFigures.get() + FGradesAt));
    }

    // None for an entry made without a definition, which has no items, specials or grade lines.
    const TStationScores* FDefinition = nullptr;
    // One block of the score run's arena: the items' figures, then the responses' (the specials first, then each item's
    // responses, see TQuestionTemplate::fFirstResponse), then the scores of the definition's grade lines. A person
    // without items and specials has none until a grade-line score is written: the scores are 0 until then.
    std::shared_ptr<std::byte[]> FFigures;
    std::uint32_t FResponsesAt = 0;
    std::uint32_t FGradesAt = 0;
};
