#pragma once

#include <QString>
#include <QStringList>

// A message that names rows one line each (the candidates a deletion found held by others, say) and must fit the
// screen whatever their number: the heading, the first few rows, how many there are in all when there are more, and
// the way on said once, each part after an empty line. Every row is then in the details, where it can be read and
// copied. The box that shows it: foundation/ui/RowListBox.h.
struct TRowListMessage
{
    QString Heading;
    QStringList Rows;
    // What the user can do about the rows, said once after them; none when empty.
    QString WayOn;
};

// How many rows the text itself names.
inline constexpr int RowListShown = 5;

QString RowListText(const TRowListMessage& message);
// Every row, one a line; empty when the text names them all.
QString RowListDetails(const TRowListMessage& message);
