#pragma once

#include "model/ui/fraScoreScale.h"

// The default grade scale of an item. Its print options are not offered here, but they are still loaded and
// read back with the scale.
class TfraQuestionGrades final : public TfraScoreScale
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraQuestionGrades)

public:
    explicit TfraQuestionGrades(QWidget* parent = nullptr);
};
