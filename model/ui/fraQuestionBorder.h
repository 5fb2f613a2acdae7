#pragma once

#include "model/ui/fraBorder.h"

// The sides of the border around an item (question).
class TfraQuestionBorder final : public TfraBorder
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraQuestionBorder)

public:
    explicit TfraQuestionBorder(QWidget* parent = nullptr);
};
