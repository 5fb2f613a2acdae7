#pragma once

#include <QWidget>

class QLabel;

// A text ("Text") on the tooltip colour framed by four thin edge panels, on which a border's sides show.
class TBorderPreview final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBorderPreview)

public:
    // The panel and its edges are named after the prefix: pnlBorder, pnlBorderTop, ...
    TBorderPreview(QWidget* parent, const QString& namePrefix);

    QWidget* Centre() const;
    // Indexed by bsLeft, bsRight, bsTop and bsBottom.
    QWidget* Edge(int side) const;

private:
    QLabel* FCentre;
    QWidget* FEdges[4];
};
