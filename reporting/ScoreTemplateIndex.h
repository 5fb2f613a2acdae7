#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "model/ModelDefs.h"

class TGrade;
class TResponseScores;
struct TScoreResponseDef;

// What the score calculation keeps beside its station definitions: per station the values that the score
// objects do not hold, and per response its grade line (for a grade response), which of its answer boxes score
// above 0, and whether the person grade lists of its station already hold its grade scale.
class TScoreTemplateIndex final
{
public:
    struct TStationInfo
    {
        // The station's own pass and predicted marks, as its candidates' copies show them.
        float PassMark = 0;
        float PredictedMark = 0;
        float QnPassMark = 0;
        float QnMaxScore = 0;
        float QnWeightedScore = 0;
        std::array<bool, PersonTypeCount> StyleAccepted {};
    };

    struct TResponseInfo
    {
        const TGrade* GradeLine = nullptr;
        std::vector<bool> PositiveOption;
        bool GradeListsAppended = false;
    };

    // Station info in the order of the station definitions.
    std::vector<TStationInfo> Stations;

    // Records a defined response: its boxes' scores are read from its score list (a box that is not a number
    // scores 0).
    TResponseInfo& AddResponse(const TResponseScores& response, const TGrade* gradeLine);
    // The record of a response added before, or of a candidate's copy of it; raises an internal error for any other.
    TResponseInfo& Response(const TResponseScores& response);
    void Clear();

private:
    // By the definition record that a response shares with its copies.
    std::unordered_map<const TScoreResponseDef*, TResponseInfo> FResponses;
};
