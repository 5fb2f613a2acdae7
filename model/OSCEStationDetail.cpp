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
        fDoubleStn = IsExactlyYes(row.FieldByName(QStringLiteral("doublestn")));
        fResponseNumbering = static_cast<TNumberStyle>(row.FieldByName(QStringLiteral("respnumb")).AsInteger());
        fResponseSeparator = row.FieldByName(QStringLiteral("respsep")).AsString();
        fTickBoxEx = ReadFlag(row.FieldByName(QStringLiteral("tickbox")));
        fTickBoxRP = ReadFlag(row.FieldByName(QStringLiteral("tickboxrp")));
        fTickBoxHeadingsEx = SplitCommaText(row.FieldByName(QStringLiteral("tickboxheader")).AsString());
        fTickBoxHeadingsRP = SplitCommaText(row.FieldByName(QStringLiteral("tickboxheaderrp")).AsString());
    } catch (const ETwError&) {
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
    fScoreDetail.fParent = parentScoreDetail;
    fScoreDetail.SaveToFile(questionTable);
    fBorderDetail.fParent = parentBorderDetail;
    fBorderDetail.SaveToFile(questionTable);
    TtwDataset& row = *questionTable;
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

void TOSCEStationDetail::CreateQuestion()
{
    fBorderDetail.CreateQuestion();
    fScoreDetail.CreateQuestion();
}

float TOSCEStationDetail::GroupMaxScore(const TCustomItemList<TCustomOSCEItem>& overItems) const
{
    const float own = fScoreDetail.fMaxScore;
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
    TResponseGroups groups(ImportanceText(), ImportanceScore());
    if (!groups.Share(GroupMaxScore(overItems))) {
        return;
    }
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
    return !fScoreDetail.fImportanceText.isEmpty();
}

float TOSCEStationDetail::BorderlineRating() const
{
    return fScoreDetail.fBorderlineRating;
}

void TOSCEStationDetail::SetBorderlineRating(float value)
{
    fScoreDetail.fBorderlineRating = value;
}

float TOSCEStationDetail::MaxScore() const
{
    return fScoreDetail.fMaxScore;
}

void TOSCEStationDetail::SetMaxScore(float value)
{
    fScoreDetail.fMaxScore = value;
}

float TOSCEStationDetail::WeightedScore() const
{
    return fScoreDetail.fWeightedScore;
}

void TOSCEStationDetail::SetWeightedScore(float value)
{
    fScoreDetail.fWeightedScore = value;
}

float TOSCEStationDetail::PassMark() const
{
    return fScoreDetail.fPassMark;
}

void TOSCEStationDetail::SetPassMark(float value)
{
    fScoreDetail.fPassMark = value;
}

float TOSCEStationDetail::PredictedMark() const
{
    return fScoreDetail.fPredictedMark;
}

void TOSCEStationDetail::SetPredictedMark(float value)
{
    fScoreDetail.fPredictedMark = value;
}

float TOSCEStationDetail::BonusMarks() const
{
    return fScoreDetail.fBonusMarks;
}

void TOSCEStationDetail::SetBonusMarks(float value)
{
    fScoreDetail.fBonusMarks = value;
}

float TOSCEStationDetail::EbelScore() const
{
    return fScoreDetail.fEbelScore;
}

void TOSCEStationDetail::SetEbelScore(float value)
{
    fScoreDetail.fEbelScore = value;
}

float TOSCEStationDetail::CCTScore() const
{
    return fScoreDetail.fCCTScore;
}

void TOSCEStationDetail::SetCCTScore(float value)
{
    fScoreDetail.fCCTScore = value;
}

float TOSCEStationDetail::QnMaxScore() const
{
    return fScoreDetail.fQnMaxScore;
}

void TOSCEStationDetail::SetQnMaxScore(float value)
{
    fScoreDetail.fQnMaxScore = value;
}

float TOSCEStationDetail::QnWeightedScore() const
{
    return fScoreDetail.fQnWeightedScore;
}

void TOSCEStationDetail::SetQnWeightedScore(float value)
{
    fScoreDetail.fQnWeightedScore = value;
}

float TOSCEStationDetail::QnPassMark() const
{
    return fScoreDetail.fQnPassMark;
}

void TOSCEStationDetail::SetQnPassMark(float value)
{
    fScoreDetail.fQnPassMark = value;
}

bool TOSCEStationDetail::PassMarkUsesGrade() const
{
    return fScoreDetail.fPassMarkUsesGrade;
}

void TOSCEStationDetail::SetPassMarkUsesGrade(bool value)
{
    fScoreDetail.fPassMarkUsesGrade = value;
}

bool TOSCEStationDetail::PrintStation() const
{
    return fScoreDetail.PrintStation();
}

void TOSCEStationDetail::SetPrintStation(bool value)
{
    fScoreDetail.SetPrintStation(value);
}

bool TOSCEStationDetail::PrintStationScore() const
{
    return fScoreDetail.PrintStationScore();
}

void TOSCEStationDetail::SetPrintStationScore(bool value)
{
    fScoreDetail.SetPrintStationScore(value);
}

bool TOSCEStationDetail::StationFirstOnly() const
{
    return fScoreDetail.StationFirstOnly();
}

void TOSCEStationDetail::SetStationFirstOnly(bool value)
{
    fScoreDetail.SetStationFirstOnly(value);
}

bool TOSCEStationDetail::PrintGrade() const
{
    return fScoreDetail.PrintGrade();
}

void TOSCEStationDetail::SetPrintGrade(bool value)
{
    fScoreDetail.SetPrintGrade(value);
}

bool TOSCEStationDetail::PrintGradeScore() const
{
    return fScoreDetail.PrintGradeScore();
}

void TOSCEStationDetail::SetPrintGradeScore(bool value)
{
    fScoreDetail.SetPrintGradeScore(value);
}

bool TOSCEStationDetail::GradeFirstOnly() const
{
    return fScoreDetail.GradeFirstOnly();
}

void TOSCEStationDetail::SetGradeFirstOnly(bool value)
{
    fScoreDetail.SetGradeFirstOnly(value);
}

bool TOSCEStationDetail::PrintResponse() const
{
    return fScoreDetail.PrintResponse();
}

void TOSCEStationDetail::SetPrintResponse(bool value)
{
    fScoreDetail.SetPrintResponse(value);
}

bool TOSCEStationDetail::PrintRespScore() const
{
    return fScoreDetail.PrintRespScore();
}

void TOSCEStationDetail::SetPrintRespScore(bool value)
{
    fScoreDetail.SetPrintRespScore(value);
}

bool TOSCEStationDetail::RespFirstOnly() const
{
    return fScoreDetail.RespFirstOnly();
}

void TOSCEStationDetail::SetRespFirstOnly(bool value)
{
    fScoreDetail.SetRespFirstOnly(value);
}

int TOSCEStationDetail::ImportanceDefault() const
{
    return fScoreDetail.fImportanceDefault;
}

void TOSCEStationDetail::SetImportanceDefault(int value)
{
    fScoreDetail.fImportanceDefault = value;
}

QStringList& TOSCEStationDetail::StationScore()
{
    return fScoreDetail.fStationScore;
}

const QStringList& TOSCEStationDetail::StationScore() const
{
    return fScoreDetail.fStationScore;
}

void TOSCEStationDetail::SetStationScore(const QStringList& value)
{
    fScoreDetail.fStationScore = value;
}

QStringList& TOSCEStationDetail::StationText()
{
    return fScoreDetail.fStationText;
}

const QStringList& TOSCEStationDetail::StationText() const
{
    return fScoreDetail.fStationText;
}

void TOSCEStationDetail::SetStationText(const QStringList& value)
{
    fScoreDetail.fStationText = value;
}

QStringList& TOSCEStationDetail::GradeScore()
{
    return fScoreDetail.fGradeScore;
}

const QStringList& TOSCEStationDetail::GradeScore() const
{
    return fScoreDetail.fGradeScore;
}

void TOSCEStationDetail::SetGradeScore(const QStringList& value)
{
    fScoreDetail.fGradeScore = value;
}

QStringList& TOSCEStationDetail::GradeText()
{
    return fScoreDetail.fGradeText;
}

const QStringList& TOSCEStationDetail::GradeText() const
{
    return fScoreDetail.fGradeText;
}

void TOSCEStationDetail::SetGradeText(const QStringList& value)
{
    fScoreDetail.fGradeText = value;
}

QStringList& TOSCEStationDetail::ResponseScore()
{
    return fScoreDetail.fResponseScore;
}

const QStringList& TOSCEStationDetail::ResponseScore() const
{
    return fScoreDetail.fResponseScore;
}

void TOSCEStationDetail::SetResponseScore(const QStringList& value)
{
    fScoreDetail.fResponseScore = value;
}

QStringList& TOSCEStationDetail::ResponseText()
{
    return fScoreDetail.fResponseText;
}

const QStringList& TOSCEStationDetail::ResponseText() const
{
    return fScoreDetail.fResponseText;
}

void TOSCEStationDetail::SetResponseText(const QStringList& value)
{
    fScoreDetail.fResponseText = value;
}

QStringList& TOSCEStationDetail::ImportanceScore()
{
    return fScoreDetail.fImportanceScore;
}

const QStringList& TOSCEStationDetail::ImportanceScore() const
{
    return fScoreDetail.fImportanceScore;
}

void TOSCEStationDetail::SetImportanceScore(const QStringList& value)
{
    fScoreDetail.fImportanceScore = value;
}

QStringList& TOSCEStationDetail::ImportanceText()
{
    return fScoreDetail.fImportanceText;
}

const QStringList& TOSCEStationDetail::ImportanceText() const
{
    return fScoreDetail.fImportanceText;
}

void TOSCEStationDetail::SetImportanceText(const QStringList& value)
{
    fScoreDetail.fImportanceText = value;
}

TBorder TOSCEStationDetail::HeaderBorder() const
{
    return fBorderDetail.fHeaderBorder;
}

void TOSCEStationDetail::SetHeaderBorder(TBorder value)
{
    fBorderDetail.fHeaderBorder = value;
}

TBorderLine TOSCEStationDetail::HeaderBorderLine() const
{
    return fBorderDetail.fHeaderBorderLine;
}

void TOSCEStationDetail::SetHeaderBorderLine(TBorderLine value)
{
    fBorderDetail.fHeaderBorderLine = value;
}

TBorderLineWidth TOSCEStationDetail::HeaderBorderWidth() const
{
    return fBorderDetail.fHeaderBorderWidth;
}

void TOSCEStationDetail::SetHeaderBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.fHeaderBorderWidth = value;
}

TBorder TOSCEStationDetail::QuestionBorder() const
{
    return fBorderDetail.fQuestionBorder;
}

void TOSCEStationDetail::SetQuestionBorder(TBorder value)
{
    fBorderDetail.fQuestionBorder = value;
}

TResponseBorderStyle TOSCEStationDetail::ResponseBorder() const
{
    return fBorderDetail.fResponseBorder;
}

void TOSCEStationDetail::SetResponseBorder(TResponseBorderStyle value)
{
    fBorderDetail.fResponseBorder = value;
}

TBorderLine TOSCEStationDetail::RespBorderLine() const
{
    return fBorderDetail.fRespBorderLine;
}

void TOSCEStationDetail::SetRespBorderLine(TBorderLine value)
{
    fBorderDetail.fRespBorderLine = value;
}

TBorderLineWidth TOSCEStationDetail::RespBorderWidth() const
{
    return fBorderDetail.fRespBorderWidth;
}

void TOSCEStationDetail::SetRespBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.fRespBorderWidth = value;
}
