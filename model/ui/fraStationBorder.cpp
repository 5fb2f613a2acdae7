/*
 * Gives the shared border frame its caption and object name for station headers.
 */
#include "model/ui/fraStationBorder.h"

TfraStationBorder::TfraStationBorder(QWidget* parent)
    : TfraBorder(parent, QStringLiteral("Station Header Border Style"))
{
    setObjectName(QStringLiteral("fraStationBorder"));
}
