/*
 * Lays out a centred text label ringed by four thin strips in a three by three grid, and hands out
 * the label and the strips so that other code can colour them and watch their mouse events. The
 * strips are kept by side number, the same number that Edge takes.
 */
#include "model/ui/BorderPreview.h"

#include <QGridLayout>
#include <QLabel>

#include "model/ModelDefs.h"

namespace
{
    constexpr int EdgeThickness = 5;
} // namespace

TBorderPreview::TBorderPreview(QWidget* parent, const QString& namePrefix)
    : QWidget(parent)
    , FCentre(new QLabel(QStringLiteral("Text"), this))
{
    setObjectName(namePrefix);
    FCentre->setObjectName(namePrefix + QStringLiteral("Text"));
    FCentre->setAlignment(Qt::AlignCenter);
    FCentre->setAutoFillBackground(true);
    FCentre->setBackgroundRole(QPalette::ToolTipBase);
    FCentre->setForegroundRole(QPalette::ToolTipText);
    FCentre->setMinimumSize(80, 40);
    const QString names[] = {
        QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Bottom")};
    // The names are read by side number, so their order must match the values of bsLeft, bsRight,
    // bsTop and bsBottom.
    for (int side = 0; side < 4; ++side) {
        FEdges[side] = new QWidget(this);
        FEdges[side]->setObjectName(namePrefix + names[side]);
    }
    FEdges[bsLeft]->setFixedWidth(EdgeThickness);
    FEdges[bsRight]->setFixedWidth(EdgeThickness);
    FEdges[bsTop]->setFixedHeight(EdgeThickness);
    FEdges[bsBottom]->setFixedHeight(EdgeThickness);
    FEdges[bsLeft]->setToolTip(QStringLiteral("Left Border"));
    FEdges[bsRight]->setToolTip(QStringLiteral("Right Border"));
    FEdges[bsTop]->setToolTip(QStringLiteral("Top Border"));
    FEdges[bsBottom]->setToolTip(QStringLiteral("Bottom Border"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Top and bottom span all three columns, so the corners belong to them; left and right fill
    // only the middle row.
    layout->addWidget(FEdges[bsTop], 0, 0, 1, 3);
    layout->addWidget(FEdges[bsLeft], 1, 0);
    layout->addWidget(FCentre, 1, 1);
    layout->addWidget(FEdges[bsRight], 1, 2);
    layout->addWidget(FEdges[bsBottom], 2, 0, 1, 3);
}

QWidget* TBorderPreview::Centre() const
{
    return FCentre;
}

// The side indexes the array directly and must be 0 to 3.
QWidget* TBorderPreview::Edge(int side) const
{
    return FEdges[side];
}
