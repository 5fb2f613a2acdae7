/*
 * Records each text shown and runs the test's hook before it picks the answer, so the hook can
 * still append the reply to the very box it sees.
 */
#include "tests/scanning/ActingPrompt.h"

TPromptButton TActingPrompt::Show(const TPromptMessage& message)
{
    Texts.append(message.Text);
    if (OnShow) {
        OnShow(message);
    }
    return Answers.isEmpty() ? DefaultAnswer(message) : Answers.takeFirst();
}

TYesNoToAll TActingPrompt::AskYesNoToAll(const QString& /*text*/, bool /*showSkip*/)
{
    return ynYes;
}

std::optional<QString>
TActingPrompt::InputText(const QString& /*caption*/, const QString& /*prompt*/, const QString& value)
{
    return value;
}
