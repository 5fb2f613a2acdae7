#pragma once

#include "model/ui/fraBorder.h"

// The sides of the border around the station header.
class TfraStationBorder final : public TfraBorder
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraStationBorder)

public:
    explicit TfraStationBorder(QWidget* parent = nullptr);
};
