// The station detail's values, read and written through the station.
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"

TOSCEStnStyle TOSCEStation::StnStyle() const
{
    return fStationDetail->fStnStyle;
}

void TOSCEStation::SetStnStyle(TOSCEStnStyle value)
{
    fStationDetail->fStnStyle = value;
}

QString TOSCEStation::ShortTitle() const
{
    return fStationDetail->fShortTitle;
}

void TOSCEStation::SetShortTitle(const QString& value)
{
    fStationDetail->fShortTitle = value;
}

bool TOSCEStation::DoubleStn() const
{
    return fStationDetail->fDoubleStn;
}

void TOSCEStation::SetDoubleStn(bool value)
{
    fStationDetail->fDoubleStn = value;
}

TNumberStyle TOSCEStation::ResponseNumbering() const
{
    return fStationDetail->fResponseNumbering;
}

void TOSCEStation::SetResponseNumbering(TNumberStyle value)
{
    fStationDetail->fResponseNumbering = value;
}

QString TOSCEStation::ResponseSeparator() const
{
    return fStationDetail->fResponseSeparator;
}

void TOSCEStation::SetResponseSeparator(const QString& value)
{
    fStationDetail->fResponseSeparator = value;
}

bool TOSCEStation::TickBoxEx() const
{
    return fStationDetail->fTickBoxEx;
}

void TOSCEStation::SetTickBoxEx(bool value)
{
    fStationDetail->fTickBoxEx = value;
}

bool TOSCEStation::TickBoxRP() const
{
    return fStationDetail->fTickBoxRP;
}

void TOSCEStation::SetTickBoxRP(bool value)
{
    fStationDetail->fTickBoxRP = value;
}

QStringList& TOSCEStation::TickBoxHeadingsEx()
{
    return fStationDetail->fTickBoxHeadingsEx;
}

void TOSCEStation::SetTickBoxHeadingsEx(const QStringList& value)
{
    fStationDetail->fTickBoxHeadingsEx = value;
}

QStringList& TOSCEStation::TickBoxHeadingsRP()
{
    return fStationDetail->fTickBoxHeadingsRP;
}

void TOSCEStation::SetTickBoxHeadingsRP(const QStringList& value)
{
    fStationDetail->fTickBoxHeadingsRP = value;
}

float TOSCEStation::QnMaxScore() const
{
    return fStationDetail->QnMaxScore();
}

void TOSCEStation::SetQnMaxScore(float value)
{
    fStationDetail->SetQnMaxScore(value);
}

float TOSCEStation::QnPassMark() const
{
    return fStationDetail->QnPassMark();
}

void TOSCEStation::SetQnPassMark(float value)
{
    fStationDetail->SetQnPassMark(value);
}

float TOSCEStation::QnWeightedScore() const
{
    return fStationDetail->QnWeightedScore();
}

void TOSCEStation::SetQnWeightedScore(float value)
{
    fStationDetail->SetQnWeightedScore(value);
}

bool TOSCEStation::PassMarkUsesGrade() const
{
    return fStationDetail->PassMarkUsesGrade();
}

void TOSCEStation::SetPassMarkUsesGrade(bool value)
{
    fStationDetail->SetPassMarkUsesGrade(value);
}

int TOSCEStation::ImportanceDefault() const
{
    return fStationDetail->ImportanceDefault();
}

void TOSCEStation::SetImportanceDefault(int value)
{
    fStationDetail->SetImportanceDefault(value);
}

QStringList& TOSCEStation::GradeScore()
{
    return fStationDetail->GradeScore();
}

const QStringList& TOSCEStation::GradeScore() const
{
    return fStationDetail->GradeScore();
}

void TOSCEStation::SetGradeScore(const QStringList& value)
{
    fStationDetail->SetGradeScore(value);
}

QStringList& TOSCEStation::GradeText()
{
    return fStationDetail->GradeText();
}

const QStringList& TOSCEStation::GradeText() const
{
    return fStationDetail->GradeText();
}

void TOSCEStation::SetGradeText(const QStringList& value)
{
    fStationDetail->SetGradeText(value);
}

QStringList& TOSCEStation::ResponseScore()
{
    return fStationDetail->ResponseScore();
}

const QStringList& TOSCEStation::ResponseScore() const
{
    return fStationDetail->ResponseScore();
}

void TOSCEStation::SetResponseScore(const QStringList& value)
{
    fStationDetail->SetResponseScore(value);
}

QStringList& TOSCEStation::ResponseText()
{
    return fStationDetail->ResponseText();
}

const QStringList& TOSCEStation::ResponseText() const
{
    return fStationDetail->ResponseText();
}

void TOSCEStation::SetResponseText(const QStringList& value)
{
    fStationDetail->SetResponseText(value);
}

QStringList& TOSCEStation::ImportanceScore()
{
    return fStationDetail->ImportanceScore();
}

void TOSCEStation::SetImportanceScore(const QStringList& value)
{
    fStationDetail->SetImportanceScore(value);
}

QStringList& TOSCEStation::ImportanceText()
{
    return fStationDetail->ImportanceText();
}

void TOSCEStation::SetImportanceText(const QStringList& value)
{
    fStationDetail->SetImportanceText(value);
}

bool TOSCEStation::PrintResponse() const
{
    return fStationDetail->PrintResponse();
}

bool TOSCEStation::RespFirstOnly() const
{
    return fStationDetail->RespFirstOnly();
}

bool TOSCEStation::PrintRespScore() const
{
    return fStationDetail->PrintRespScore();
}

TBorder TOSCEStation::HeaderBorder() const
{
    return fStationDetail->HeaderBorder();
}

// A border equal to the examination's is stored as inherited, so that a later change of the examination's
// reaches the station.
void TOSCEStation::SetHeaderBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->fBorderDetail->fHeaderBorder;
    fStationDetail->SetHeaderBorder(inherited ? TBorder {bsDefault} : value);
}

TBorder TOSCEStation::QuestionBorder() const
{
    return fStationDetail->QuestionBorder();
}

void TOSCEStation::SetQuestionBorder(TBorder value)
{
    const bool inherited = fOSCE != nullptr && value == fOSCE->fBorderDetail->fQuestionBorder;
    fStationDetail->SetQuestionBorder(inherited ? TBorder {bsDefault} : value);
}
