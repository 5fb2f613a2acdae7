// The station's marks and borders that inherit from the examination's: a value in force is the own one, else the
// examination's; one equal to the examination's is stored as inherited, so that a later change there reaches it.
#include <cmath>

#include <QtNumeric>

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationScoreFigures.h"

namespace
{
    float OwnOrDefault(float own, float examDefault)
    {
        return std::isnan(own) ? examDefault : own;
    }

    // NaN for NaN and for the value in force: callers assign NaN first, so that a value equal to the
    // examination's default is stored as inherit.
    float StoredMark(float value, float inForce)
    {
        return std::isnan(value) || value == inForce ? qQNaN() : value;
    }
} // namespace

float TOSCEStation::MaxScore() const
{
    float own = fStationDetail->ScoreDetail().fMaxScore;
    if (std::isnan(own) || own <= 0) {
        own = DefaultStationMaxScore(*this);
    }
    const float highest = StationHighestScore(*this);
    return std::isnan(own) ? highest : std::min(own, highest);
}

void TOSCEStation::SetMaxScore(float value)
{
    const bool own = !std::isnan(value) && value > 0 && value != DefaultStationMaxScore(*this);
    fStationDetail->ScoreDetail().fMaxScore = own ? value : qQNaN();
}

float TOSCEStation::BonusMarks() const
{
    return OwnOrDefault(fStationDetail->ScoreDetail().fBonusMarks, fOSCE != nullptr ? fOSCE->fStnBonusScore : qQNaN());
}

void TOSCEStation::SetBonusMarks(float value)
{
    fStationDetail->ScoreDetail().fBonusMarks = StoredMark(value, BonusMarks());
}

float TOSCEStation::PassMark() const
{
    return OwnOrDefault(fStationDetail->ScoreDetail().fPassMark, fOSCE != nullptr ? fOSCE->fStnPassMark : qQNaN());
}

void TOSCEStation::SetPassMark(float value)
{
    fStationDetail->ScoreDetail().fPassMark = StoredMark(value, PassMark());
}

float TOSCEStation::PredictedMark() const
{
    return OwnOrDefault(fStationDetail->ScoreDetail().fPredictedMark,
                        fOSCE != nullptr ? fOSCE->fStnPredictedMark : qQNaN());
}

void TOSCEStation::SetPredictedMark(float value)
{
    fStationDetail->ScoreDetail().fPredictedMark = StoredMark(value, PredictedMark());
}

float TOSCEStation::WeightedScore() const
{
    return OwnOrDefault(fStationDetail->ScoreDetail().fWeightedScore,
                        fOSCE != nullptr ? fOSCE->fStnWeightedScore : qQNaN());
}

void TOSCEStation::SetWeightedScore(float value)
{
    fStationDetail->ScoreDetail().fWeightedScore = StoredMark(value, WeightedScore());
}

void TOSCEStation::SetHeaderBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->BorderDetail().fHeaderBorder;
    fStationDetail->BorderDetail().fHeaderBorder = inherited ? TBorder {bsDefault} : value;
}

void TOSCEStation::SetQuestionBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->BorderDetail().fQuestionBorder;
    fStationDetail->BorderDetail().fQuestionBorder = inherited ? TBorder {bsDefault} : value;
}
