/*
 * Builds an item from its definition record and collects its responses. The constructor moves the
 * record to the heap and copies the figures read most into FRule.
 */
#include "reporting/QuestionTemplate.h"

TQuestionTemplate::TQuestionTemplate()
    : TQuestionTemplate(TScoreItemDef())
{}

// FRule is declared before FOwnDef, so it reads the definition before the move empties it; keep
// that member order.
TQuestionTemplate::TQuestionTemplate(TScoreItemDef definition)
    : FRule {definition.ItemNo,
             definition.Topic,
             definition.PassMark,
             definition.MaxScore,
             definition.WeightedScore,
             definition.HighestScore,
             definition.LowestScore,
             !definition.GradeScore.isEmpty()}
    , FOwnDef(std::make_unique<const TScoreItemDef>(std::move(definition)))
    , FDef(FOwnDef.get())
{}

// FDef points to the heap record, whose address a move keeps, so the defaulted moves leave it
// valid in the new owner.
TQuestionTemplate::TQuestionTemplate(TQuestionTemplate&&) noexcept = default;
TQuestionTemplate& TQuestionTemplate::operator=(TQuestionTemplate&&) noexcept = default;
TQuestionTemplate::~TQuestionTemplate() = default;

TResponseTemplate& TQuestionTemplate::AddResponse()
{
    // The reference holds only until the next AddResponse, which may reallocate fResponses.
    return fResponses.emplace_back();
}

bool TQuestionTemplate::ShowQuestion() const
{
    for (const auto& response : fResponses) {
        if (!response.fIsGrade) {
            return true;
        }
    }
    return false;
}
