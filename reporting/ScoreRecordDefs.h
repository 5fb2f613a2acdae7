#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtNumeric>

#include "model/CustomOSCEResponse.h"
#include "model/ModelDefs.h"

// The item and response rows of an examination as the score calculation reads them. Each becomes the definition
// record of a score object, built once per examination and referred to by every candidate's copy.

// One item row.
struct TScoreItemDef
{
    int StationNo = 0;
    int Person = ptCandidate;
    // From 0.
    int ItemNo = 0;
    // NaN takes the station's item default, then the examination's; a score object's record holds the value taken.
    float PassMark = qQNaN();
    float MaxScore = qQNaN();
    float WeightedScore = qQNaN();
    int Topic = 0;
    QStringList GradeText;
    QStringList GradeScore;
    float HighestScore = 0;
    float LowestScore = 0;
    // Rich text, and its first line as plain text (at most 50 characters).
    QByteArray Description;
    QString FirstLine;
};

// One response row; a negative item number makes it a special response of the station.
struct TScoreResponseDef
{
    int StationNo = 0;
    int Person = ptCandidate;
    int ItemNo = 0;
    int ResponseNo = 0;
    float InitialScore = 0;
    float Threshold = 0;
    QStringList ScoreList;
    QStringList TextList;
    bool EssPos = false;
    bool EssNeg = false;
    bool IsGrade = false;
    TOSCEResponseScoring Scoring = orsNormal;
    // The highest and lowest score the response can give.
    float MaxScore = 0;
    float MinScore = 0;
    // Rich text, and its first line as plain text (at most 50 characters).
    QByteArray Description;
    QString FirstLine;
};
