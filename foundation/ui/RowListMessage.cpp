/*
 * Builds the body of a row message from its parts and shows it through TMessageBox, with the full
 * list in the details when the body had to be cut.
 */
#include "foundation/ui/RowListMessage.h"

QMessageBox::StandardButton ShowRowList(QWidget* parent,
                                        QMessageBox::Icon icon,
                                        const TRowListMessage& message,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        const TMessageBox::TPrepare& prepare)
{
    const qsizetype count = message.Rows.size();
    // With 7 rows the body names 5 and adds "... and 2 more, 7 in all"; with exactly 5 nothing is
    // cut.
    QStringList rows = message.Rows.mid(0, RowListShown);
    const bool cut = count > RowListShown;
    if (cut) {
        rows << QStringLiteral("... and %1 more, %2 in all: Show Details lists every one.")
                    .arg(count - RowListShown)
                    .arg(count);
    }
    QStringList parts {message.Heading, rows.join(QStringLiteral("\r\n"))};
    // An empty WayOn is left out, as joining it would end the text in blank lines.
    if (!message.WayOn.isEmpty()) {
        parts << message.WayOn;
    }
    return TMessageBox::Show(
        parent, icon, QString(), parts.join(QStringLiteral("\r\n\r\n")), buttons, defaultButton, [&](QMessageBox& box) {
            if (cut) {
                // Holds all rows, the ones already named included.
                box.setDetailedText(message.Rows.join(u'\n'));
            }
            if (prepare) {
                prepare(box);
            }
        });
}
