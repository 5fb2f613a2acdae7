// What printing, scanning, scoring and the reports ask of a station: its maximum, highest and lowest scores,
// grades and marks against the examination's defaults, its category and topics.
#include <cmath>
#include <set>

#include <QtNumeric>

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/ResponseGroup.h"

namespace
{
    // Special responses of other kinds, rtGrade among them, stay out of the station's highest and
    // lowest scores; grades are added up apart, in SumGradeResponses.
    bool CountsInStation(const TCustomOSCEResponse& special)
    {
        return special.fKind == rtNormal || special.fKind == rtSpecial;
    }

    // An item number below -1 takes every item and a response number below 0 every response. An
    // item number of -1 is no wildcard: it matches only responses whose fItemNo is -1. Grades with
    // scoring switched off never match.
    bool Selected(const TCustomOSCEResponse& response, int itemNo, int responseNo)
    {
        return response.fKind == rtGrade && response.ScoringEnabled() && (itemNo < -1 || response.fItemNo == itemNo)
               && (responseNo < 0 || response.fResponseNo == responseNo);
    }

    // Both passes of CalculateImportanceScores ask here, so that exactly the responses that were
    // counted are rescaled. An importance of 0 or less means no group.
    bool IsGrouped(const TCustomOSCEResponse& response)
    {
        return response.fKind == rtNormal && response.fImportance > 0;
    }

    // NaN marks a value the station does not set itself, while 0 is a value of its own. It takes
    // isnan to tell, since NaN compares unequal even to itself.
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

    // A name goes in double quotes (inner ones doubled) only when it holds a comma or a double quote.
    QString ObjectiveEntry(const QString& name)
    {
        if (!name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"'))) {
            return name;
        }
        // For example, the name a "b", c becomes "a ""b"", c".
        QString quoted = name;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
} // namespace

float TOSCEStation::DefaultMaxScore() const
{
    // A station maximum of NaN in the examination fails this comparison just as 0 does, and the
    // items' maxima are summed instead.
    if (fOSCE != nullptr && fOSCE->fStnMaxScore > 0) {
        return fOSCE->fStnMaxScore;
    }
    return SumOverSheets([this](TPersonType p) { return GetPersonMaxScore(p); });
}

// The station's own maximum counts if it is above 0, otherwise the default, and neither may exceed
// what the responses can yield: an own maximum of 30 with a highest score of 25 gives 25.
float TOSCEStation::MaxScore() const
{
    float own = fStationDetail->ScoreDetail().fMaxScore;
    if (std::isnan(own) || own <= 0) {
        own = DefaultMaxScore();
    }
    const float highest = HighestScore();
    // NaN needs its own branch: std::min with NaN as its first argument would return NaN, not the
    // highest score.
    return std::isnan(own) ? highest : std::min(own, highest);
}

// NaN, zero, a negative value and the default itself are all stored as NaN, which MaxScore reads
// as no own maximum. The comparison is with the default, not with the value in force as for the
// marks below.
void TOSCEStation::SetMaxScore(float value)
{
    const bool own = !std::isnan(value) && value > 0 && value != DefaultMaxScore();
    fStationDetail->ScoreDetail().fMaxScore = own ? value : qQNaN();
}

// Without an examination the default is NaN, so the result is NaN unless the station has its own
// value. The pass mark, predicted mark and weighted score work alike.
float TOSCEStation::BonusMarks() const
{
    return OwnOrDefault(fStationDetail->ScoreDetail().fBonusMarks, fOSCE != nullptr ? fOSCE->fStnBonusScore : qQNaN());
}

void TOSCEStation::SetBonusMarks(float value)
{
    // With the field at NaN and an examination default of 5, a value of 5 is stored as NaN and
    // goes on following the examination, while 6 is stored as 6.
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

// An item without a maximum takes the station's question maximum, then the examination's. If
// neither is set, the NaN carries through the sum to DefaultMaxScore, and MaxScore then falls back
// on the highest score. Special responses add nothing here.
float TOSCEStation::GetPersonMaxScore(TPersonType person) const
{
    float sum = 0;
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        float itemMax = item->MaxScore();
        if (std::isnan(itemMax)) {
            itemMax = ScoreDetail().fQnMaxScore;
        }
        if (std::isnan(itemMax) && fOSCE != nullptr) {
            itemMax = fOSCE->ScoreDetail().fQnMaxScore;
        }
        sum += itemMax;
    }
    return sum;
}

float TOSCEStation::GetPersonHighScore(TPersonType person) const
{
    float sum = 0;
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        sum += item->HighestScore();
    }
    for (const auto& special : fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->HighestScore();
        }
    }
    return sum;
}

float TOSCEStation::GetPersonLowScore(TPersonType person) const
{
    float sum = 0;
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        sum += item->LowestScore();
    }
    for (const auto& special : fSpecials[static_cast<std::size_t>(person)]) {
        if (CountsInStation(*special)) {
            sum += special->LowestScore();
        }
    }
    return sum;
}

// The examiner's figure replaces the candidate's where the client definition has an examiner
// sheet; the role player's is added on top. With figures of 20 for the examiner and 5 for the role
// player the result is 25, whatever the candidate's is. Without an examination or client
// definition only the candidate counts.
float TOSCEStation::SumOverSheets(const std::function<float(TPersonType)>& personFigure) const
{
    const TClientDef* client = fOSCE != nullptr ? fOSCE->fClientDef.get() : nullptr;
    const bool examinerSheet = client != nullptr && client->fExaminerSheet;
    const bool rolePlayerSheet = client != nullptr && client->fRolePlayerSheet;
    float sum = personFigure(examinerSheet ? ptExaminer : ptCandidate);
    if (rolePlayerSheet) {
        sum += personFigure(ptRolePlayer);
    }
    return sum;
}

float TOSCEStation::HighestScore() const
{
    return SumOverSheets([this](TPersonType p) { return GetPersonHighScore(p); });
}

float TOSCEStation::LowestScore() const
{
    return SumOverSheets([this](TPersonType p) { return GetPersonLowScore(p); });
}

// Looks at the items only; a grade among the special responses does not count.
bool TOSCEStation::HasGrade(TPersonType person) const
{
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        if (item->HasGrade()) {
            return true;
        }
    }
    return false;
}

// One walk serves both the high and the low grade: the caller passes the member function that
// supplies each response's figure. Special responses and the items' responses go through the same
// selection, and ptAll takes in every person type.
float TOSCEStation::SumGradeResponses(TPersonType person,
                                      int itemNo,
                                      int responseNo,
                                      float (TCustomOSCEResponse::*figure)() const) const
{
    float sum = 0;
    // The person types from candidate to role player must stay consecutive, as their values are
    // also the indexes of the lists.
    for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
        if (person != p && person != ptAll) {
            continue;
        }
        for (const auto& special : fSpecials[static_cast<std::size_t>(p)]) {
            if (Selected(*special, itemNo, responseNo)) {
                sum += ((*special).*figure)();
            }
        }
        for (const auto& item : fItems[static_cast<std::size_t>(p)]) {
            for (const auto& response : item->Responses()) {
                if (Selected(*response, itemNo, responseNo)) {
                    sum += ((*response).*figure)();
                }
            }
        }
    }
    return sum;
}

float TOSCEStation::GetPersonHighGrade(TPersonType person, int itemNo, int responseNo) const
{
    return SumGradeResponses(person, itemNo, responseNo, &TCustomOSCEResponse::HighestScore);
}

float TOSCEStation::GetPersonLowGrade(TPersonType person, int itemNo, int responseNo) const
{
    return SumGradeResponses(person, itemNo, responseNo, &TCustomOSCEResponse::LowestScore);
}

// Takes only the sheets the client definition provides for, unlike GetPersonHighGrade with ptAll,
// which adds up all person types.
float TOSCEStation::GetHighestGrade(int itemNo, int responseNo) const
{
    return SumOverSheets([&](TPersonType p) { return GetPersonHighGrade(p, itemNo, responseNo); });
}

float TOSCEStation::GetLowestGrade(int itemNo, int responseNo) const
{
    return SumOverSheets([&](TPersonType p) { return GetPersonLowGrade(p, itemNo, responseNo); });
}

QString TOSCEStation::CategoryName() const
{
    QString name;
    if (fOSCE == nullptr) {
        return name;
    }
    const TTopicList& categories = fOSCE->fCategories;
    for (int i = 0; i < categories.Count(); ++i) {
        // The loop runs on after a match, so the last of several categories with the same number
        // gives the name. No match leaves it empty.
        if (categories.Objects(i)->fNumber == fCategory) {
            name = categories.Objects(i)->fName;
        }
    }
    return name;
}

// The names come in the order of the examination's topic list, not of the items, and items sharing
// a topic give one entry.
QString TOSCEStation::GetItemObjectives(TPersonTypes types, int letters) const
{
    if (fOSCE == nullptr) {
        return {};
    }
    std::set<int> itemTopics;
    for (int p = 0; p < PersonTypeCount; ++p) {
        if (types.Contains(static_cast<TPersonType>(p))) {
            for (const auto& item : fItems[static_cast<std::size_t>(p)]) {
                itemTopics.insert(item->fTopic);
            }
        }
    }
    std::set<int> taken;
    QStringList names;
    const TTopicList& topics = fOSCE->fTopics;
    for (int i = 0; i < topics.Count(); ++i) {
        const TTopic& topic = *topics.Objects(i);
        // The insert reports false for a topic number already taken, so a number listed twice is
        // named once, by its first entry.
        if (itemTopics.count(topic.fNumber) != 0 && taken.insert(topic.fNumber).second) {
            // The name is shortened before it is quoted; the other way round the cut could remove
            // the closing quote.
            names.append(ObjectiveEntry(letters > 0 ? topic.fName.left(letters) : topic.fName));
        }
    }
    return names.join(QLatin1Char(','));
}

// Unlike a load's per-person rescaling, the whole station's maximum is shared out, and every normal response
// in a group counts whether it scores or not.
void TOSCEStation::CalculateImportanceScores()
{
    if (!fStationDetail->UseGroups()) {
        return;
    }
    TResponseGroups groups(ScoreDetail().fImportanceText, ScoreDetail().fImportanceScore);
    // The maximum is read once, before any response is rescaled. If Share returns false, all
    // scores stay as they are.
    if (!groups.Share(MaxScore())) {
        return;
    }
    for (const auto& items : fItems) {
        // Each person type is counted afresh, and its counts must be complete before the first
        // Rescale, hence two passes over the same items.
        groups.ResetCounts();
        for (const auto& item : items) {
            for (const auto& response : item->Responses()) {
                if (IsGrouped(*response)) {
                    groups.Count(*response);
                }
            }
        }
        for (const auto& item : items) {
            for (const auto& response : item->Responses()) {
                if (IsGrouped(*response)) {
                    groups.Rescale(*response);
                }
            }
        }
    }
}
