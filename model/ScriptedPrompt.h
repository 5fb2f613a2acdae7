#pragma once

#include <optional>

#include <QList>

#include "model/ModelPrompt.h"

// A prompt that shows nothing: it records every box and answers from a script, in order; when the script is
// used up it answers each box's default button. Tests install it with TPromptScope. Questions for many records and
// input boxes are recorded as boxes too (an input box with its caption as the title and its prompt as the text)
// and answered from scripts of their own: Yes, and the prefilled value, when those are used up.
class TScriptedPrompt final : public IModelPrompt
{
public:
    TPromptButton Show(const TPromptMessage& message) override;
    TYesNoToAll AskYesNoToAll(const QString& text, bool showSkip) override;
    std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& value) override;

    // Appends answers to the script.
    void AddAnswers(std::initializer_list<TPromptButton> answers);
    void AddYesNoToAllAnswers(std::initializer_list<TYesNoToAll> answers);
    // A text is entered; nothing cancels the box.
    void AddInputAnswers(std::initializer_list<std::optional<QString>> answers);
    // The boxes shown so far, oldest first.
    const QList<TPromptMessage>& Messages() const;
    // The text of the last box; empty when none was shown.
    QString LastText() const;
    int Count() const;
    // Forgets the boxes and the answers still scripted.
    void Clear();

private:
    QList<TPromptButton> FAnswers;
    QList<TYesNoToAll> FYesNoToAllAnswers;
    QList<std::optional<QString>> FInputAnswers;
    QList<TPromptMessage> FMessages;
};
