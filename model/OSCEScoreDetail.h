#pragma once

#include <QString>
#include <QStringList>

#include "foundation/TwTupleList.h"
#include "model/EnumSet.h"

class TtwDataset;

// How a scale is printed on the marking sheets; stored as one letter ("X", "Y", "Z", "N"), ospDefault as NULL.
enum TOSCEScorePrint : int
{
    ospDefault,    // taken from the parent
    ospNone,       // not printed
    ospPrint,      // printed
    ospPrintFirst, // printed on the first sheet only
    ospPrintScore  // printed with the scores
};

// Values that a record never takes from its parent (the station detail sets all five before it loads).
enum TOSCENoInherit : int
{
    oniMaxScore,
    oniBonusMarks,
    oniWeightedScore,
    oniPassMark,
    oniPredictedMark
};

using TOSCENoInherits = TEnumSet<TOSCENoInherit>;

// The letter of a print mode (empty for ospDefault) and the mode of a stored letter: "X", "Y" and "Z" give
// their modes, any other text ospNone.
QString ScorePrintToLetter(TOSCEScorePrint mode);
TOSCEScorePrint LetterToScorePrint(const QString& letter);

// The score settings a bank, an examination and a station have in common: maximum, weighted and pass marks,
// bonus and predicted marks, standard-setting scores, the borderline rating, the station, grade, response and
// importance scales with their print modes, and the defaults for the items of a station. NaN means that a
// score is not set at this level.
struct TOSCEScoreValues
{
    float fBonusMarks = 0;
    float fBorderlineRating = 0;
    float fCCTScore = 0;
    float fEbelScore = 0;
    TOSCEScorePrint fGradePrint = ospDefault;
    QStringList fGradeScore;
    QStringList fGradeText;
    int fImportanceDefault = 0;
    QStringList fImportanceScore;
    QStringList fImportanceText;
    float fMaxScore = 0;
    float fPassMark = 0;
    bool fPassMarkUsesGrade = false;
    float fPredictedMark = 0;
    float fQnMaxScore = 0;
    float fQnPassMark = 0;
    float fQnWeightedScore = 0;
    TOSCEScorePrint fResponsePrint = ospDefault;
    QStringList fResponseScore;
    QStringList fResponseText;
    TOSCEScorePrint fStationPrint = ospDefault;
    QStringList fStationScore;
    QStringList fStationText;
    float fWeightedScore = 0;

    // Every value equal: a score NaN on both sides is equal (not set on either).
    bool operator==(const TOSCEScoreValues& other) const;

    // Views of the print modes: PrintX is ospPrint or ospPrintFirst, XFirstOnly ospPrintFirst, PrintXScore
    // ospPrintScore. Writing true sets that mode; writing false falls back (to ospNone, or from first-only to
    // ospPrint) only from the modes the view reads as true.
    bool PrintGrade() const;
    void SetPrintGrade(bool value);
    bool GradeFirstOnly() const;
    void SetGradeFirstOnly(bool value);
    bool PrintGradeScore() const;
    void SetPrintGradeScore(bool value);
    bool PrintResponse() const;
    void SetPrintResponse(bool value);
    bool RespFirstOnly() const;
    void SetRespFirstOnly(bool value);
    bool PrintRespScore() const;
    void SetPrintRespScore(bool value);
    bool PrintStation() const;
    void SetPrintStation(bool value);
    bool StationFirstOnly() const;
    void SetStationFirstOnly(bool value);
    bool PrintStationScore() const;
    void SetPrintStationScore(bool value);
};

// The score values of one level with their parent (not owned): a NULL (or blank) column loads as the parent's
// value, and a save writes NULL where the value equals the parent's, except for the values named in
// fNoInherit, which are always the record's own.
struct TOSCEScoreDetail : TOSCEScoreValues
{
    TOSCEScoreDetail();

    // Copies the values (not the parent, fNoInherit or fImportanceChanges); nothing for nullptr.
    void Assign(const TOSCEScoreDetail* other);
    // The values equal; false for nullptr.
    bool Compare(const TOSCEScoreDetail* other) const;
    // Reads the current row of an exams-, banks- or osce-shaped dataset; nothing without a dataset.
    // A required column the row lacks raises the dataset's error.
    void LoadFromFile(TtwDataset* table);
    void PartialLoadFromFile(TtwDataset* table, int level);
    // The scores become NaN (not set) so that they are taken from the parent.
    void CreateQuestion();
    // CreateQuestion, then the item defaults of a bank: maximum 0, pass mark 0, weight 100.
    void CreateBank();
    // Writes into the current row of a dataset in edit or insert state (the caller posts); nothing without one.
    void SaveToFile(TtwDataset* table) const;

    const TOSCEScoreDetail* fParent = nullptr;
    TOSCENoInherits fNoInherit;
    // Pending renumberings of importance groups (item, value); never stored.
    TTwTupleList fImportanceChanges;
};
