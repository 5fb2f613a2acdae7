/*
 * Stands in for the user by recording each question and answering it from a queue. The three kinds
 * of question take their answers from separate queues but share one message list, so Messages
 * keeps the order across kinds. Answers must be queued before the question is asked, since an
 * empty queue falls back at once to a default.
 */
#include "model/ScriptedPrompt.h"

TPromptButton TScriptedPrompt::Show(const TPromptMessage& message)
{
    FMessages.append(message);
    // takeFirst removes the answer, so each one serves a single box.
    return FAnswers.isEmpty() ? DefaultAnswer(message) : FAnswers.takeFirst();
}

// showSkip is neither recorded nor acted on.
TYesNoToAll TScriptedPrompt::AskYesNoToAll(const QString& text, bool /*showSkip*/)
{
    TPromptMessage message;
    message.Kind = pkConfirmation;
    message.Text = text;
    message.Buttons = {pbYes, pbNo};
    FMessages.append(message);
    return FYesNoToAllAnswers.isEmpty() ? ynYes : FYesNoToAllAnswers.takeFirst();
}

std::optional<QString> TScriptedPrompt::InputText(const QString& caption, const QString& prompt, const QString& value)
{
    TPromptMessage message;
    message.Kind = pkConfirmation;
    message.Title = caption;
    message.Text = prompt;
    message.Buttons = {pbOK, pbCancel};
    FMessages.append(message);
    // A queued std::nullopt is returned as it is, without a text. The prefilled value is not
    // recorded in the message.
    return FInputAnswers.isEmpty() ? std::optional<QString>(value) : FInputAnswers.takeFirst();
}

void TScriptedPrompt::AddYesNoToAllAnswers(std::initializer_list<TYesNoToAll> answers)
{
    for (const TYesNoToAll answer : answers) {
        FYesNoToAllAnswers.append(answer);
    }
}

void TScriptedPrompt::AddInputAnswers(std::initializer_list<std::optional<QString>> answers)
{
    for (const auto& answer : answers) {
        FInputAnswers.append(answer);
    }
}

void TScriptedPrompt::AddAnswers(std::initializer_list<TPromptButton> answers)
{
    for (const TPromptButton answer : answers) {
        FAnswers.append(answer);
    }
}

const QList<TPromptMessage>& TScriptedPrompt::Messages() const
{
    return FMessages;
}

QString TScriptedPrompt::LastText() const
{
    // Covers all three kinds of question, and guards last(), which needs a non-empty list.
    return FMessages.isEmpty() ? QString() : FMessages.last().Text;
}

int TScriptedPrompt::Count() const
{
    return static_cast<int>(FMessages.size());
}

void TScriptedPrompt::Clear()
{
    FAnswers.clear();
    FYesNoToAllAnswers.clear();
    FInputAnswers.clear();
    FMessages.clear();
}
