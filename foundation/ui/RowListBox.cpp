/*
 * Fills a TMessageBox from a row message, with RowListText as the body and RowListDetails as the
 * expandable details.
 */
#include "foundation/ui/RowListBox.h"

QMessageBox::StandardButton ShowRowList(QWidget* parent,
                                        QMessageBox::Icon icon,
                                        const TRowListMessage& message,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        const TMessageBox::TPrepare& prepare)
{
    const QString details = RowListDetails(message);
    return TMessageBox::Show(
        parent, icon, QString(), RowListText(message), buttons, defaultButton, [&](QMessageBox& box) {
            // Setting a detailed text is what adds the Show Details button.
            if (!details.isEmpty()) {
                box.setDetailedText(details);
            }
            // Runs last, so the caller can still change what was set here.
            if (prepare) {
                prepare(box);
            }
        });
}
