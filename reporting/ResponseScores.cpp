/*
 * Builds a response around a definition record that it either owns on the heap or merely points
 * to; a shared record must outlive the response.
 */
#include "reporting/ResponseScores.h"

TResponseScores::TResponseScores()
    : TResponseScores(TScoreResponseDef())
{}

TResponseScores::TResponseScores(TScoreResponseDef definition)
    : fIsGrade(definition.IsGrade)
    , FOwnDef(std::make_unique<const TScoreResponseDef>(std::move(definition)))
    , FDef(FOwnDef.get())
{}

TResponseScores::TResponseScores(const TScoreResponseDef* shared)
    : fIsGrade(shared->IsGrade)
    , FDef(shared)
{}

TResponseScores TResponseScores::CopyOf(const TResponseScores& definition)
{
    TResponseScores copy(&definition.Def());
    // Copied separately, because the source's flag may differ from its definition's.
    copy.fIsGrade = definition.fIsGrade;
    return copy;
}
