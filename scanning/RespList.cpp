/*
 * Fills response items from a station's definition and from a stored row, and gives typed access
 * to the lists that own them. The two Assign overloads write separate fields, so they can be
 * called in either order.
 */
#include "scanning/RespList.h"

#include "model/CandResp.h"

void TCandRespItem::Assign(const TCustomOSCEResponse& response)
{
    FirstResp = response.fFirstResp;
    InitialScore = response.fInitialScore;
    LastResp = response.fLastResp;
    MultiMark = response.fMultiMark;
    PageNo = response.fPage;
    Scoring = response.fScoring;
    ScoreList = response.fScoreList;
    TakeLast = response.fTakeLast;
    TextList = response.fTextList;
}

// ResponseDesc, GradeChanged and Density are set by neither overload and keep their values.
void TCandRespItem::Assign(const TCandResp& candResp)
{
    Grade = candResp.fGrade;
    Responses = candResp.fResponses;
    ResponseNo = candResp.fResponseNo;
    Scanned = candResp.fScanned;
    Score = candResp.fScore;
    Text = candResp.fText;
}

bool TCandRespItem::ScoringEnabled() const
{
    return Scoring != orsDisabled;
}

int TCandRespItem::BoxCount() const
{
    // This stays 0 until a station's response has been assigned or ScoreList filled otherwise.
    return int(ScoreList.size());
}

TCandRespItem& TCandRespList::Add()
{
    return *Items(TPersistentList::Add(std::make_unique<TCandRespItem>()));
}

TCandRespItem& TCandRespList::operator[](int index) const
{
    return *Items(index);
}

TCandQuestionItem& TCandQuestionList::Add()
{
    return *Items(TPersistentList::Add(std::make_unique<TCandQuestionItem>()));
}

TCandQuestionItem& TCandQuestionList::operator[](int index) const
{
    return *Items(index);
}
