#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtNumeric>

#include "model/CustomOSCEResponse.h"
#include "model/ModelDefs.h"
#include "model/OSCEStation.h"
#include "reporting/ScoreDefs.h"
#include "reporting/ScoreRecordDefs.h"

class TExtraFields;

// The plain input of the score calculation: what the tables of an examination say about its stations, items
// and responses, the session's and the scoring style's settings, and the candidates' mark rows. The table
// reader fills them; tests build them by hand. NaN stands for a value that is not set.

// The settings that steer the calculation: the multiple-examiner actions and scoring options of the session,
// and the scoring style of the report.
struct TScoringSettings
{
    // Candidate and examiner sheets; role-player sheets; between the persons of a station.
    TMultipleAction ExaminerAction = maNone;
    TMultipleAction RolePlayerAction = maNone;
    TMultipleAction ExaminerRolePlayerAction = maNone;
    // A response takes its grade flag from the definition rather than from the mark row.
    bool AllowGradeChange = false;
    // An essential response counts as achieved on any score above 0, whatever its threshold.
    bool EssentialZero = true;
    // Statistics correlate with the total less the value summed.
    bool PointMeasure = true;
    TScoreAxis ScoreAxis = saRaw;
    bool IncludeTest = false;
    bool OnlyPassed = false;
    bool IndividualExaminer = false;
    bool ConsiderEssNegative = false;
    bool ConsiderEssPositive = false;
};

// The examination's values that the calculation reads.
struct TScoreExamDef
{
    // The examination's own maximum (NaN or not above 0: the stations' maxima add up).
    float MaxScore = qQNaN();
    float StnPassMark = qQNaN();
    float StnPredictedMark = qQNaN();
    float QnPassMark = qQNaN();
    float QnMaxScore = qQNaN();
    float QnWeightedScore = qQNaN();
    // The percentage scale of the total runs from the low to the high weight.
    float LowWeight = 0;
    float HighWeight = 100;
    // Pass by counting stations passed (else by the total's grade), and on the raw total (else a percentage).
    bool PassByStations = false;
    bool PassMarkOnRaw = true;
    int PassMarkSingle = 0;
    int PassMarkDouble = 0;
    // The examination's grades: thresholds (fixed number format) and their texts.
    QStringList GradeScore;
    QStringList GradeText;
    // Whether the client's sheets score each person, and whether it has role-player sheets.
    std::array<bool, PersonTypeCount> SupportsScoring {};
    bool RolePlayerSheet = false;
    // The sheet's response letters, one per answer box position.
    QString DecodeLetters;
    // The sheet definition's extra fields, whose values come with each mark row (none: no extra fields).
    const TExtraFields* SheetExtraFields = nullptr;
};

// One station row.
struct TScoreStationDef
{
    int StationNo = 0;
    TOSCEStnStyle Style = ossNone;
    // Own values; NaN takes the examination's station values.
    float PassMark = qQNaN();
    float PredictedMark = qQNaN();
    bool PassMarkUsesGrade = false;
    bool DoubleStn = false;
    bool TestStation = false;
    float MaxScore = 0;
    float WeightedScore = 0;
    float HighestScore = 0;
    float LowestScore = 0;
    // Per person: the sum of the item maxima, the highest and the lowest score.
    TPersonScoreArray MaxPersonScore {};
    TPersonScoreArray HighPersonScore {};
    TPersonScoreArray LowPersonScore {};
    // Item defaults of the station; NaN takes the examination's.
    float QnPassMark = qQNaN();
    float QnMaxScore = qQNaN();
    float QnWeightedScore = qQNaN();
    // Per person: whether the examination accepts the station's style for that person's sheet.
    std::array<bool, PersonTypeCount> StyleAccepted {};
    // The loaded station definition, handed to the station's score object; none leaves it empty.
    std::unique_ptr<TOSCEStation> Station;
};

// The definition rows of an examination, each list in its table's order.
struct TScoreDefinitions
{
    std::vector<TScoreStationDef> Stations;
    std::vector<TScoreItemDef> Items;
    std::vector<TScoreResponseDef> Responses;
};

// One candidate-response row, as stored: item and response numbers from 1 (an item number of 0 or less marks
// a special response).
struct TScoreMark
{
    int CandRef = 0;
    int StationNo = 0;
    int PersonType = ptCandidate;
    int ExaminerNo = 0;
    int ItemNumber = 0;
    int ResponseNo = 0;
    float Score = 0;
    QString Text;
    QString Responses;
    bool Grade = false;
    // The values of the sheet's extra fields, in their order.
    QStringList ExtraValues;
};
