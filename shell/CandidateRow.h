#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "data/twDataset.h"

class TCandidate;
class TExtraFields;

// The candidate or examiner row that the candidate editor changes in place: the values it shows, the fields a row
// may leave unused ("(not used)", a start station of -1), the checks before the row is posted, and the post, which
// draws a new row's reference in the post's own transaction.
class TCandidateRow final
{
public:
    // The fields the editor checks, in the order the missing-data message lists them.
    enum TField : int
    {
        cfNumber,
        cfName,
        cfCentre,
        cfExamDay,
        cfSession,
        cfCircuit,
        cfStartStation,
        cfCount
    };

    // The column of a field ("candno", "candname", ...).
    static QString ColumnName(TField field);
    // Whether a row may leave the field unused (every field but the number).
    static bool IsOptional(TField field);

    explicit TCandidateRow(TtwDataset* dataset = nullptr);

    TtwDataset* Dataset() const;
    void SetDataset(TtwDataset* dataset);

    // Puts the current row in edit state; a row being inserted stays so.
    void BeginEdit();
    bool Inserting() const;

    QString Text(TField field) const;
    // The number is written without blanks around it.
    void SetText(TField field, const QString& text);
    QString Reference() const;
    bool Printed() const;
    void SetPrinted(bool printed);
    // The start station from 1; 0 when none is chosen (or the row does not use one).
    int StartStation() const;
    void SetStartStation(int station);

    // Whether the row uses an optional field. Unused writes "(not used)" (start station -1) at once; used again
    // empties the field so that the user fills it.
    bool Used(TField field) const;
    void SetUsed(TField field, bool used);

    // The fields to fill before the row can be posted: an empty number, an empty used text, a used start station
    // with none chosen.
    QList<TField> MissingFields() const;

    // The first value typed for an integer extra field that is not a whole number (in field order), or nothing.
    // An empty value is no value and passes.
    static std::optional<QString> InvalidExtraValue(const TExtraFields& fields, const QStringList& values);

    // Takes the extra fields' values into the candidate and the row, then writes the row (its number without blanks
    // around it) through the candidate and posts it: a new row of the shared tables gets its reference under the
    // table's number lock. Raises what the database raises; the row then stays in its edit state.
    void Post(TCandidate& candidate, const QStringList& extraValues);
    // Drops the row's changes; a row that was appended goes.
    void Cancel();

private:
    TtwField& Field(TField field) const;

    QPointer<TtwDataset> FDataset;
};
