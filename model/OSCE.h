#pragma once

#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "model/ClientDef.h"
#include "model/CustomOSCE.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEScoreDetail.h"
#include "model/SheetDef.h"
#include "model/TopicList.h"

class QSqlDatabase;
class TGlobals;
class TOSCEStation;
class TtwDataset;

// How the result of an examination is decided: by the examination score, or by the number of stations passed.
enum TPassMarkMethod : int
{
    pmScore,
    pmStations
};

// How the examination's pass mark is meant.
enum TPassMarkScore : int
{
    pmRaw,
    pmPercent,
    pmGrade
};

// One examination, a row of exams with version -1: names, dates and times, status, the numbering of stations and
// items, the station defaults, the examination grade bands and the pass-mark method; its border and score records
// (the roots of the inheritance for its stations), the sheet and client definitions its sheets use, and its topics
// and categories (kept in the examination's settings). The examination number 0 is the template new examinations
// start from.
class TOSCE final : public TCustomOSCE
{
public:
    // Binds the exams dataset (none for nullptr); the definitions load on the examination database's connection.
    // The session, which outlives the examination, gives the definitions, the settings that hold the topics, the
    // terms of the messages, the options and the audit log. An examination held only as values (the dialogs' and
    // reports' tests) has none: what needs it then raises ETwError.
    explicit TOSCE(TGlobals* session, TtwDataset* examTable = nullptr);
    ~TOSCE() override;
    TOSCE(const TOSCE&) = delete;
    TOSCE& operator=(const TOSCE&) = delete;

    // Copies every stored value, the records, definitions, topics, categories and grade bands; nothing for
    // nullptr or another kind of examination.
    void Assign(const TCustomOSCE* other) override;
    // Every value Assign copies, in its order; definitions by file name only, NaN equal to NaN.
    bool Compare(const TCustomOSCE* other) const override;
    // Reads the current row, the records, the definitions by name from the session's, shares areas between the
    // two definitions, and the topics and categories of the examination's settings. False without a dataset.
    bool LoadFromFile() override;
    // Writes the current row (in edit or insert state) and posts it, when there is a dataset and ExamNo is 0 or
    // more; the topics and categories are written into the examination's settings in every case.
    void SaveToFile() override;

    // Raises ETwError for an examination without a session.
    TGlobals& Session() const;

    // Locates the examination's row (examno, version -1) in ExamTable; with load also takes its number, its sheet
    // definition's name and its status. False without an open dataset with rows, or for a negative number.
    bool Find(int examNo, bool load);
    // Locates that row in any dataset of exams rows, under the same conditions.
    static bool LocateRow(TtwDataset& table, int examNo);
    // The template's topics and categories.
    void LoadDefaultCategories();
    // Lock and Unlock change the current row of any dataset of exams rows (status, frozen mark, change date) and
    // write the audit entry when auditing is on.
    static void Lock(TtwDataset& dataset, TGlobals& session);
    static void Unlock(TtwDataset& dataset, TGlobals& session);
    // Makes the examination and the current row of the dataset inactive again; no audit.
    void Reinstate(TtwDataset& dataset);
    // Makes the current row of any dataset of exams rows inactive again; no audit.
    static void ReinstateRow(TtwDataset& dataset);
    // Sets the frozen mark of the examination's row; nothing unless it is found (a number above 0).
    void FreezeExam(int examNo, bool freeze);
    // Takes the header and numbering of the bank examination of that number (a station style, 6 to 9) as an
    // examination of style osOSCE, and the scales, borders and print modes of the bank of its first question. False
    // when the connection is not open or there is no such examination, and after an information box for another
    // style.
    bool LoadFromBN(const QSqlDatabase& connection, int examNo);
    // Copies the first block of questions (numbers below 10000) of the bank examination BNExamNo into this
    // examination's stations, in one transaction on the examination's connection: after its stations are deleted
    // (numbered from 1) or after its last station. A station copied earlier from the same bank question is
    // updated in place; a question that cannot be loaded as a station is left out.
    void CopyStationsFromBN(const QSqlDatabase& vtConnection, const QSqlDatabase& bnConnection, bool clearStations);
    // Whether the person may have a sheet for a station of that style under the client definition.
    bool IsValidStationStyle(TPersonType person, TOSCEStnStyle style) const;
    // Loads every row of a dataset of osce rows as a station of this examination (header, detail and texts);
    // the dataset ends on the row it was on, or closed when it was closed. Gives the number of stations.
    int LoadStations(TtwDataset& dataset);
    // The stations of the last LoadStations, and whether one of them is a header station.
    const std::vector<std::unique_ptr<TOSCEStation>>& Stations() const;
    bool StationHeader() const;

    // The stored maximum when it is above 0, else the sum of the stations' maxima. A value that is not above 0 or
    // equals that sum is stored as 0 (automatic).
    float MaxScore() const;
    void SetMaxScore(float value);
    // The maximum as stored (0 for automatic).
    float StoredMaxScore() const;

    QString ClientDesc() const;
    QString SheetDesc() const;

    // The examination's score and border records, the parents of its stations' records.
    TOSCEScoreDetail& ScoreDetail();
    const TOSCEScoreDetail& ScoreDetail() const;
    TOSCEBorderDetail& BorderDetail();
    const TOSCEBorderDetail& BorderDetail() const;

    int fBNExamNo = 0;
    bool fScanCandidates = false;
    // -1 for the current version of an examination.
    int fVersion = -1;
    int fStartQn = 0;
    // Minutes per station and for the examination.
    int fQuestionDuration = 0;
    int fExamDuration = 0;
    QString fChanger;
    QString fCreator;
    QString fItemSeparator = QStringLiteral(".");
    QString fDescription;
    QString fName;
    QString fQnSeparator = QStringLiteral(".");
    QString fRubric;
    QDateTime fFirstTime;
    QDateTime fLastTime;
    QDateTime fChangeDate;
    QDateTime fExamDate;
    QDateTime fCreateDate;
    QDateTime fLastDate;
    TExamStatus fStatus = esInactive;
    TNumberStyle fItemNumbering = nsUpperCase;
    TNumberStyle fQnNumbering = nsNumeric;
    // The printed sheets still match the station layouts; results may not change.
    bool fFrozen = false;
    bool fScanned = false;
    float fLowWeight = 0;
    float fHighWeight = 100;
    // Set by the score engine; not stored.
    float fHighestScore = 0;
    float fLowestScore = 0;
    // The station defaults; a NULL station maximum reads as NaN.
    float fStnMaxScore = 0;
    float fStnBonusScore = 0;
    float fStnWeightedScore = 100;
    float fStnPassMark = 0;
    bool fStnPassMarkUsesGrade = false;
    float fStnPredictedMark = 0;
    TPassMarkMethod fPassMarkMethod = pmScore;
    TPassMarkScore fPassMarkScore = pmRaw;
    float fPassMarkValue = 0;
    // The stations method: single and double stations a candidate must pass.
    int fPassMarkSingle = 0;
    int fPassMarkDouble = 0;
    bool fGiveFeedback = false;
    // The examination grade bands: their names and lower scores.
    QStringList fOSCEGradeText;
    QStringList fOSCEGradeScore;
    TTopicList fTopics;
    TTopicList fCategories;
    // Owned; their contents are changed in place.
    std::unique_ptr<TClientDef> fClientDef;
    std::unique_ptr<TSheetDef> fSheetDef;

private:
    void ReadHeader(TtwDataset& row);
    // The scales, borders and print modes of the bank of the bank examination's first question.
    void LoadBankSettings(const QSqlDatabase& connection, int examNo);
    // Gives each definition copies of the other's areas of the kinds it lacks.
    void ShareSheetAreas();
    // The sum of the stations' maxima when the session sums them automatically, else 0.
    float GetStationsMaxScore() const;

    TGlobals* FSession;
    float fMaxScore = 0;
    TOSCEBorderDetail fBorderDetail;
    TOSCEScoreDetail fScoreDetail;
    std::vector<std::unique_ptr<TOSCEStation>> FStations;
    bool FStationHeader = false;
};
