#include "reporting/ExaminerScores.h"

#include "reporting/StationScores.h"

namespace
{
    template <typename T> std::unique_ptr<T[]> ZeroFigures(std::size_t count)
    {
        return count > 0 ? std::make_unique<T[]>(count) : nullptr;
    }
} // namespace

TExaminerScores::TExaminerScores(const TStationScores& definition, TPersonType person)
    : fPersonType(person)
    , FDefinition(&definition)
    , FItems(ZeroFigures<TItemFigures>(definition.fQuestionList[static_cast<std::size_t>(person)].size()))
    , FResponses(ZeroFigures<TResponseFigures>(definition.ResponseFigureCount(person)))
    , FGradeScores(ZeroFigures<float>(static_cast<std::size_t>(definition.fGrades.Count())))
{
    const auto& specials = definition.fSpecialList[static_cast<std::size_t>(person)];
    for (std::size_t d = 0; d < specials.size(); ++d) {
        FResponses[d].IsGrade = specials[d]->fIsGrade;
    }
    for (const auto& item : definition.fQuestionList[static_cast<std::size_t>(person)]) {
        for (std::size_t d = 0; d < item->fResponses.size(); ++d) {
            FResponses[item->fFirstResponse + d].IsGrade = item->fResponses[d].fIsGrade;
        }
    }
}

TExaminerScores::~TExaminerScores() = default;

float TExaminerScores::GetGradeSafe(int itemNo, int responseNo) const
{
    const int line = GradeLine(itemNo, responseNo);
    return line >= 0 ? FGradeScores[static_cast<std::size_t>(line)] : fStationGrade;
}

std::size_t TExaminerScores::QuestionCount() const
{
    return FDefinition != nullptr ? FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TQuestionScores TExaminerScores::Question(std::size_t index) const
{
    const TQuestionTemplate& templ = *FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)][index];
    return TQuestionScores(templ, FItems[index], &FResponses[templ.fFirstResponse], fScoring);
}

std::size_t TExaminerScores::SpecialCount() const
{
    return FDefinition != nullptr ? FDefinition->fSpecialList[static_cast<std::size_t>(fPersonType)].size() : 0;
}

TResponseScores TExaminerScores::Special(std::size_t index) const
{
    return TResponseScores(
        *FDefinition->fSpecialList[static_cast<std::size_t>(fPersonType)][index], FResponses[index], fScoring, true);
}

TItemFigures& TExaminerScores::ItemFigures(std::size_t item)
{
    return FItems[item];
}

TResponseFigures& TExaminerScores::SpecialFigures(std::size_t special)
{
    return FResponses[special];
}

TResponseFigures& TExaminerScores::ResponseFigures(std::size_t item, std::size_t response)
{
    return FResponses[FDefinition->fQuestionList[static_cast<std::size_t>(fPersonType)][item]->fFirstResponse
                      + response];
}

float* TExaminerScores::GradeScore(int itemNo, int responseNo)
{
    const int line = GradeLine(itemNo, responseNo);
    return line >= 0 ? &FGradeScores[static_cast<std::size_t>(line)] : nullptr;
}

int TExaminerScores::GradeLine(int itemNo, int responseNo) const
{
    return FDefinition != nullptr ? FDefinition->fGrades.IndexOfGrade(itemNo, responseNo) : -1;
}
