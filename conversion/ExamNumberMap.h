#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include "foundation/YesNoToAll.h"

// The examination numbers of a legacy folder merged into a database in use: a number the database holds already is
// given the next free number or skipped, as the user answers. Every decision is remembered for the rest of the
// merge (a number kept too), so all tables of one legacy examination land under one number.
class TExamNumberMap final
{
public:
    // Not merging: every number stays as it is.
    TExamNumberMap(QSqlDatabase db, bool merging);

    // The number's new number; false when the examination is skipped.
    bool Map(int oldNumber, int& newNumber);

    static QString Question(int examNo);

private:
    QSqlDatabase FDb;
    bool FMerging = false;
    QHash<int, int> FMapped;
    QSet<int> FSkipped;
    TYesNoToAll FAnswer = ynNone;
};
