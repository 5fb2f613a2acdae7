#pragma once

#include "model/ModelPrompt.h"

// The model's prompt as message boxes: every box goes through TMessageBox, so tests that preset its answers
// drive the model too. The start-up installs one with SetModelPrompt.
class TMessagePrompt final : public IModelPrompt
{
public:
    TPromptButton Show(const TPromptMessage& message) override;
};
