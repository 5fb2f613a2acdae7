#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>

#include "model/ModelPrompt.h"

// A prompt that lets the test act when a box appears, as an operator does while it is shown, then answers from the
// script; once the script is used up, each box's default button.
class TActingPrompt final : public IModelPrompt
{
public:
    TPromptButton Show(const TPromptMessage& message) override;
    TYesNoToAll AskYesNoToAll(const QString& text, bool showSkip) override;
    std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& value) override;

    QStringList Texts;
    QList<TPromptButton> Answers;
    std::function<void(const TPromptMessage&)> OnShow;
};
