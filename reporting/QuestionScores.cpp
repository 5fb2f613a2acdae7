#include "reporting/QuestionScores.h"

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
