/*
 * Sets up the shared scale frame with a caption and control names for response scoring; it adds no
 * behaviour and leaves the print options visible.
 */
#include "model/ui/fraResponseScore.h"

TfraResponseScore::TfraResponseScore(QWidget* parent)
    : TfraScoreScale(parent,
                     {"lblResponseScores",
                      QStringLiteral("Default Response Scoring"),
                      "sgdResponseScores",
                      "btnAdd",
                      "btnInsert",
                      "btnDelete"})
{
    setObjectName(QStringLiteral("fraResponseScore"));
}
