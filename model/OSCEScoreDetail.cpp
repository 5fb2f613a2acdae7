/*
 * Loads, saves, compares and resets the score settings of one level, filling unset values from the
 * parent. Three tables tie the column names to members, and the loops over them do most of the
 * work, so the operations share one list of values. A load copies the parent's value where the
 * column is empty, and a save clears the column again where the two are equal. fParent and
 * fNoInherit therefore have to be set, and the parent loaded, before a load, and must be the same
 * at the save. NaN marks an unset score, and ospDefault an unset print mode.
 */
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
        // NaN is unequal even to itself, so == alone would report two unset scores as different.
        return (std::isnan(a) && std::isnan(b)) || a == b;
    }

    bool IsBlank(const TtwField& field)
    {
        return IsFieldBlank(field.Value());
    }

    // A table row without a second name passes a null string on to the field lookup.
    QString Name(const char* name)
    {
        return name == nullptr ? QString() : QString::fromLatin1(name);
    }

    // A view of one print mode as the three Boolean properties see it.
    bool IsPrinted(TOSCEScorePrint mode)
    {
        // ospPrintScore does not count here: a scale printed with scores reads false as printed
        // and true only in its own view.
        return mode == ospPrint || mode == ospPrintFirst;
    }

    // True also drops first-only, since ospPrintFirst becomes ospPrint; to get both, set printed
    // first and first-only after it. False leaves ospPrintScore and ospDefault as they are.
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
            // Turning first-only off keeps the scale printed; it does not go back to the mode from
            // before.
            mode = ospPrint;
        }
    }

    void SetPrintedWithScores(TOSCEScorePrint& mode, bool value)
    {
        if (value) {
            mode = ospPrintScore;
        } else if (mode == ospPrintScore) {
            // Plain printing is not restored: a scale that went from ospPrint to ospPrintScore
            // ends at ospNone.
            mode = ospNone;
        }
    }

    // How each score is inherited and stored.
    struct TFloatValue
    {
        enum TKind
        {
            fkMark,        // optional; inherited unless its NoInherit member is set; only the first name is written
            fkStandard,    // optional; inherited when NULL; without a parent NULL reads 0
            fkItemDefault, // required; inherited when NULL
        };

        const char* First;
        const char* Second;
        // A pointer to member lets one loop reach the same value in this record, in the parent and
        // in a compared record.
        float TOSCEScoreValues::*Member;
        TKind Kind;
        // Read only for fkMark rows; in the other rows oniMaxScore merely fills the place.
        TOSCENoInherit Guard;
    };

    struct TListValue
    {
        const char* First;
        const char* Second;
        QStringList TOSCEScoreValues::*Member;
    };

    struct TPrintValue
    {
        const char* First;
        const char* Second;
        TOSCEScorePrint TOSCEScoreValues::*Member;
    };

    // Equality, load, save and CreateQuestion all run over this table, so a float member left out
    // of it would be neither stored nor compared.
    const TFloatValue FloatValues[] = {
        {"maxscore", "incorrect", &TOSCEScoreValues::fMaxScore, TFloatValue::fkMark, oniMaxScore},
        {"weightedscore", "correct", &TOSCEScoreValues::fWeightedScore, TFloatValue::fkMark, oniWeightedScore},
        {"passmark", "void", &TOSCEScoreValues::fPassMark, TFloatValue::fkMark, oniPassMark},
        {"bonusmarks", nullptr, &TOSCEScoreValues::fBonusMarks, TFloatValue::fkMark, oniBonusMarks},
        {"ebelscore", nullptr, &TOSCEScoreValues::fEbelScore, TFloatValue::fkStandard, oniMaxScore},
        {"cctscore", nullptr, &TOSCEScoreValues::fCCTScore, TFloatValue::fkStandard, oniMaxScore},
        {"predicted", nullptr, &TOSCEScoreValues::fPredictedMark, TFloatValue::fkMark, oniPredictedMark},
        {"qnmaxscore", nullptr, &TOSCEScoreValues::fQnMaxScore, TFloatValue::fkItemDefault, oniMaxScore},
        {"qnweightedscore", nullptr, &TOSCEScoreValues::fQnWeightedScore, TFloatValue::fkItemDefault, oniMaxScore},
        {"qnpassmark", nullptr, &TOSCEScoreValues::fQnPassMark, TFloatValue::fkItemDefault, oniMaxScore},
        {"borderlinerating", nullptr, &TOSCEScoreValues::fBorderlineRating, TFloatValue::fkItemDefault, oniMaxScore},
    };

    const TListValue ListValues[] = {
        {"stnscore", "stationscore", &TOSCEScoreValues::fStationScore},
        {"stntext", "stationtext", &TOSCEScoreValues::fStationText},
        {"gradescore", nullptr, &TOSCEScoreValues::fGradeScore},
        {"gradetext", nullptr, &TOSCEScoreValues::fGradeText},
        {"respscore", nullptr, &TOSCEScoreValues::fResponseScore},
        {"resptext", nullptr, &TOSCEScoreValues::fResponseText},
        {"importancescore", nullptr, &TOSCEScoreValues::fImportanceScore},
        {"importancetext", nullptr, &TOSCEScoreValues::fImportanceText},
    };

    // As with the lists, either name will do for both load and save, but a row with neither column
    // raises an error.
    const TPrintValue PrintValues[] = {
        {"printstn", "stationprint", &TOSCEScoreValues::fStationPrint},
        {"printgrade", "gradeprint", &TOSCEScoreValues::fGradePrint},
        {"printresp", "respprint", &TOSCEScoreValues::fResponsePrint},
    };

    // Looks only at fNoInherit; callers test separately whether there is a parent.
    bool Inherits(const TOSCEScoreDetail& detail, TOSCENoInherit value)
    {
        return !detail.fNoInherit.Contains(value);
    }
} // namespace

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
    // ospDefault has no letter; the save clears the column for that mode instead of writing this
    // empty string.
    return {};
}

// The match is case-sensitive, so "y" gives ospNone. ospDefault is never returned; the load
// handles NULL before it calls this.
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

// The member initialisers give 0, which would count as a set score; this turns the marks and item
// defaults into NaN.
TOSCEScoreDetail::TOSCEScoreDetail()
{
    CreateQuestion();
}

bool TOSCEScoreValues::operator==(const TOSCEScoreValues& other) const
{
    for (const TFloatValue& value : FloatValues) {
        const float mine = this->*value.Member;
        const float theirs = other.*value.Member;
        if (!SameScore(mine, theirs)) {
            return false;
        }
    }
    for (const TListValue& value : ListValues) {
        if (this->*value.Member != other.*value.Member) {
            return false;
        }
    }
    for (const TPrintValue& value : PrintValues) {
        if (this->*value.Member != other.*value.Member) {
            return false;
        }
    }
    // These two members are in none of the tables and have to be compared by hand.
    return fPassMarkUsesGrade == other.fPassMarkUsesGrade && fImportanceDefault == other.fImportanceDefault;
}

void TOSCEScoreDetail::Assign(const TOSCEScoreDetail* other)
{
    if (other != nullptr) {
        // Assigning through the base type copies the values alone and keeps this record's place in
        // the hierarchy.
        static_cast<TOSCEScoreValues&>(*this) = *other;
    }
}

bool TOSCEScoreDetail::Compare(const TOSCEScoreDetail* other) const
{
    return other != nullptr && static_cast<const TOSCEScoreValues&>(*this) == *other;
}

void TOSCEScoreDetail::LoadFromFile(TtwDataset* table)
{
    // The level has no effect, as PartialLoadFromFile ignores it.
    PartialLoadFromFile(table, 999);
}

// Inherited values are copied at this moment, not looked up later, so a change in the parent shows
// only after another load.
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
            // An optional column missing from the row leaves the member at its earlier value, not
            // at the parent's.
            continue;
        }
        // With oniPassMark in fNoInherit, a NULL pass mark under a parent with 50 loads as NaN;
        // without it, the same row loads 50.
        const bool guarded = value.Kind == TFloatValue::fkMark && !Inherits(*this, value.Guard);
        float& target = this->*value.Member;
        if (p != nullptr && field->IsNull() && !guarded) {
            target = p->*value.Member;
        } else if (value.Kind == TFloatValue::fkStandard) {
            target = float(field->AsFloat());
        } else {
            target = float(field->AsFloatOrNaN());
        }
        // An inheritable maximum does not stay unset: NULL without a parent, or with a parent that
        // is itself NaN, becomes 0. A guarded maximum keeps NaN.
        if (value.Member == &TOSCEScoreValues::fMaxScore && std::isnan(target) && Inherits(*this, oniMaxScore)) {
            target = 0;
        }
    }
    if (TtwField* field = table->FindField(QStringLiteral("passmarkusesgrade"))) {
        // The flag follows the pass mark's guard, so that a record with its own pass mark does not
        // take the parent's way of reading it.
        if (p != nullptr && field->IsNull() && Inherits(*this, oniPassMark)) {
            fPassMarkUsesGrade = p->fPassMarkUsesGrade;
        } else {
            fPassMarkUsesGrade = ReadFlag(*field);
        }
    }
    for (const TListValue& value : ListValues) {
        const TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        // Blank text counts as unset just like NULL, so the parent's whole list is taken; lists
        // are not merged entry by entry.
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
            // Without a parent, NULL and empty text differ: NULL gives ospDefault, while empty
            // text matches no letter and gives ospNone.
            this->*value.Member = field.IsNull() ? ospDefault : LetterToScorePrint(field.AsString());
        }
    }
    const TtwField& importance = table->FieldByName(QStringLiteral("importancedefault"));
    fImportanceDefault = p != nullptr && importance.IsNull() ? p->fImportanceDefault : importance.AsInteger();
}

void TOSCEScoreDetail::CreateQuestion()
{
    for (const TFloatValue& value : FloatValues) {
        // Standard scores keep their number because they do not use NaN for unset. Lists, print
        // modes and the importance default are not touched either.
        if (value.Kind != TFloatValue::fkStandard) {
            this->*value.Member = qQNaN();
        }
    }
}

void TOSCEScoreDetail::CreateBank()
{
    // Has to come first, since it would overwrite the three defaults below with NaN. The
    // borderline rating stays NaN.
    CreateQuestion();
    fQnMaxScore = 0;
    fQnPassMark = 0;
    fQnWeightedScore = 100;
}

// Mirrors the load and needs the same parent: without one, nothing counts as inherited and the
// values taken from it earlier would be written as the record's own.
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
                inherited = Inherits(*this, value.Guard) && SameScore(mine, parents);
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
            // A value equal to the parent's is not kept as the record's own: with 60 in both, NULL
            // is written, and if the parent later changes to 70 this record loads 70.
            field->Clear();
        } else {
            field->SetAsFloat(mine);
        }
    }
    if (TtwField* field = table->FindField(QStringLiteral("passmarkusesgrade"))) {
        if (p != nullptr && Inherits(*this, oniPassMark) && fPassMarkUsesGrade == p->fPassMarkUsesGrade) {
            field->Clear();
        } else {
            WriteFlag(*field, fPassMarkUsesGrade);
        }
    }
    for (const TListValue& value : ListValues) {
        TtwField& field = RequiredField(*table, Name(value.First), Name(value.Second));
        // Lists are compared in their stored form, so the column is cleared exactly when its text
        // would match the parent's.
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
        // ospDefault is cleared even without a parent; written as empty text it would load there
        // as ospNone.
        if ((p != nullptr && mode == p->*value.Member) || mode == ospDefault) {
            field.Clear();
        } else {
            field.SetAsString(ScorePrintToLetter(mode));
        }
    }
    TtwField& importance = table->FieldByName(QStringLiteral("importancedefault"));
    // There is no unset number for this value, so equality with the parent is the only thing that
    // leads to NULL.
    if (p != nullptr && fImportanceDefault == p->fImportanceDefault) {
        importance.Clear();
    } else {
        importance.SetAsInteger(fImportanceDefault);
    }
}

bool TOSCEScoreValues::PrintGrade() const
{
    return IsPrinted(fGradePrint);
}

// False on ospPrintScore changes nothing; that mode is left through SetPrintGradeScore(false).
void TOSCEScoreValues::SetPrintGrade(bool value)
{
    SetPrinted(fGradePrint, value);
}

bool TOSCEScoreValues::GradeFirstOnly() const
{
    return fGradePrint == ospPrintFirst;
}

// From ospNone, true gives ospPrintFirst and a following false gives ospPrint, so the pair does
// not restore the start.
void TOSCEScoreValues::SetGradeFirstOnly(bool value)
{
    SetFirstOnly(fGradePrint, value);
}

bool TOSCEScoreValues::PrintGradeScore() const
{
    return fGradePrint == ospPrintScore;
}

void TOSCEScoreValues::SetPrintGradeScore(bool value)
{
    SetPrintedWithScores(fGradePrint, value);
}

bool TOSCEScoreValues::PrintResponse() const
{
    return IsPrinted(fResponsePrint);
}

void TOSCEScoreValues::SetPrintResponse(bool value)
{
    SetPrinted(fResponsePrint, value);
}

// Whenever this is true PrintResponse is true as well, because ospPrintFirst counts as printed.
bool TOSCEScoreValues::RespFirstOnly() const
{
    return fResponsePrint == ospPrintFirst;
}

void TOSCEScoreValues::SetRespFirstOnly(bool value)
{
    SetFirstOnly(fResponsePrint, value);
}

bool TOSCEScoreValues::PrintRespScore() const
{
    return fResponsePrint == ospPrintScore;
}

// True replaces ospPrintFirst too, so a first-only choice is lost and has to be set again.
void TOSCEScoreValues::SetPrintRespScore(bool value)
{
    SetPrintedWithScores(fResponsePrint, value);
}

bool TOSCEScoreValues::PrintStation() const
{
    return IsPrinted(fStationPrint);
}

// Calling this with true after SetStationFirstOnly(true) undoes first-only, so call it before.
void TOSCEScoreValues::SetPrintStation(bool value)
{
    SetPrinted(fStationPrint, value);
}

bool TOSCEScoreValues::StationFirstOnly() const
{
    return fStationPrint == ospPrintFirst;
}

void TOSCEScoreValues::SetStationFirstOnly(bool value)
{
    SetFirstOnly(fStationPrint, value);
}

bool TOSCEScoreValues::PrintStationScore() const
{
    return fStationPrint == ospPrintScore;
}

// False on ospPrint or ospPrintFirst leaves the mode alone, so clearing this flag does not stop
// plain printing.
void TOSCEScoreValues::SetPrintStationScore(bool value)
{
    SetPrintedWithScores(fStationPrint, value);
}
