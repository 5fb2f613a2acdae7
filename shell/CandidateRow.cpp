/*
 * Reads and changes a candidate through the current row of a dataset it does not own, holding no
 * copy of the values. Setters put the row in edit state and then write the column, so changes stay
 * pending until Post or Cancel. Used and SetUsed keep their marker in the column itself, and
 * MissingFields consults it to skip fields the row does without. MissingFields and
 * InvalidExtraValue only report; Post does not repeat them, so the caller runs them first.
 */
#include "shell/CandidateRow.h"

#include "foundation/Exceptions.h"
#include "model/Candidate.h"
#include "model/ExtraFields.h"
#include "model/PersonNumber.h"
#include "model/TextChecks.h"

namespace
{
    const char* const Columns[TCandidateRow::cfCount] =
        {"candno", "candname", "centre", "examday", "session", "circuit", "startstn"};

    constexpr int StartStationNotUsed = -1;
} // namespace

QString TCandidateRow::ColumnName(TField field)
{
    return QString::fromLatin1(Columns[field]);
}

bool TCandidateRow::IsOptional(TField field)
{
    return field != cfNumber;
}

TCandidateRow::TCandidateRow(TtwDataset* dataset)
    : FDataset(dataset)
{}

TtwDataset* TCandidateRow::Dataset() const
{
    return FDataset;
}

void TCandidateRow::SetDataset(TtwDataset* dataset)
{
    FDataset = dataset;
}

void TCandidateRow::BeginEdit()
{
    if (FDataset != nullptr && FDataset->State() != dsInsert) {
        FDataset->Edit();
    }
}

bool TCandidateRow::Inserting() const
{
    return FDataset != nullptr && FDataset->State() == dsInsert;
}

TtwField& TCandidateRow::Field(TField field) const
{
    // A QPointer also turns null when the dataset is destroyed; access through here then throws
    // instead of giving an empty value.
    if (FDataset == nullptr) {
        throw ETwError(QStringLiteral("The candidate editor has no table."));
    }
    return FDataset->FieldByName(ColumnName(field));
}

QString TCandidateRow::Text(TField field) const
{
    return Field(field).AsString();
}

void TCandidateRow::SetText(TField field, const QString& text)
{
    BeginEdit();
    Field(field).SetAsString(field == cfNumber ? PersonNumberText(text) : text);
}

QString TCandidateRow::Reference() const
{
    return FDataset != nullptr ? FDataset->FieldByName(QStringLiteral("candref")).AsString() : QString();
}

bool TCandidateRow::Printed() const
{
    return FDataset != nullptr && FDataset->FieldByName(QStringLiteral("printed")).AsBoolean();
}

void TCandidateRow::SetPrinted(bool printed)
{
    BeginEdit();
    FDataset->FieldByName(QStringLiteral("printed")).SetAsBoolean(printed);
}

int TCandidateRow::StartStation() const
{
    const int station = Field(cfStartStation).AsInteger();
    // The marker -1 reads as 0 here, the same as no choice, so only Used can tell the two apart.
    return station > 0 ? station : 0;
}

void TCandidateRow::SetStartStation(int station)
{
    BeginEdit();
    if (station > 0) {
        Field(cfStartStation).SetAsInteger(station);
    } else {
        Field(cfStartStation).Clear();
    }
}

bool TCandidateRow::Used(TField field) const
{
    if (field == cfStartStation) {
        const TtwField& column = Field(field);
        // A null column counts as used but not yet filled; only a stored -1 says the row does
        // without a start station.
        return column.IsNull() || column.AsInteger() != StartStationNotUsed;
    }
    return !IsOptional(field) || Text(field) != CandidateNotUsed;
}

void TCandidateRow::SetUsed(TField field, bool used)
{
    if (!IsOptional(field)) {
        return;
    }
    BeginEdit();
    TtwField& column = Field(field);
    // Clearing also wipes a value the field already held, so passing true for a field in use
    // empties it. A start station goes from -1 to null, after which Used is true, StartStation
    // gives 0 and MissingFields lists it.
    if (used) {
        column.Clear();
    } else if (field == cfStartStation) {
        column.SetAsInteger(StartStationNotUsed);
    } else {
        column.SetAsString(CandidateNotUsed);
    }
}

QList<TCandidateRow::TField> TCandidateRow::MissingFields() const
{
    QList<TField> missing;
    for (int i = 0; i < cfCount; ++i) {
        const auto field = TField(i);
        if (!Used(field)) {
            continue;
        }
        // The number is judged as it would be stored, so one made of blanks counts as empty.
        const bool empty = field == cfStartStation ? StartStation() == 0
                           : field == cfNumber     ? PersonNumberText(Text(field)).isEmpty()
                                                   : Text(field).isEmpty();
        if (empty) {
            missing << field;
        }
    }
    return missing;
}

std::optional<QString> TCandidateRow::InvalidExtraValue(const TExtraFields& fields, const QStringList& values)
{
    // Values pair with fields by position, and the shorter list ends the check.
    for (int i = 0; i < fields.Count() && i < values.size(); ++i) {
        const QString& value = values.at(i);
        if (fields.Items(i)->fFieldType == TExtraField::IntegerFieldType && !value.isEmpty() && !IsIntegerText(value)) {
            return value;
        }
    }
    return std::nullopt;
}

void TCandidateRow::Post(TCandidate& candidate, const QStringList& extraValues)
{
    if (FDataset == nullptr) {
        return;
    }
    BeginEdit();
    TExtraFields& fields = candidate.fExtraFields;
    for (int i = 0; i < fields.Count() && i < extraValues.size(); ++i) {
        fields.Items(i)->fValue = extraValues.at(i).trimmed();
    }
    if (fields.Count() > 0) {
        fields.SaveToFile(*FDataset);
    }
    // A row an older version stored with blanks around its number is stored without them.
    if (const QString number = Text(cfNumber); number != PersonNumberText(number)) {
        SetText(cfNumber, number);
    }
    // The row holds the edits, so the candidate is read from it first; saving straight away would
    // write the candidate's earlier values over them.
    candidate.LoadFromFile(FDataset);
    candidate.SaveToFile(FDataset);
}

void TCandidateRow::Cancel()
{
    if (FDataset != nullptr) {
        FDataset->Cancel();
    }
}
