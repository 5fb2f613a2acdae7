#include "model/ModelPrompt.h"

#include <QDebug>

namespace
{
    constexpr TPromptButton ClassicOrder[] =
        {pbYes, pbNo, pbOK, pbCancel, pbAbort, pbRetry, pbIgnore, pbAll, pbNoToAll, pbYesToAll, pbHelp, pbClose};

    TPromptButton FirstButton(TPromptButtons buttons)
    {
        for (const TPromptButton button : ClassicOrder) {
            if (buttons.Contains(button)) {
                return button;
            }
        }
        return pbOK;
    }

    // Without windows nobody can answer: the text goes to the log and the box takes its default answer.
    class TUnattendedPrompt final : public IModelPrompt
    {
    public:
        TPromptButton Show(const TPromptMessage& message) override
        {
            qWarning().noquote() << message.Text;
            return DefaultAnswer(message);
        }
    };

    TUnattendedPrompt gUnattendedPrompt;
    IModelPrompt* gPrompt = nullptr;

    TPromptButton ShowBox(TPromptKind kind,
                          const QString& text,
                          TPromptButtons buttons,
                          std::optional<TPromptButton> defaultButton = std::nullopt,
                          const QMap<TPromptButton, QString>& captions = {})
    {
        TPromptMessage message;
        message.Kind = kind;
        message.Text = text;
        message.Buttons = buttons;
        message.DefaultButton = defaultButton;
        message.Captions = captions;
        return ModelPrompt().Show(message);
    }
} // namespace

IModelPrompt& ModelPrompt()
{
    return gPrompt != nullptr ? *gPrompt : gUnattendedPrompt;
}

void SetModelPrompt(IModelPrompt* prompt)
{
    gPrompt = prompt;
}

TPromptButton DefaultAnswer(const TPromptMessage& message)
{
    if (message.DefaultButton && message.Buttons.Contains(*message.DefaultButton)) {
        return *message.DefaultButton;
    }
    return FirstButton(message.Buttons);
}

TPromptButton EscapeButton(TPromptButtons buttons)
{
    for (const TPromptButton button : {pbCancel, pbNo, pbAbort, pbOK}) {
        if (buttons.Contains(button)) {
            return button;
        }
    }
    return FirstButton(buttons);
}

void PromptInformation(const QString& text)
{
    ShowBox(pkInformation, text, {pbOK});
}

void PromptWarning(const QString& text)
{
    ShowBox(pkWarning, text, {pbOK});
}

void PromptError(const QString& text)
{
    ShowBox(pkError, text, {pbOK});
}

bool PromptConfirm(const QString& text)
{
    return ShowBox(pkConfirmation, text, {pbYes, pbNo}, pbYes) == pbYes;
}

TPromptButton PromptQuestion(const QString& text,
                             TPromptButtons buttons,
                             std::optional<TPromptButton> defaultButton,
                             const QMap<TPromptButton, QString>& captions)
{
    return ShowBox(pkConfirmation, text, buttons, defaultButton, captions);
}

TPromptScope::TPromptScope(IModelPrompt& prompt)
    : FPrevious(gPrompt)
{
    gPrompt = &prompt;
}

TPromptScope::~TPromptScope()
{
    gPrompt = FPrevious;
}
