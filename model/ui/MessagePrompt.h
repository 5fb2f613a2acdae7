#pragma once

#include "model/ModelPrompt.h"

// The model's prompt as message boxes: every box goes through TMessageBox, so tests that preset its answers
// drive the model too; a box with a help context offers Help, which opens the topic and shows the box again. The
// question for many records is the "to all" dialog, the input box the program's stretching input box. The start-up
// installs one with SetModelPrompt.
class TMessagePrompt final : public IModelPrompt
{
public:
    TPromptButton Show(const TPromptMessage& message) override;
    TYesNoToAll AskYesNoToAll(const QString& text, bool showSkip) override;
    std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& value) override;
    void ShowConnectionLost(const std::exception& error) override;
};
