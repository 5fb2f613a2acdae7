/*
 * Builds the text of a row message and the full list behind it, both switching at the same
 * RowListShown limit.
 */
#include "foundation/RowListMessage.h"

QString RowListText(const TRowListMessage& message)
{
    const qsizetype count = message.Rows.size();
    QStringList rows = message.Rows.mid(0, RowListShown);
    // Seven rows give five and "... and 2 more, 7 in all"; exactly five add no such line.
    if (count > RowListShown) {
        rows << QStringLiteral("... and %1 more, %2 in all: Show Details lists every one.")
                    .arg(count - RowListShown)
                    .arg(count);
    }
    QStringList parts {message.Heading, rows.join(QStringLiteral("\r\n"))};
    if (!message.WayOn.isEmpty()) {
        parts << message.WayOn;
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QString RowListDetails(const TRowListMessage& message)
{
    return message.Rows.size() > RowListShown ? message.Rows.join(u'\n') : QString();
}
