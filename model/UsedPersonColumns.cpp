/*
 * Reads an examination's rows once and collects the names of the columns in use. A row can only
 * add names to the sets, so the order of the rows does not matter and no sorting is asked for.
 */
#include "model/UsedPersonColumns.h"

#include "data/twQuery.h"
#include "model/Candidate.h"
#include "model/ExtraFields.h"

TUsedPersonColumns
TUsedPersonColumns::Read(const QString& connection, const QString& table, int examNo, const TExtraFields* extraFields)
{
    const QString texts[] = {QStringLiteral("candname"),
                             QStringLiteral("centre"),
                             QStringLiteral("examday"),
                             QStringLiteral("session"),
                             QStringLiteral("circuit")};
    const QString startStation = QStringLiteral("startstn");
    TtwQuery query;
    query.SetDatabaseName(connection);
    // A table name cannot be bound as a parameter, so it goes into the text and must be one of the
    // program's own names; the examination number is bound.
    query.SQL() << QStringLiteral("SELECT candname, centre, examday, session, circuit, startstn, extrafields FROM %1 "
                                  "WHERE examno = ?")
                       .arg(table);
    query.Params() << examNo;
    query.Open();
    TUsedPersonColumns used;
    TExtraFields values;
    for (query.First(); !query.Eof(); query.Next()) {
        used.HasRows = true;
        for (const QString& column : texts) {
            // An empty text differs from the marker too, so it counts as used.
            if (query.FieldByName(column).AsString() != CandidateNotUsed) {
                used.Columns.insert(column);
            }
        }
        if (query.FieldByName(startStation).AsInteger() != -1) {
            used.Columns.insert(startStation);
        }
        if (extraFields != nullptr) {
            // Assigned again for each row, so that loading starts from the definition's fields and
            // not from the previous person's values.
            values.Assign(*extraFields);
            values.LoadFromText(query.FieldByName(QStringLiteral("extrafields")).AsString());
            for (const auto& field : values) {
                if (field->fValue != CandidateNotUsed) {
                    used.ExtraFields.insert(field->fName);
                }
            }
        }
    }
    return used;
}
