#include "model/OSCE.h"

// The score and border records' values, read and written through the examination.

float TOSCE::BorderlineRating() const
{
    return fScoreDetail->BorderlineRating();
}

void TOSCE::SetBorderlineRating(float value)
{
    fScoreDetail->SetBorderlineRating(value);
}

int TOSCE::ImportanceDefault() const
{
    return fScoreDetail->ImportanceDefault();
}

void TOSCE::SetImportanceDefault(int value)
{
    fScoreDetail->SetImportanceDefault(value);
}

float TOSCE::QnMaxScore() const
{
    return fScoreDetail->QnMaxScore();
}

void TOSCE::SetQnMaxScore(float value)
{
    fScoreDetail->SetQnMaxScore(value);
}

float TOSCE::QnPassMark() const
{
    return fScoreDetail->QnPassMark();
}

void TOSCE::SetQnPassMark(float value)
{
    fScoreDetail->SetQnPassMark(value);
}

float TOSCE::QnWeightedScore() const
{
    return fScoreDetail->QnWeightedScore();
}

void TOSCE::SetQnWeightedScore(float value)
{
    fScoreDetail->SetQnWeightedScore(value);
}

bool TOSCE::PrintGrade() const
{
    return fScoreDetail->PrintGrade();
}

void TOSCE::SetPrintGrade(bool value)
{
    fScoreDetail->SetPrintGrade(value);
}

bool TOSCE::GradeFirstOnly() const
{
    return fScoreDetail->GradeFirstOnly();
}

void TOSCE::SetGradeFirstOnly(bool value)
{
    fScoreDetail->SetGradeFirstOnly(value);
}

bool TOSCE::PrintGradeScore() const
{
    return fScoreDetail->PrintGradeScore();
}

void TOSCE::SetPrintGradeScore(bool value)
{
    fScoreDetail->SetPrintGradeScore(value);
}

bool TOSCE::PrintResponse() const
{
    return fScoreDetail->PrintResponse();
}

void TOSCE::SetPrintResponse(bool value)
{
    fScoreDetail->SetPrintResponse(value);
}

bool TOSCE::RespFirstOnly() const
{
    return fScoreDetail->RespFirstOnly();
}

void TOSCE::SetRespFirstOnly(bool value)
{
    fScoreDetail->SetRespFirstOnly(value);
}

bool TOSCE::PrintRespScore() const
{
    return fScoreDetail->PrintRespScore();
}

void TOSCE::SetPrintRespScore(bool value)
{
    fScoreDetail->SetPrintRespScore(value);
}

bool TOSCE::PrintStation() const
{
    return fScoreDetail->PrintStation();
}

void TOSCE::SetPrintStation(bool value)
{
    fScoreDetail->SetPrintStation(value);
}

bool TOSCE::StationFirstOnly() const
{
    return fScoreDetail->StationFirstOnly();
}

void TOSCE::SetStationFirstOnly(bool value)
{
    fScoreDetail->SetStationFirstOnly(value);
}

bool TOSCE::PrintStationScore() const
{
    return fScoreDetail->PrintStationScore();
}

void TOSCE::SetPrintStationScore(bool value)
{
    fScoreDetail->SetPrintStationScore(value);
}

QStringList& TOSCE::GradeScore()
{
    return fScoreDetail->GradeScore();
}

void TOSCE::SetGradeScore(const QStringList& value)
{
    fScoreDetail->SetGradeScore(value);
}

QStringList& TOSCE::GradeText()
{
    return fScoreDetail->GradeText();
}

void TOSCE::SetGradeText(const QStringList& value)
{
    fScoreDetail->SetGradeText(value);
}

QStringList& TOSCE::ResponseScore()
{
    return fScoreDetail->ResponseScore();
}

void TOSCE::SetResponseScore(const QStringList& value)
{
    fScoreDetail->SetResponseScore(value);
}

QStringList& TOSCE::ResponseText()
{
    return fScoreDetail->ResponseText();
}

void TOSCE::SetResponseText(const QStringList& value)
{
    fScoreDetail->SetResponseText(value);
}

QStringList& TOSCE::StationScore()
{
    return fScoreDetail->StationScore();
}

void TOSCE::SetStationScore(const QStringList& value)
{
    fScoreDetail->SetStationScore(value);
}

QStringList& TOSCE::StationText()
{
    return fScoreDetail->StationText();
}

void TOSCE::SetStationText(const QStringList& value)
{
    fScoreDetail->SetStationText(value);
}

QStringList& TOSCE::ImportanceScore()
{
    return fScoreDetail->ImportanceScore();
}

void TOSCE::SetImportanceScore(const QStringList& value)
{
    fScoreDetail->SetImportanceScore(value);
}

QStringList& TOSCE::ImportanceText()
{
    return fScoreDetail->ImportanceText();
}

void TOSCE::SetImportanceText(const QStringList& value)
{
    fScoreDetail->SetImportanceText(value);
}

TBorder TOSCE::HeaderBorder() const
{
    return fBorderDetail->HeaderBorder();
}

void TOSCE::SetHeaderBorder(TBorder value)
{
    fBorderDetail->SetHeaderBorder(value);
}

TBorder TOSCE::QuestionBorder() const
{
    return fBorderDetail->QuestionBorder();
}

void TOSCE::SetQuestionBorder(TBorder value)
{
    fBorderDetail->SetQuestionBorder(value);
}

TResponseBorderStyle TOSCE::ResponseBorder() const
{
    return fBorderDetail->ResponseBorder();
}

void TOSCE::SetResponseBorder(TResponseBorderStyle value)
{
    fBorderDetail->SetResponseBorder(value);
}

TBorderLine TOSCE::RespBorderLine() const
{
    return fBorderDetail->RespBorderLine();
}

void TOSCE::SetRespBorderLine(TBorderLine value)
{
    fBorderDetail->SetRespBorderLine(value);
}

TBorderLineWidth TOSCE::RespBorderWidth() const
{
    return fBorderDetail->RespBorderWidth();
}

void TOSCE::SetRespBorderWidth(TBorderLineWidth value)
{
    fBorderDetail->SetRespBorderWidth(value);
}
