#pragma once

#include <QFrame>

#include "model/ModelSets.h"

class QLabel;
class TBorderSidesEditor;

// The sides of a border around a text of the marking sheet (an item, the station header). Writing the border
// sets every side, on when it is in the set and off when not, so the frame always shows the value last written;
// bsDefault (the parent's border) alone shows no side, and a border read never holds it.
class TfraBorder : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraBorder)

public:
    QLabel* Label() const;
    TBorderSidesEditor* Editor() const;

    TBorder Border();
    void SetBorder(TBorder value);

protected:
    TfraBorder(QWidget* parent, const QString& caption);

private:
    QLabel* FLabel;
    TBorderSidesEditor* FEditor;
    TBorder fBorder;
};
