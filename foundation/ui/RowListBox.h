#pragma once

#include <QMessageBox>

#include "foundation/RowListMessage.h"
#include "foundation/ui/MessageBox.h"

class QWidget;

// Shows a message that names rows one line each (RowListMessage.h) through TMessageBox, its rows beyond the first
// few in the box's details.
QMessageBox::StandardButton ShowRowList(QWidget* parent,
                                        QMessageBox::Icon icon,
                                        const TRowListMessage& message,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                        const TMessageBox::TPrepare& prepare = nullptr);
