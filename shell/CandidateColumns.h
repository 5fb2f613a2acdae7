#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TExamSettings;
class TExtraFields;
class TtwDataset;

// How the candidate and examiner list lays out its columns.
struct TCandidateColumnLayout
{
    // The fields shown, in field order.
    QStringList Visible;
    // Widths in characters, by lower-case field name, for the columns that have one.
    QHash<QString, int> Widths;
    // The columns whose values sit on the left.
    QStringList LeftAligned;
};

// Shows, titles and hides the fields of an open candidate or examiner table: the number always, the reference and
// printed flag for candidates only, each of name, centre, date, session, circuit and the client definition's extra
// fields when any row holds something other than "(not used)" in it (an extra field also when the table is empty),
// the start station when any row has one above 0. One pass over the fetched rows; the cursor does not move.
// Grids over the table reload their columns afterwards. A closed table is left alone and gives an empty layout.
TCandidateColumnLayout
ShowCandidateColumns(TtwDataset& table, bool examiners, const TExamSettings& terms, const TExtraFields* extraFields);
