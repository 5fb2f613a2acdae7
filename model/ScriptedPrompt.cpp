#include "model/ScriptedPrompt.h"

TPromptButton TScriptedPrompt::Show(const TPromptMessage& message)
{
    FMessages.append(message);
    return FAnswers.isEmpty() ? DefaultAnswer(message) : FAnswers.takeFirst();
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
    return FMessages.isEmpty() ? QString() : FMessages.last().Text;
}

int TScriptedPrompt::Count() const
{
    return static_cast<int>(FMessages.size());
}

void TScriptedPrompt::Clear()
{
    FAnswers.clear();
    FMessages.clear();
}
