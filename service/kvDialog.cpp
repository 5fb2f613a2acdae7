/*
 * Centres each dialog, frame included, in the screen area left free by panels, whenever it is
 * shown, then brings it to the front.
 */
#include "service/kvDialog.h"

#include <QScreen>

TkvDialog::TkvDialog(QWidget* parent)
    : QDialog(parent)
{}

void TkvDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
    activateWindow();
}
