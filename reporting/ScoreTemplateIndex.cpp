#include "reporting/ScoreTemplateIndex.h"

#include <cmath>

#include "foundation/Exceptions.h"
#include "reporting/ResponseScores.h"
#include "reporting/ScoreRules.h"

TScoreTemplateIndex::TResponseInfo& TScoreTemplateIndex::AddResponse(const TResponseScores& response,
                                                                     const TGrade* gradeLine)
{
    TResponseInfo& info = FResponses[&response.Def()];
    info.GradeLine = gradeLine;
    info.PositiveOption.clear();
    info.PositiveOption.reserve(static_cast<std::size_t>(response.Def().ScoreList.size()));
    for (const QString& entry : response.Def().ScoreList) {
        const float value = ScoreListValue(entry);
        info.PositiveOption.push_back(!std::isnan(value) && value > 0);
    }
    return info;
}

TScoreTemplateIndex::TResponseInfo& TScoreTemplateIndex::Response(const TResponseScores& response)
{
    const auto found = FResponses.find(&response.Def());
    if (found == FResponses.end()) {
        throw ETwError(QStringLiteral("The score calculation met a response that is not part of its definitions."));
    }
    return found->second;
}

void TScoreTemplateIndex::Clear()
{
    Stations.clear();
    FResponses.clear();
}
