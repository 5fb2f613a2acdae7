#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "foundation/PersistentList.h"
#include "model/CustomOSCEResponse.h"

class TCandResp;

// One response of a station on a scanned page: where its boxes lie on the sheet, the score and text of each box,
// and what was read or typed for it. The acceptance builds it from the station's response and the marks read;
// the review shows and corrects it.
struct TCandRespItem
{
    // The box data of the station's response: FirstResp, InitialScore, LastResp, MultiMark, PageNo, Scoring,
    // ScoreList, TakeLast and TextList.
    void Assign(const TCustomOSCEResponse& response);
    // The captured values of a stored row: Grade, Responses, ResponseNo, Scanned, Score and Text.
    void Assign(const TCandResp& candResp);

    bool ScoringEnabled() const;
    // The number of boxes the response has: one per box score.
    int BoxCount() const;

    int PageNo = 0;
    int FirstResp = 0;
    int LastResp = 0;
    // One score (in the fixed number format) and one text per box.
    QStringList ScoreList;
    QStringList TextList;
    float InitialScore = 0;
    bool TakeLast = false;
    bool MultiMark = false;
    // From 1 within its item.
    int ResponseNo = 0;
    QString ResponseDesc;
    bool Scanned = false;
    // The marks read: "#", the status ("#" a valid mark, "<" none, ">" marks that cannot be told apart), then one
    // character per box, "*" for an empty box. Rows of an older format hold the marked column numbers instead.
    QString Responses;
    bool Grade = false;
    bool GradeChanged = false;
    float Score = 0;
    QString Text;
    // Darkness of the chosen mark.
    quint8 Density = 0;
    TOSCEResponseScoring Scoring = orsNormal;
};

// The responses of one item on a page, in order; the list owns them.
class TCandRespList final : public TPersistentList<TCandRespItem>
{
public:
    TCandRespItem& Add();
    TCandRespItem& operator[](int index) const;
};

// One item of a page with its responses: QuestionNo from 1, 0 for the station's special and grade responses.
struct TCandQuestionItem
{
    int QuestionNo = 0;
    QString QuestionDesc;
    TCandRespList CandRespList;
};

// The items of a scanned page in order; the list owns them.
class TCandQuestionList final : public TPersistentList<TCandQuestionItem>
{
public:
    TCandQuestionItem& Add();
    TCandQuestionItem& operator[](int index) const;
};
