/*
 * Builds an item's scores either with a definition of its own or as a copy that shares another's.
 */
#include "reporting/QuestionScores.h"

TQuestionScores::TQuestionScores()
    : TQuestionScores(TScoreItemDef())
{}

TQuestionScores::TQuestionScores(TScoreItemDef definition)
    : FOwnDef(std::make_unique<const TScoreItemDef>(std::move(definition)))
    , FDef(FOwnDef.get())
{}

TQuestionScores::TQuestionScores(const TScoreItemDef* shared)
    : FDef(shared)
{}

TQuestionScores TQuestionScores::CopyOf(const TQuestionScores& definition)
{
    // Only the pointer is shared, so the source's definition must outlive the copy.
    TQuestionScores copy(&definition.Def());
    copy.fResponseScores.reserve(definition.fResponseScores.size());
    for (const TResponseScores& response : definition.fResponseScores) {
        copy.fResponseScores.push_back(TResponseScores::CopyOf(response));
    }
    return copy;
}

TResponseScores& TQuestionScores::AddResponse()
{
    return fResponseScores.emplace_back();
}

bool TQuestionScores::ShowQuestion() const
{
    // False also for an item without responses.
    for (const auto& response : fResponseScores) {
        if (!response.fIsGrade) {
            return true;
        }
    }
    return false;
}
