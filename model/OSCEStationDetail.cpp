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
        fBorderDetail.SetParent(parentBorderDetail);
        fBorderDetail.PartialLoadFromFile(questionTable, level);
        fScoreDetail.SetParent(parentScoreDetail);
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
    fScoreDetail.SetParent(parentScoreDetail);
    fScoreDetail.SaveToFile(questionTable);
    fBorderDetail.SetParent(parentBorderDetail);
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
    const float own = fScoreDetail.MaxScore();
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
        fBorderDetail.SetParent(&value->fBorderDetail);
        fScoreDetail.SetParent(&value->fScoreDetail);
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
    return !fScoreDetail.ImportanceText().isEmpty();
}

float TOSCEStationDetail::BorderlineRating() const
{
    return fScoreDetail.BorderlineRating();
}

void TOSCEStationDetail::SetBorderlineRating(float value)
{
    fScoreDetail.SetBorderlineRating(value);
}

float TOSCEStationDetail::MaxScore() const
{
    return fScoreDetail.MaxScore();
}

void TOSCEStationDetail::SetMaxScore(float value)
{
    fScoreDetail.SetMaxScore(value);
}

float TOSCEStationDetail::WeightedScore() const
{
    return fScoreDetail.WeightedScore();
}

void TOSCEStationDetail::SetWeightedScore(float value)
{
    fScoreDetail.SetWeightedScore(value);
}

float TOSCEStationDetail::PassMark() const
{
    return fScoreDetail.PassMark();
}

void TOSCEStationDetail::SetPassMark(float value)
{
    fScoreDetail.SetPassMark(value);
}

float TOSCEStationDetail::PredictedMark() const
{
    return fScoreDetail.PredictedMark();
}

void TOSCEStationDetail::SetPredictedMark(float value)
{
    fScoreDetail.SetPredictedMark(value);
}

float TOSCEStationDetail::BonusMarks() const
{
    return fScoreDetail.BonusMarks();
}

void TOSCEStationDetail::SetBonusMarks(float value)
{
    fScoreDetail.SetBonusMarks(value);
}

float TOSCEStationDetail::EbelScore() const
{
    return fScoreDetail.EbelScore();
}

void TOSCEStationDetail::SetEbelScore(float value)
{
    fScoreDetail.SetEbelScore(value);
}

float TOSCEStationDetail::CCTScore() const
{
    return fScoreDetail.CCTScore();
}

void TOSCEStationDetail::SetCCTScore(float value)
{
    fScoreDetail.SetCCTScore(value);
}

float TOSCEStationDetail::QnMaxScore() const
{
    return fScoreDetail.QnMaxScore();
}

void TOSCEStationDetail::SetQnMaxScore(float value)
{
    fScoreDetail.SetQnMaxScore(value);
}

float TOSCEStationDetail::QnWeightedScore() const
{
    return fScoreDetail.QnWeightedScore();
}

void TOSCEStationDetail::SetQnWeightedScore(float value)
{
    fScoreDetail.SetQnWeightedScore(value);
}

float TOSCEStationDetail::QnPassMark() const
{
    return fScoreDetail.QnPassMark();
}

void TOSCEStationDetail::SetQnPassMark(float value)
{
    fScoreDetail.SetQnPassMark(value);
}

bool TOSCEStationDetail::PassMarkUsesGrade() const
{
    return fScoreDetail.PassMarkUsesGrade();
}

void TOSCEStationDetail::SetPassMarkUsesGrade(bool value)
{
    fScoreDetail.SetPassMarkUsesGrade(value);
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
    return fScoreDetail.ImportanceDefault();
}

void TOSCEStationDetail::SetImportanceDefault(int value)
{
    fScoreDetail.SetImportanceDefault(value);
}

QStringList& TOSCEStationDetail::StationScore()
{
    return fScoreDetail.StationScore();
}

const QStringList& TOSCEStationDetail::StationScore() const
{
    return fScoreDetail.StationScore();
}

void TOSCEStationDetail::SetStationScore(const QStringList& value)
{
    fScoreDetail.SetStationScore(value);
}

QStringList& TOSCEStationDetail::StationText()
{
    return fScoreDetail.StationText();
}

const QStringList& TOSCEStationDetail::StationText() const
{
    return fScoreDetail.StationText();
}

void TOSCEStationDetail::SetStationText(const QStringList& value)
{
    fScoreDetail.SetStationText(value);
}

QStringList& TOSCEStationDetail::GradeScore()
{
    return fScoreDetail.GradeScore();
}

const QStringList& TOSCEStationDetail::GradeScore() const
{
    return fScoreDetail.GradeScore();
}

void TOSCEStationDetail::SetGradeScore(const QStringList& value)
{
    fScoreDetail.SetGradeScore(value);
}

QStringList& TOSCEStationDetail::GradeText()
{
    return fScoreDetail.GradeText();
}

const QStringList& TOSCEStationDetail::GradeText() const
{
    return fScoreDetail.GradeText();
}

void TOSCEStationDetail::SetGradeText(const QStringList& value)
{
    fScoreDetail.SetGradeText(value);
}

QStringList& TOSCEStationDetail::ResponseScore()
{
    return fScoreDetail.ResponseScore();
}

const QStringList& TOSCEStationDetail::ResponseScore() const
{
    return fScoreDetail.ResponseScore();
}

void TOSCEStationDetail::SetResponseScore(const QStringList& value)
{
    fScoreDetail.SetResponseScore(value);
}

QStringList& TOSCEStationDetail::ResponseText()
{
    return fScoreDetail.ResponseText();
}

const QStringList& TOSCEStationDetail::ResponseText() const
{
    return fScoreDetail.ResponseText();
}

void TOSCEStationDetail::SetResponseText(const QStringList& value)
{
    fScoreDetail.SetResponseText(value);
}

QStringList& TOSCEStationDetail::ImportanceScore()
{
    return fScoreDetail.ImportanceScore();
}

const QStringList& TOSCEStationDetail::ImportanceScore() const
{
    return fScoreDetail.ImportanceScore();
}

void TOSCEStationDetail::SetImportanceScore(const QStringList& value)
{
    fScoreDetail.SetImportanceScore(value);
}

QStringList& TOSCEStationDetail::ImportanceText()
{
    return fScoreDetail.ImportanceText();
}

const QStringList& TOSCEStationDetail::ImportanceText() const
{
    return fScoreDetail.ImportanceText();
}

void TOSCEStationDetail::SetImportanceText(const QStringList& value)
{
    fScoreDetail.SetImportanceText(value);
}

TBorder TOSCEStationDetail::HeaderBorder() const
{
    return fBorderDetail.HeaderBorder();
}

void TOSCEStationDetail::SetHeaderBorder(TBorder value)
{
    fBorderDetail.SetHeaderBorder(value);
}

TBorderLine TOSCEStationDetail::HeaderBorderLine() const
{
    return fBorderDetail.HeaderBorderLine();
}

void TOSCEStationDetail::SetHeaderBorderLine(TBorderLine value)
{
    fBorderDetail.SetHeaderBorderLine(value);
}

TBorderLineWidth TOSCEStationDetail::HeaderBorderWidth() const
{
    return fBorderDetail.HeaderBorderWidth();
}

void TOSCEStationDetail::SetHeaderBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.SetHeaderBorderWidth(value);
}

TBorder TOSCEStationDetail::QuestionBorder() const
{
    return fBorderDetail.QuestionBorder();
}

void TOSCEStationDetail::SetQuestionBorder(TBorder value)
{
    fBorderDetail.SetQuestionBorder(value);
}

TResponseBorderStyle TOSCEStationDetail::ResponseBorder() const
{
    return fBorderDetail.ResponseBorder();
}

void TOSCEStationDetail::SetResponseBorder(TResponseBorderStyle value)
{
    fBorderDetail.SetResponseBorder(value);
}

TBorderLine TOSCEStationDetail::RespBorderLine() const
{
    return fBorderDetail.RespBorderLine();
}

void TOSCEStationDetail::SetRespBorderLine(TBorderLine value)
{
    fBorderDetail.SetRespBorderLine(value);
}

TBorderLineWidth TOSCEStationDetail::RespBorderWidth() const
{
    return fBorderDetail.RespBorderWidth();
}

void TOSCEStationDetail::SetRespBorderWidth(TBorderLineWidth value)
{
    fBorderDetail.SetRespBorderWidth(value);
}
