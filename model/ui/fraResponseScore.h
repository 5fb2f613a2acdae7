#pragma once

#include "model/ui/fraScoreScale.h"

// The default response scale of a station or examination and its print options.
class TfraResponseScore final : public TfraScoreScale
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraResponseScore)

public:
    explicit TfraResponseScore(QWidget* parent = nullptr);
};
