#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TClientDef;
class TOSCE;
class TSheetDef;
class TTwTupleList;

// What the examination editor shows, as the boxes hold it: numbers as typed text in the user's number format,
// the lists that the score frames edit in place, and the entries chosen. The window moves these values to and
// from its controls; loading from and storing into the examination, and the checks before a store, work on this
// record alone.
struct TExamEditState
{
    // Description
    QString Number;
    QString Name;
    QString Description;
    QString Rubric;
    QString BNExamNo;
    // The entries chosen (definitions of the session's lists; none when nothing is selected).
    const TSheetDef* Sheet = nullptr;
    const TClientDef* Client = nullptr;
    TOSCEStyle Style = osNone;
    TExamStatus Status = esInactive;
    bool ScanCandidates = false;
    // Styles
    TNumberStyle QnNumbering = nsNumeric;
    QString QnSeparator;
    TNumberStyle ItemNumbering = nsUpperCase;
    QString ItemSeparator;
    // Scoring
    QString MaxScore;
    QString LowWeight;
    QString HighWeight;
    QStringList OSCEGradeScore;
    QStringList OSCEGradeText;
    // Checked: the result follows the examination score; otherwise the stations passed.
    bool ResultOnScore = true;
    int PassMarkScore = 0;
    QString PassMarkValue;
    int PassMarkSingle = 0;
    int PassMarkDouble = 0;
    // Stations
    QString StnMaxScore;
    QString StnWeighted;
    QString StnBonusScore;
    QString StnPredictedMark;
    QString StnPassMark;
    bool UsesGrade = false;
    TBorder HeaderBorder;
    float BorderlineRating = 0;
    QStringList StationText;
    QStringList StationScore;
    bool PrintStation = false;
    bool PrintStationScore = false;
    bool StationFirstOnly = false;
    // Questions
    TBorder QuestionBorder;
    float QnMaxScore = 0;
    float QnWeightedScore = 0;
    float QnPassMark = 0;
    QStringList GradeText;
    QStringList GradeScore;
    bool PrintGrade = false;
    bool PrintGradeScore = false;
    bool GradeFirstOnly = false;
    // Responses
    TResponseBorderStyle ResponseBorder = rbsNone;
    TBorderLine RespBorderLine = blContinuous;
    TBorderLineWidth RespBorderWidth = blwThin;
    QStringList ResponseText;
    QStringList ResponseScore;
    bool PrintResponse = false;
    bool PrintRespScore = false;
    bool RespFirstOnly = false;
    QStringList ImportanceText;
    QStringList ImportanceScore;
    int ImportanceDefault = 0;
    // Delivery
    QDateTime FirstDate;
    QDateTime LastDate;
    QDateTime FirstTime;
    QDateTime LastTime;
    int ExamDuration = 0;
    int QuestionDuration = 0;
    int StartQn = 1;
    bool GiveFeedback = false;
};

// The editor's values of the examination. A new examination shows its date as the last date and the whole day as
// its times; a start number below 1 becomes 1 on the examination too, and a new examination or one without a status
// becomes inactive.
TExamEditState LoadExamEditState(TOSCE& exam, bool newExam);

// The number of the box when it is a whole number of at least 1 (0 for the template); none otherwise.
std::optional<int> ValidExamNumber(const QString& text, bool examTemplate);
// Whether the number must be looked for before storing: always for a new examination, else when it changed.
bool ExamNumberNeedsCheck(const TOSCE& exam, int number, bool newExam);
// The question asked when the chosen examination type changes the sheets the examination supports (examiner or
// role-player sheets added or removed); none when nothing is to be asked.
std::optional<QString> SheetChangeQuestion(const TOSCE& exam, const TExamEditState& state);

// Stores the values into the examination, after the checks have passed (the number is valid): its number, texts,
// definitions (the chosen examination type completed with the sheet type's areas it lacks), status and numbering,
// scoring, station defaults, the frames' values, dates and durations; ChangeDate becomes today.
void StoreExamEditState(const TExamEditState& state, TOSCE& exam);
