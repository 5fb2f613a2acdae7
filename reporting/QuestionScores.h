#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "reporting/ResponseScores.h"
#include "reporting/Statistics.h"

// One item in a report, with its responses.
class TQuestionScores final
{
public:
    TQuestionScores() = default;
    TQuestionScores(const TQuestionScores&) = delete;
    TQuestionScores& operator=(const TQuestionScores&) = delete;

    TResponseScores& AddResponse();
    // True when the item has a response that is not a grade: an item without responses, or with grade
    // responses only, is not shown as a question.
    bool ShowQuestion() const;

    int fQuestionNo = 0;
    float fRawScore = 0;
    float fPercentScore = 0;
    float fFacility = 0;
    float fCappedScore = 0;
    float fCappedFacility = 0;
    float fCappedPercentScore = 0;
    float fScore = 0;
    QString fQuestionGrade;
    float fPassMark = 0;
    float fMaxScore = 0;
    // Percentage scale of the item (100 when not above 0).
    float fWeightedScore = 0;
    float fHighestScore = 0;
    float fLowestScore = 0;
    int fQuestScoreCount = 0;
    // Rich text.
    QByteArray fDescription;
    bool fPassed = false;
    int fCorrectCount = 0;
    int fIncorrectCount = 0;
    std::vector<std::unique_ptr<TResponseScores>> fResponseScores;
    // Statistics over all candidates: in the station definition only, none in a candidate's copy (a report keeps
    // a copy of every item per candidate and examiner).
    std::unique_ptr<TStatistics> fQuestionStats;
    // An essential positive response was missed; an essential negative response was achieved.
    bool fPositive = false;
    bool fNegative = false;
    int fTopic = 0;
    QStringList fGradeText;
    QStringList fGradeScore;
};
