#pragma once

#include <QSet>
#include <QString>

class TExtraFields;

// Which optional columns the candidates or examiners of an examination use. A column is used when any row holds
// something other than "(not used)" in it, a start station when any row holds one other than -1: one person's unused
// field hides it from nobody else. Nothing is used without rows.
struct TUsedPersonColumns
{
    bool HasRows = false;
    // Of candname, centre, examday, session, circuit and startstn.
    QSet<QString> Columns;
    // The extra fields by name.
    QSet<QString> ExtraFields;

    // Reads every row of the examination in "cands" or "examiners" through a query of its own on the connection, so
    // that the list windows' tables keep their filter and row. extraFields: the client definition's, or none.
    static TUsedPersonColumns
    Read(const QString& connection, const QString& table, int examNo, const TExtraFields* extraFields);
};
