#include "model/OSCEScoreDetail.h"

#include <cmath>

#include <QtNumeric>

#include "foundation/CommaText.h"
#include "foundation/RichTextValue.h"
#include "data/twDataset.h"
#include "model/ModelFields.h"

namespace
{
    // Both NaN, or both numbers and equal.
    bool SameScore(float a, float b)
    {
        return (std::isnan(a) && std::isnan(b)) || a == b;
    }

    bool IsBlank(const TtwField& field)
    {
        return IsFieldBlank(field.Value());
    }

    QString Name(const char* name)
    {
        return name == nullptr ? QString() : QString::fromLatin1(name);
    }

    // A view of one print mode as the three Boolean properties see it.
    bool IsPrinted(TOSCEScorePrint mode)
    {
        return mode == ospPrint || mode == ospPrintFirst;
    }

    void SetPrinted(TOSCEScorePrint& mode, bool value)
    {
        if (value) {
            mode = ospPrint;
        } else if (IsPrinted(mode)) {
            mode = ospNone;
        }
    }

    void SetFirstOnly(TOSCEScorePrint& mode, bool value)
    {
        if (value) {
            mode = ospPrintFirst;
        } else if (mode == ospPrintFirst) {
            mode = ospPrint;
        }
    }

    void SetPrintedWithScores(TOSCEScorePrint& mode, bool value)
    {
        if (value) {
            mode = ospPrintScore;
        } else if (mode == ospPrintScore) {
            mode = ospNone;
        }
    }
} // namespace

// How each score is inherited and stored.
struct TOSCEScoreDetail::TFloatValue
{
    enum TKind
    {
        fkMark,        // optional; inherited unless its NoInherit member is set; only the first name is written
        fkStandard,    // optional; inherited when NULL; without a parent NULL reads 0
        fkItemDefault, // required; inherited when NULL
    };

    const char* First;
    const char* Second;
    float TOSCEScoreDetail::*Member;
    TKind Kind;
    TOSCENoInherit Guard;
};

struct TOSCEScoreDetail::TListValue
{
    const char* First;
    const char* Second;
    QStringList TOSCEScoreDetail::*Member;
};

struct TOSCEScoreDetail::TPrintValue
{
    const char* First;
    const char* Second;
    TOSCEScorePrint TOSCEScoreDetail::*Member;
};

const TOSCEScoreDetail::TFloatValue TOSCEScoreDetail::FloatValues[] = {
    {"maxscore", "incorrect", &TOSCEScoreDetail::fMaxScore, TFloatValue::fkMark, oniMaxScore},
    {"weightedscore", "correct", &TOSCEScoreDetail::fWeightedScore, TFloatValue::fkMark, oniWeightedScore},
    {"passmark", "void", &TOSCEScoreDetail::fPassMark, TFloatValue::fkMark, oniPassMark},
    {"bonusmarks", nullptr, &TOSCEScoreDetail::fBonusMarks, TFloatValue::fkMark, oniBonusMarks},
    {"ebelscore", nullptr, &TOSCEScoreDetail::fEbelScore, TFloatValue::fkStandard, oniMaxScore},
    {"cctscore", nullptr, &TOSCEScoreDetail::fCCTScore, TFloatValue::fkStandard, oniMaxScore},
    {"predicted", nullptr, &TOSCEScoreDetail::fPredictedMark, TFloatValue::fkMark, oniPredictedMark},
    {"qnmaxscore", nullptr, &TOSCEScoreDetail::fQnMaxScore, TFloatValue::fkItemDefault, oniMaxScore},
    {"qnweightedscore", nullptr, &TOSCEScoreDetail::fQnWeightedScore, TFloatValue::fkItemDefault, oniMaxScore},
    {"qnpassmark", nullptr, &TOSCEScoreDetail::fQnPassMark, TFloatValue::fkItemDefault, oniMaxScore},
    {"borderlinerating", nullptr, &TOSCEScoreDetail::fBorderlineRating, TFloatValue::fkItemDefault, oniMaxScore},
};

const TOSCEScoreDetail::TListValue TOSCEScoreDetail::ListValues[] = {
    {"stnscore", "stationscore", &TOSCEScoreDetail::fStationScore},
    {"stntext", "stationtext", &TOSCEScoreDetail::fStationText},
    {"gradescore", nullptr, &TOSCEScoreDetail::fGradeScore},
    {"gradetext", nullptr, &TOSCEScoreDetail::fGradeText},
    {"respscore", nullptr, &TOSCEScoreDetail::fResponseScore},
    {"resptext", nullptr, &TOSCEScoreDetail::fResponseText},
    {"importancescore", nullptr, &TOSCEScoreDetail::fImportanceScore},
    {"importancetext", nullptr, &TOSCEScoreDetail::fImportanceText},
};

const TOSCEScoreDetail::TPrintValue TOSCEScoreDetail::PrintValues[] = {
    {"printstn", "stationprint", &TOSCEScoreDetail::fStationPrint},
    {"printgrade", "gradeprint", &TOSCEScoreDetail::fGradePrint},
    {"printresp", "respprint", &TOSCEScoreDetail::fResponsePrint},
};

QString ScorePrintToLetter(TOSCEScorePrint mode)
{
    switch (mode) {
    case ospPrintScore:
        return QStringLiteral("X");
    case ospPrint:
        return QStringLiteral("Y");
    case ospPrintFirst:
        return QStringLiteral("Z");
    case ospNone:
        return QStringLiteral("N");
    case ospDefault:
        break;
    }
    return {};
}

TOSCEScorePrint LetterToScorePrint(const QString& letter)
{
    if (letter == u"X") {
        return ospPrintScore;
    }
    if (letter == u"Y") {
        return ospPrint;
    }
    if (letter == u"Z") {
        return ospPrintFirst;
    }
    return ospNone;
}

TOSCEScoreDetail::TOSCEScoreDetail()
{
    CreateQuestion();
}

bool TOSCEScoreDetail::Inherits(TOSCENoInherit value) const
{
    return !fNoInherit.Contains(value);
}

void TOSCEScoreDetail::Assign(const TOSCEScoreDetail* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    for (const TFloatValue& value : FloatValues) {
        this->*value.Member = other->*value.Member;
    }
    for (const TListValue& value : ListValues) {
        this->*value.Member = other->*value.Member;
    }
    for (const TPrintValue& value : PrintValues) {
        this->*value.Member = other->*value.Member;
    }
    fPassMarkUsesGrade = other->fPassMarkUsesGrade;
    fImportanceDefault = other->fImportanceDefault;
}

bool TOSCEScoreDetail::Compare(const TOSCEScoreDetail* other) const
{
    if (other == nullptr) {
        return false;
    }
    for (const TFloatValue& value : FloatValues) {
        const float mine = this->*value.Member;
        const float theirs = other->*value.Member;
        if (!SameScore(mine, theirs)) {
            return false;
        }
    }
    for (const TListValue& value : ListValues) {
        if (this->*value.Member != other->*value.Member) {
            return false;
        }
    }
    for (const TPrintValue& value : PrintValues) {
        if (this->*value.Member != other->*value.Member) {
            return false;
        }
    }
    return fPassMarkUsesGrade == other->fPassMarkUsesGrade && fImportanceDefault == other->fImportanceDefault;
}

void TOSCEScoreDetail::LoadFromFile(TtwDataset* table)
{
    PartialLoadFromFile(table, 999);
}

void TOSCEScoreDetail::PartialLoadFromFile(TtwDataset* table, int /*level*/)
{
    if (table == nullptr) {
        return;
    }
    const TOSCEScoreDetail* p = fParent;
    for (const TFloatValue& value : FloatValues) {
        TtwField* field = value.Kind == TFloatValue::fkItemDefault
                              ? &RequiredField(*table, Name(value.First))
                              : FindFirstField(*table, Name(value.First), Name(value.Second));
        if (field == nullptr) {
            continue;
        }
        const bool guarded = value.Kind == TFloatValue::fkMark && !Inherits(value.Guard);
        float& target = this->*value.Member;
        if (p != nullptr && field->IsNull() && !guarded) {
            target = p->*value.Member;
        } else if (value.Kind == TFloatValue::fkStandard) {
            target = float(field->AsFloat());
        } else {
            target = float(field->AsFloatOrNaN());
        }
        if (value.Member == &TOSCEScoreDetail::fMaxScore && std::isnan(target) && Inherits(oniMaxScore)) {
            target = 0;
        }
    }
    if (TtwField* field = table->FindField(QStringLiteral("passmarkusesgrade"))) {
        if (p != nullptr && field->IsNull() && Inherits(oniPassMark)) {
            fPassMarkUsesGrade = p->fPassMarkUsesGrade;
        } else {
            fPassMarkUsesGrade = ReadFlag(*field);
        }
    }
    for (const TListValue& value : ListValues) {
        const TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        if (p != nullptr && IsBlank(field)) {
            this->*value.Member = p->*value.Member;
        } else {
            this->*value.Member = IsBlank(field) ? QStringList() : SplitCommaText(field.AsString());
        }
    }
    for (const TPrintValue& value : PrintValues) {
        const TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        if (p != nullptr && IsBlank(field)) {
            this->*value.Member = p->*value.Member;
        } else {
            this->*value.Member = field.IsNull() ? ospDefault : LetterToScorePrint(field.AsString());
        }
    }
    const TtwField& importance = table->FieldByName(QStringLiteral("importancedefault"));
    fImportanceDefault = p != nullptr && importance.IsNull() ? p->fImportanceDefault : importance.AsInteger();
}

void TOSCEScoreDetail::CreateQuestion()
{
    for (const TFloatValue& value : FloatValues) {
        if (value.Kind != TFloatValue::fkStandard) {
            this->*value.Member = qQNaN();
        }
    }
}

void TOSCEScoreDetail::CreateBank()
{
    CreateQuestion();
    fQnMaxScore = 0;
    fQnPassMark = 0;
    fQnWeightedScore = 100;
}

void TOSCEScoreDetail::SaveToFile(TtwDataset* table) const
{
    if (table == nullptr) {
        return;
    }
    const TOSCEScoreDetail* p = fParent;
    for (const TFloatValue& value : FloatValues) {
        TtwField* field = value.Kind == TFloatValue::fkItemDefault ? &RequiredField(*table, Name(value.First))
                                                                   : table->FindField(Name(value.First));
        if (field == nullptr) {
            continue;
        }
        const float mine = this->*value.Member;
        bool inherited = false;
        if (p != nullptr) {
            const float parents = p->*value.Member;
            switch (value.Kind) {
            case TFloatValue::fkMark:
                // A value that is never inherited is always the record's own, even when it equals the
                // parent's: written as NULL it would load as not set.
                inherited = Inherits(value.Guard) && SameScore(mine, parents);
                break;
            case TFloatValue::fkStandard:
                inherited = mine == parents;
                break;
            case TFloatValue::fkItemDefault:
                inherited = SameScore(mine, parents);
                break;
            }
        }
        if (inherited) {
            field->Clear();
        } else {
            field->SetAsFloat(mine);
        }
    }
    if (TtwField* field = table->FindField(QStringLiteral("passmarkusesgrade"))) {
        if (p != nullptr && Inherits(oniPassMark) && fPassMarkUsesGrade == p->fPassMarkUsesGrade) {
            field->Clear();
        } else {
            WriteFlag(*field, fPassMarkUsesGrade);
        }
    }
    for (const TListValue& value : ListValues) {
        TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        const QString text = JoinCommaText(this->*value.Member);
        if (p != nullptr && text == JoinCommaText(p->*value.Member)) {
            field.Clear();
        } else {
            field.SetAsString(text);
        }
    }
    for (const TPrintValue& value : PrintValues) {
        TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        const TOSCEScorePrint mode = this->*value.Member;
        if ((p != nullptr && mode == p->*value.Member) || mode == ospDefault) {
            field.Clear();
        } else {
            field.SetAsString(ScorePrintToLetter(mode));
        }
    }
    TtwField& importance = table->FieldByName(QStringLiteral("importancedefault"));
    if (p != nullptr && fImportanceDefault == p->fImportanceDefault) {
        importance.Clear();
    } else {
        importance.SetAsInteger(fImportanceDefault);
    }
}

float TOSCEScoreDetail::BonusMarks() const
{
    return fBonusMarks;
}

void TOSCEScoreDetail::SetBonusMarks(float value)
{
    fBonusMarks = value;
}

float TOSCEScoreDetail::BorderlineRating() const
{
    return fBorderlineRating;
}

void TOSCEScoreDetail::SetBorderlineRating(float value)
{
    fBorderlineRating = value;
}

float TOSCEScoreDetail::CCTScore() const
{
    return fCCTScore;
}

void TOSCEScoreDetail::SetCCTScore(float value)
{
    fCCTScore = value;
}

float TOSCEScoreDetail::EbelScore() const
{
    return fEbelScore;
}

void TOSCEScoreDetail::SetEbelScore(float value)
{
    fEbelScore = value;
}

float TOSCEScoreDetail::MaxScore() const
{
    return fMaxScore;
}

void TOSCEScoreDetail::SetMaxScore(float value)
{
    fMaxScore = value;
}

float TOSCEScoreDetail::PassMark() const
{
    return fPassMark;
}

void TOSCEScoreDetail::SetPassMark(float value)
{
    fPassMark = value;
}

float TOSCEScoreDetail::PredictedMark() const
{
    return fPredictedMark;
}

void TOSCEScoreDetail::SetPredictedMark(float value)
{
    fPredictedMark = value;
}

float TOSCEScoreDetail::QnMaxScore() const
{
    return fQnMaxScore;
}

void TOSCEScoreDetail::SetQnMaxScore(float value)
{
    fQnMaxScore = value;
}

float TOSCEScoreDetail::QnPassMark() const
{
    return fQnPassMark;
}

void TOSCEScoreDetail::SetQnPassMark(float value)
{
    fQnPassMark = value;
}

float TOSCEScoreDetail::QnWeightedScore() const
{
    return fQnWeightedScore;
}

void TOSCEScoreDetail::SetQnWeightedScore(float value)
{
    fQnWeightedScore = value;
}

float TOSCEScoreDetail::WeightedScore() const
{
    return fWeightedScore;
}

void TOSCEScoreDetail::SetWeightedScore(float value)
{
    fWeightedScore = value;
}

int TOSCEScoreDetail::ImportanceDefault() const
{
    return fImportanceDefault;
}

void TOSCEScoreDetail::SetImportanceDefault(int value)
{
    fImportanceDefault = value;
}

bool TOSCEScoreDetail::PassMarkUsesGrade() const
{
    return fPassMarkUsesGrade;
}

void TOSCEScoreDetail::SetPassMarkUsesGrade(bool value)
{
    fPassMarkUsesGrade = value;
}

TOSCENoInherits TOSCEScoreDetail::NoInherit() const
{
    return fNoInherit;
}

void TOSCEScoreDetail::SetNoInherit(TOSCENoInherits value)
{
    fNoInherit = value;
}

const TOSCEScoreDetail* TOSCEScoreDetail::Parent() const
{
    return fParent;
}

void TOSCEScoreDetail::SetParent(const TOSCEScoreDetail* parent)
{
    fParent = parent;
}

QStringList& TOSCEScoreDetail::GradeScore()
{
    return fGradeScore;
}

const QStringList& TOSCEScoreDetail::GradeScore() const
{
    return fGradeScore;
}

void TOSCEScoreDetail::SetGradeScore(const QStringList& value)
{
    if (&value != &fGradeScore) {
        fGradeScore = value;
    }
}

QStringList& TOSCEScoreDetail::GradeText()
{
    return fGradeText;
}

const QStringList& TOSCEScoreDetail::GradeText() const
{
    return fGradeText;
}

void TOSCEScoreDetail::SetGradeText(const QStringList& value)
{
    if (&value != &fGradeText) {
        fGradeText = value;
    }
}

QStringList& TOSCEScoreDetail::ImportanceScore()
{
    return fImportanceScore;
}

const QStringList& TOSCEScoreDetail::ImportanceScore() const
{
    return fImportanceScore;
}

void TOSCEScoreDetail::SetImportanceScore(const QStringList& value)
{
    if (&value != &fImportanceScore) {
        fImportanceScore = value;
    }
}

QStringList& TOSCEScoreDetail::ImportanceText()
{
    return fImportanceText;
}

const QStringList& TOSCEScoreDetail::ImportanceText() const
{
    return fImportanceText;
}

void TOSCEScoreDetail::SetImportanceText(const QStringList& value)
{
    if (&value != &fImportanceText) {
        fImportanceText = value;
    }
}

QStringList& TOSCEScoreDetail::ResponseScore()
{
    return fResponseScore;
}

const QStringList& TOSCEScoreDetail::ResponseScore() const
{
    return fResponseScore;
}

void TOSCEScoreDetail::SetResponseScore(const QStringList& value)
{
    if (&value != &fResponseScore) {
        fResponseScore = value;
    }
}

QStringList& TOSCEScoreDetail::ResponseText()
{
    return fResponseText;
}

const QStringList& TOSCEScoreDetail::ResponseText() const
{
    return fResponseText;
}

void TOSCEScoreDetail::SetResponseText(const QStringList& value)
{
    if (&value != &fResponseText) {
        fResponseText = value;
    }
}

QStringList& TOSCEScoreDetail::StationScore()
{
    return fStationScore;
}

const QStringList& TOSCEScoreDetail::StationScore() const
{
    return fStationScore;
}

void TOSCEScoreDetail::SetStationScore(const QStringList& value)
{
    if (&value != &fStationScore) {
        fStationScore = value;
    }
}

QStringList& TOSCEScoreDetail::StationText()
{
    return fStationText;
}

const QStringList& TOSCEScoreDetail::StationText() const
{
    return fStationText;
}

void TOSCEScoreDetail::SetStationText(const QStringList& value)
{
    if (&value != &fStationText) {
        fStationText = value;
    }
}

TTwTupleList& TOSCEScoreDetail::ImportanceChanges()
{
    return fImportanceChanges;
}

TOSCEScorePrint TOSCEScoreDetail::GradePrint() const
{
    return fGradePrint;
}

void TOSCEScoreDetail::SetGradePrint(TOSCEScorePrint value)
{
    fGradePrint = value;
}

TOSCEScorePrint TOSCEScoreDetail::ResponsePrint() const
{
    return fResponsePrint;
}

void TOSCEScoreDetail::SetResponsePrint(TOSCEScorePrint value)
{
    fResponsePrint = value;
}

TOSCEScorePrint TOSCEScoreDetail::StationPrint() const
{
    return fStationPrint;
}

void TOSCEScoreDetail::SetStationPrint(TOSCEScorePrint value)
{
    fStationPrint = value;
}

bool TOSCEScoreDetail::PrintGrade() const
{
    return IsPrinted(fGradePrint);
}

void TOSCEScoreDetail::SetPrintGrade(bool value)
{
    SetPrinted(fGradePrint, value);
}

bool TOSCEScoreDetail::GradeFirstOnly() const
{
    return fGradePrint == ospPrintFirst;
}

void TOSCEScoreDetail::SetGradeFirstOnly(bool value)
{
    SetFirstOnly(fGradePrint, value);
}

bool TOSCEScoreDetail::PrintGradeScore() const
{
    return fGradePrint == ospPrintScore;
}

void TOSCEScoreDetail::SetPrintGradeScore(bool value)
{
    SetPrintedWithScores(fGradePrint, value);
}

bool TOSCEScoreDetail::PrintResponse() const
{
    return IsPrinted(fResponsePrint);
}

void TOSCEScoreDetail::SetPrintResponse(bool value)
{
    SetPrinted(fResponsePrint, value);
}

bool TOSCEScoreDetail::RespFirstOnly() const
{
    return fResponsePrint == ospPrintFirst;
}

void TOSCEScoreDetail::SetRespFirstOnly(bool value)
{
    SetFirstOnly(fResponsePrint, value);
}

bool TOSCEScoreDetail::PrintRespScore() const
{
    return fResponsePrint == ospPrintScore;
}

void TOSCEScoreDetail::SetPrintRespScore(bool value)
{
    SetPrintedWithScores(fResponsePrint, value);
}

bool TOSCEScoreDetail::PrintStation() const
{
    return IsPrinted(fStationPrint);
}

void TOSCEScoreDetail::SetPrintStation(bool value)
{
    SetPrinted(fStationPrint, value);
}

bool TOSCEScoreDetail::StationFirstOnly() const
{
    return fStationPrint == ospPrintFirst;
}

void TOSCEScoreDetail::SetStationFirstOnly(bool value)
{
    SetFirstOnly(fStationPrint, value);
}

bool TOSCEScoreDetail::PrintStationScore() const
{
    return fStationPrint == ospPrintScore;
}

void TOSCEScoreDetail::SetPrintStationScore(bool value)
{
    SetPrintedWithScores(fStationPrint, value);
}
