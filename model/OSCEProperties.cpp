/*
 * Forwards the examination's score and border properties to the two records behind fScoreDetail
 * and fBorderDetail, so nothing is stored here and both records must exist before a call. A getter
 * gives the value as it stands in the record, whether the row held it or the load took it from the
 * parent. The print flags go through the score record's views of one mode per scale, so setting
 * one flag can change its siblings. The scale lists are handed out by reference and can be edited
 * in place.
 */
#include "model/OSCE.h"

// The score and border records' values, read and written through the examination.

float TOSCE::BorderlineRating() const
{
    // NaN while no rating is set at this level, so test for it before calculating.
    return fScoreDetail->fBorderlineRating;
}

// The value is stored as given; if it equals the parent's, the next save writes NULL and the
// record inherits it again.
void TOSCE::SetBorderlineRating(float value)
{
    fScoreDetail->fBorderlineRating = value;
}

int TOSCE::ImportanceDefault() const
{
    return fScoreDetail->fImportanceDefault;
}

void TOSCE::SetImportanceDefault(int value)
{
    fScoreDetail->fImportanceDefault = value;
}

float TOSCE::QnMaxScore() const
{
    return fScoreDetail->fQnMaxScore;
}

// TOSCEItem's constructor reads this same field, so a change reaches the items built afterwards.
void TOSCE::SetQnMaxScore(float value)
{
    fScoreDetail->fQnMaxScore = value;
}

float TOSCE::QnPassMark() const
{
    return fScoreDetail->fQnPassMark;
}

void TOSCE::SetQnPassMark(float value)
{
    fScoreDetail->fQnPassMark = value;
}

float TOSCE::QnWeightedScore() const
{
    return fScoreDetail->fQnWeightedScore;
}

void TOSCE::SetQnWeightedScore(float value)
{
    fScoreDetail->fQnWeightedScore = value;
}

bool TOSCE::PrintGrade() const
{
    return fScoreDetail->PrintGrade();
}

// True also ends the other two modes: from ospPrintScore the mode becomes ospPrint, and
// PrintGradeScore then reads false.
void TOSCE::SetPrintGrade(bool value)
{
    fScoreDetail->SetPrintGrade(value);
}

bool TOSCE::GradeFirstOnly() const
{
    return fScoreDetail->GradeFirstOnly();
}

// True switches printing on as well, so ospNone becomes ospPrintFirst and PrintGrade reads true.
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

// Changes made through the reference land directly in the score record, and the reference is good
// only as long as that record lives.
QStringList& TOSCE::GradeScore()
{
    return fScoreDetail->fGradeScore;
}

// Scores and texts are separate lists; nothing here keeps their lengths equal, so a caller that
// changes one must see to the other.
void TOSCE::SetGradeScore(const QStringList& value)
{
    fScoreDetail->fGradeScore = value;
}

QStringList& TOSCE::GradeText()
{
    return fScoreDetail->fGradeText;
}

void TOSCE::SetGradeText(const QStringList& value)
{
    fScoreDetail->fGradeText = value;
}

QStringList& TOSCE::ResponseScore()
{
    return fScoreDetail->fResponseScore;
}

void TOSCE::SetResponseScore(const QStringList& value)
{
    fScoreDetail->fResponseScore = value;
}

QStringList& TOSCE::ResponseText()
{
    return fScoreDetail->fResponseText;
}

void TOSCE::SetResponseText(const QStringList& value)
{
    fScoreDetail->fResponseText = value;
}

QStringList& TOSCE::StationScore()
{
    return fScoreDetail->fStationScore;
}

void TOSCE::SetStationScore(const QStringList& value)
{
    fScoreDetail->fStationScore = value;
}

QStringList& TOSCE::StationText()
{
    return fScoreDetail->fStationText;
}

void TOSCE::SetStationText(const QStringList& value)
{
    fScoreDetail->fStationText = value;
}

QStringList& TOSCE::ImportanceScore()
{
    return fScoreDetail->fImportanceScore;
}

void TOSCE::SetImportanceScore(const QStringList& value)
{
    fScoreDetail->fImportanceScore = value;
}

QStringList& TOSCE::ImportanceText()
{
    return fScoreDetail->fImportanceText;
}

void TOSCE::SetImportanceText(const QStringList& value)
{
    fScoreDetail->fImportanceText = value;
}

// May hold bsDefault, which stands for the parent's border and is not resolved here.
TBorder TOSCE::HeaderBorder() const
{
    return fBorderDetail->fHeaderBorder;
}

void TOSCE::SetHeaderBorder(TBorder value)
{
    fBorderDetail->fHeaderBorder = value;
}

TBorder TOSCE::QuestionBorder() const
{
    return fBorderDetail->fQuestionBorder;
}

// Items built from a station of this examination take this border as their question border
// default.
void TOSCE::SetQuestionBorder(TBorder value)
{
    fBorderDetail->fQuestionBorder = value;
}

TResponseBorderStyle TOSCE::ResponseBorder() const
{
    return fBorderDetail->fResponseBorder;
}

void TOSCE::SetResponseBorder(TResponseBorderStyle value)
{
    fBorderDetail->fResponseBorder = value;
}

TBorderLine TOSCE::RespBorderLine() const
{
    return fBorderDetail->fRespBorderLine;
}

void TOSCE::SetRespBorderLine(TBorderLine value)
{
    fBorderDetail->fRespBorderLine = value;
}

TBorderLineWidth TOSCE::RespBorderWidth() const
{
    return fBorderDetail->fRespBorderWidth;
}

void TOSCE::SetRespBorderWidth(TBorderLineWidth value)
{
    fBorderDetail->fRespBorderWidth = value;
}
