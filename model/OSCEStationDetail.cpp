/*
 * Holds a station's settings, moves them between memory and one dataset row, and shares the
 * station's maximum out over weighted importance groups. Border and score settings handle their
 * own columns, and each load or save first gives them the parents they inherit from. Scoring works
 * on an item list passed in: the maximum is settled first, the groups get their shares, and then
 * the responses are counted and last rescaled. One filter picks the responses to sum, count,
 * rescale and regroup, so these steps agree on who takes part.
 */
#include "model/OSCEStationDetail.h"

#include <cmath>

#include "foundation/CommaText.h"
#include "foundation/Exceptions.h"
#include "foundation/TwTupleList.h"
#include "data/twDataset.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomQuestion.h"
#include "model/ModelFields.h"
#include "model/ResponseGroup.h"
#include "model/StationFields.h"

namespace
{
    // A response that takes part in importance-group scoring over one item list.
    bool IsGrouped(const TCustomOSCEResponse& response)
    {
        // Importance 0 or below means no group: such a response is neither summed nor rescaled,
        // and one that a change moves to 0 is out of reach of later pairs.
        return response.fKind == rtNormal && response.fImportance > 0 && response.ScoringEnabled();
    }
} // namespace

void TOSCEStationDetail::Assign(const TOSCEStationDetail* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    fBorderDetail.Assign(&other->fBorderDetail);
    fScoreDetail.Assign(&other->fScoreDetail);
    fStnStyle = other->fStnStyle;
    fShortTitle = other->fShortTitle;
    fDoubleStn = other->fDoubleStn;
    fResponseNumbering = other->fResponseNumbering;
    fResponseSeparator = other->fResponseSeparator;
    fTickBoxEx = other->fTickBoxEx;
    fTickBoxHeadingsEx = other->fTickBoxHeadingsEx;
    fTickBoxRP = other->fTickBoxRP;
    fTickBoxHeadingsRP = other->fTickBoxHeadingsRP;
}

bool TOSCEStationDetail::Compare(const TOSCEStationDetail* other) const
{
    return other != nullptr && fBorderDetail.Compare(&other->fBorderDetail)
           && fScoreDetail.Compare(&other->fScoreDetail) && fShortTitle == other->fShortTitle
           && fStnStyle == other->fStnStyle && fDoubleStn == other->fDoubleStn
           && fResponseNumbering == other->fResponseNumbering && fResponseSeparator == other->fResponseSeparator
           && fTickBoxEx == other->fTickBoxEx && fTickBoxRP == other->fTickBoxRP
           && fTickBoxHeadingsEx == other->fTickBoxHeadingsEx && fTickBoxHeadingsRP == other->fTickBoxHeadingsRP;
}

bool TOSCEStationDetail::LoadFromFile(TtwDataset* questionTable,
                                      const TOSCEBorderDetail* parentBorderDetail,
                                      const TOSCEScoreDetail* parentScoreDetail)
{
    return PartialLoadFromFile(questionTable, TCustomQuestion::LevelAll, parentBorderDetail, parentScoreDetail);
}

bool TOSCEStationDetail::PartialLoadFromFile(TtwDataset* questionTable,
                                             int level,
                                             const TOSCEBorderDetail* parentBorderDetail,
                                             const TOSCEScoreDetail* parentScoreDetail)
{
    if (questionTable == nullptr) {
        return false;
    }
    try {
        fBorderDetail.fParent = parentBorderDetail;
        fBorderDetail.PartialLoadFromFile(questionTable, level);
        fScoreDetail.fParent = parentScoreDetail;
        fScoreDetail.PartialLoadFromFile(questionTable, level);
        TtwDataset& row = *questionTable;
        fStnStyle = static_cast<TOSCEStnStyle>(row.FieldByName(QStringLiteral("stnstyle")).AsInteger());
        if (const TtwField* shortTitle = row.FindField(QStringLiteral("shorttitle"))) {
            fShortTitle = shortTitle->AsString();
        }
        // Older rows kept the short title only in "number".
        if (fShortTitle.isEmpty()) {
            if (const TtwField* number = row.FindField(QStringLiteral("number"))) {
                fShortTitle = number->AsString();
            }
        }
        // This flag has a reader of its own, paired with WriteYesNo in SaveToFile, while the tick
        // boxes pair ReadFlag with WriteFlag; a column's reader and writer have to change
        // together.
        fDoubleStn = IsExactlyYes(row.FieldByName(QStringLiteral("doublestn")));
        fResponseNumbering = static_cast<TNumberStyle>(row.FieldByName(QStringLiteral("respnumb")).AsInteger());
        fResponseSeparator = row.FieldByName(QStringLiteral("respsep")).AsString();
        fTickBoxEx = ReadFlag(row.FieldByName(QStringLiteral("tickbox")));
        fTickBoxRP = ReadFlag(row.FieldByName(QStringLiteral("tickboxrp")));
        fTickBoxHeadingsEx = SplitCommaText(row.FieldByName(QStringLiteral("tickboxheader")).AsString());
        fTickBoxHeadingsRP = SplitCommaText(row.FieldByName(QStringLiteral("tickboxheaderrp")).AsString());
    } catch (const ETwError&) {
        // Values read before the error stay in the members, so after false the detail may hold a
        // mix of old and new settings.
        return false;
    }
    return true;
}

void TOSCEStationDetail::SaveToFile(TtwDataset* questionTable,
                                    const TOSCEBorderDetail* parentBorderDetail,
                                    const TOSCEScoreDetail* parentScoreDetail)
{
    if (questionTable == nullptr) {
        return;
    }
    // The parents go in before the write, because a value equal to its parent's is stored as NULL
    // and the comparison needs the right parent.
    fScoreDetail.fParent = parentScoreDetail;
    fScoreDetail.SaveToFile(questionTable);
    fBorderDetail.fParent = parentBorderDetail;
    fBorderDetail.SaveToFile(questionTable);
    TtwDataset& row = *questionTable;
    // The cut applies to the row only: of 60 characters the row gets the first 50, and the member
    // keeps all 60. Both columns get the same text, so the fallback in the load finds it in
    // "number" too.
    const QString shortTitle = fShortTitle.left(ShortTitleWidth);
    if (TtwField* field = row.FindField(QStringLiteral("shorttitle"))) {
        field->SetAsString(shortTitle);
    }
    if (TtwField* field = row.FindField(QStringLiteral("number"))) {
        field->SetAsString(shortTitle);
    }
    row.FieldByName(QStringLiteral("stnstyle")).SetAsInteger(fStnStyle);
    WriteYesNo(row.FieldByName(QStringLiteral("doublestn")), fDoubleStn);
    row.FieldByName(QStringLiteral("respnumb")).SetAsInteger(fResponseNumbering);
    row.FieldByName(QStringLiteral("respsep")).SetAsString(fResponseSeparator.left(ResponseSeparatorWidth));
    WriteFlag(row.FieldByName(QStringLiteral("tickbox")), fTickBoxEx);
    WriteFlag(row.FieldByName(QStringLiteral("tickboxrp")), fTickBoxRP);
    row.FieldByName(QStringLiteral("tickboxheader")).SetAsString(JoinCommaText(fTickBoxHeadingsEx));
    row.FieldByName(QStringLiteral("tickboxheaderrp")).SetAsString(JoinCommaText(fTickBoxHeadingsRP));
}

// Resets the border and score settings alone; numbering, style and tick boxes keep their values,
// so TOSCEStation::CreateQuestion sets the response numbering itself.
void TOSCEStationDetail::CreateQuestion()
{
    fBorderDetail.CreateQuestion();
    fScoreDetail.CreateQuestion();
}

float TOSCEStationDetail::GroupMaxScore(const TCustomItemList<TCustomOSCEItem>& overItems) const
{
    const float own = fScoreDetail.fMaxScore;
    // NaN fails this test just as 0 does, so an unset maximum falls through to the sum: 20 stays
    // 20, while NaN with grouped responses worth 4, 6 and NaN gives 10.
    if (own > 0) {
        return own;
    }
    float sum = 0;
    for (const auto& item : overItems) {
        for (const auto& response : item->Responses()) {
            if (IsGrouped(*response)) {
                const float highest = response->HighestScore();
                sum += std::isnan(highest) ? 0.0f : highest;
            }
        }
    }
    return sum;
}

void TOSCEStationDetail::CalculateResponseScores(const TCustomItemList<TCustomOSCEItem>& overItems)
{
    if (!UseGroups()) {
        return;
    }
    TResponseGroups groups(fScoreDetail.fImportanceText, fScoreDetail.fImportanceScore);
    // The maximum has to be worked out before any response is rescaled, since it may come from
    // their present scores. A maximum of 20 with weights 1 and 3 gives shares of 5 and 15.
    if (!groups.Share(GroupMaxScore(overItems))) {
        return;
    }
    // A group can span several items, so every response is counted before the first is rescaled;
    // in a single pass the early ones would be split over too few.
    for (const auto& item : overItems) {
        for (const auto& response : item->Responses()) {
            if (IsGrouped(*response)) {
                groups.Count(*response);
            }
        }
    }
    for (const auto& item : overItems) {
        for (const auto& response : item->Responses()) {
            if (IsGrouped(*response)) {
                groups.Rescale(*response);
            }
        }
    }
}

void TOSCEStationDetail::ApplyImportanceChanges(const TTwTupleList& changes,
                                                const TCustomItemList<TCustomOSCEItem>& overItems)
{
    // The order of the pairs matters: (1, 2) then (2, 3) takes a response from group 1 on to 3,
    // while (2, 3) then (1, 2) leaves it in 2.
    for (int i = 0; i < changes.Count(); ++i) {
        const TTwTupleItem change = changes.GetTuple(i);
        for (const auto& item : overItems) {
            for (const auto& response : item->Responses()) {
                if (IsGrouped(*response) && response->fImportance == change.Item) {
                    response->fImportance = static_cast<int>(change.Value);
                }
            }
        }
    }
}

const TOSCEStationDetail* TOSCEStationDetail::Parent() const
{
    return fParent;
}

// The two parents point into value, which must outlive their use. A null value clears fParent
// alone, and loading or saving sets the two anew from its arguments.
void TOSCEStationDetail::SetParent(const TOSCEStationDetail* value)
{
    fParent = value;
    if (value != nullptr) {
        fBorderDetail.fParent = &value->fBorderDetail;
        fScoreDetail.fParent = &value->fScoreDetail;
    }
}

TOSCEBorderDetail& TOSCEStationDetail::BorderDetail()
{
    return fBorderDetail;
}

const TOSCEBorderDetail& TOSCEStationDetail::BorderDetail() const
{
    return fBorderDetail;
}

TOSCEScoreDetail& TOSCEStationDetail::ScoreDetail()
{
    return fScoreDetail;
}

const TOSCEScoreDetail& TOSCEStationDetail::ScoreDetail() const
{
    return fScoreDetail;
}

bool TOSCEStationDetail::UseGroups() const
{
    // Texts decide, not weights: weights without any text leave group scoring switched off.
    return !fScoreDetail.fImportanceText.isEmpty();
}
