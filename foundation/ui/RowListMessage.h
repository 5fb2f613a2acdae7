#pragma once

#include <QMessageBox>
#include <QStringList>

#include "foundation/ui/MessageBox.h"

class QWidget;

// A box that names rows one line each (the candidates a deletion found held by others, say) fits the screen whatever
// their number: the heading, the first few rows, how many there are in all when there are more, and the way on said
// once, each part after an empty line. Every row is then in the box's details, where it can be read and copied.
struct TRowListMessage
{
    QString Heading;
    QStringList Rows;
    // What the user can do about the rows, said once after them; none when empty.
    QString WayOn;
};

// How many rows the box itself names.
inline constexpr int RowListShown = 5;

// Shows the rows as above through TMessageBox.
QMessageBox::StandardButton ShowRowList(QWidget* parent,
                                        QMessageBox::Icon icon,
                                        const TRowListMessage& message,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                        const TMessageBox::TPrepare& prepare = nullptr);
