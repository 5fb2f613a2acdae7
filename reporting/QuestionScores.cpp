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

std::unique_ptr<TQuestionScores> TQuestionScores::CopyOf(const TQuestionScores& definition)
{
    return std::unique_ptr<TQuestionScores>(new TQuestionScores(&definition.Def()));
}

const TScoreItemDef& TQuestionScores::Def() const
{
    return *FDef;
}

TResponseScores& TQuestionScores::AddResponse()
{
    fResponseScores.push_back(std::make_unique<TResponseScores>());
    return *fResponseScores.back();
}

bool TQuestionScores::ShowQuestion() const
{
    for (const auto& response : fResponseScores) {
        if (!response->fIsGrade) {
            return true;
        }
    }
    return false;
}
