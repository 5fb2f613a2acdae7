#pragma once

#include <QList>

#include "model/ModelPrompt.h"

// A prompt that shows nothing: it records every box and answers from a script, in order; when the script is
// used up it answers each box's default button. Tests install it with TPromptScope.
class TScriptedPrompt final : public IModelPrompt
{
public:
    TPromptButton Show(const TPromptMessage& message) override;

    // Appends answers to the script.
    void AddAnswers(std::initializer_list<TPromptButton> answers);
    // The boxes shown so far, oldest first.
    const QList<TPromptMessage>& Messages() const;
    // The text of the last box; empty when none was shown.
    QString LastText() const;
    int Count() const;
    // Forgets the boxes and the answers still scripted.
    void Clear();

private:
    QList<TPromptButton> FAnswers;
    QList<TPromptMessage> FMessages;
};
