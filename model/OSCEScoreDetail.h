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
// score is not set at this level. A record may have a parent (not owned): a NULL (or blank) column loads as
// the parent's value, and a save writes NULL where the value equals the parent's, except for the values
// named in NoInherit, which are always the record's own.
class TOSCEScoreDetail
{
public:
    TOSCEScoreDetail();
    TOSCEScoreDetail(const TOSCEScoreDetail&) = delete;
    TOSCEScoreDetail& operator=(const TOSCEScoreDetail&) = delete;
    virtual ~TOSCEScoreDetail() = default;

    // Copies every stored value (not Parent, NoInherit or ImportanceChanges); nothing for nullptr.
    virtual void Assign(const TOSCEScoreDetail* other);
    // True when every value Assign copies is equal (NaN equals NaN, except for the Ebel and CCT scores,
    // which compare as plain numbers); false for nullptr.
    virtual bool Compare(const TOSCEScoreDetail* other) const;
    // Reads the current row of an exams-, banks- or osce-shaped dataset; nothing without a dataset.
    // A required column the row lacks raises the dataset's error.
    virtual void LoadFromFile(TtwDataset* table);
    virtual void PartialLoadFromFile(TtwDataset* table, int level);
    // The scores become NaN (not set) so that they are taken from the parent.
    virtual void CreateQuestion();
    // CreateQuestion, then the item defaults of a bank: maximum 0, pass mark 0, weight 100.
    virtual void CreateBank();
    // Writes into the current row of a dataset in edit or insert state (the caller posts); nothing without one.
    virtual void SaveToFile(TtwDataset* table) const;

    float BonusMarks() const;
    void SetBonusMarks(float value);
    float BorderlineRating() const;
    void SetBorderlineRating(float value);
    float CCTScore() const;
    void SetCCTScore(float value);
    float EbelScore() const;
    void SetEbelScore(float value);
    int ImportanceDefault() const;
    void SetImportanceDefault(int value);
    float MaxScore() const;
    void SetMaxScore(float value);
    float PassMark() const;
    void SetPassMark(float value);
    bool PassMarkUsesGrade() const;
    void SetPassMarkUsesGrade(bool value);
    float PredictedMark() const;
    void SetPredictedMark(float value);
    float QnMaxScore() const;
    void SetQnMaxScore(float value);
    float QnPassMark() const;
    void SetQnPassMark(float value);
    float QnWeightedScore() const;
    void SetQnWeightedScore(float value);
    float WeightedScore() const;
    void SetWeightedScore(float value);
    TOSCENoInherits NoInherit() const;
    void SetNoInherit(TOSCENoInherits value);
    const TOSCEScoreDetail* Parent() const;
    void SetParent(const TOSCEScoreDetail* parent);

    // The scale lists are the record's own, edited in place; a setter copies the entries it is given.
    QStringList& GradeScore();
    const QStringList& GradeScore() const;
    void SetGradeScore(const QStringList& value);
    QStringList& GradeText();
    const QStringList& GradeText() const;
    void SetGradeText(const QStringList& value);
    QStringList& ImportanceScore();
    const QStringList& ImportanceScore() const;
    void SetImportanceScore(const QStringList& value);
    QStringList& ImportanceText();
    const QStringList& ImportanceText() const;
    void SetImportanceText(const QStringList& value);
    QStringList& ResponseScore();
    const QStringList& ResponseScore() const;
    void SetResponseScore(const QStringList& value);
    QStringList& ResponseText();
    const QStringList& ResponseText() const;
    void SetResponseText(const QStringList& value);
    QStringList& StationScore();
    const QStringList& StationScore() const;
    void SetStationScore(const QStringList& value);
    QStringList& StationText();
    const QStringList& StationText() const;
    void SetStationText(const QStringList& value);
    // Pending renumberings of importance groups (item, value); never stored.
    TTwTupleList& ImportanceChanges();

    TOSCEScorePrint GradePrint() const;
    void SetGradePrint(TOSCEScorePrint value);
    TOSCEScorePrint ResponsePrint() const;
    void SetResponsePrint(TOSCEScorePrint value);
    TOSCEScorePrint StationPrint() const;
    void SetStationPrint(TOSCEScorePrint value);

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

private:
    struct TFloatValue;
    struct TListValue;
    struct TPrintValue;
    static const TFloatValue FloatValues[];
    static const TListValue ListValues[];
    static const TPrintValue PrintValues[];

    bool Inherits(TOSCENoInherit value) const;

    float fBonusMarks = 0;
    float fBorderlineRating = 0;
    float fCCTScore = 0;
    float fEbelScore = 0;
    TOSCEScorePrint fGradePrint = ospDefault;
    QStringList fGradeScore;
    QStringList fGradeText;
    TTwTupleList fImportanceChanges;
    int fImportanceDefault = 0;
    QStringList fImportanceScore;
    QStringList fImportanceText;
    float fMaxScore = 0;
    TOSCENoInherits fNoInherit;
    const TOSCEScoreDetail* fParent = nullptr;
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
};
