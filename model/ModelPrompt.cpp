/*
 * Routes what the model shows or asks to one installed prompt object. The free functions describe
 * a box in a TPromptMessage and hand it to ModelPrompt(), which picks the installed prompt or
 * falls back to one that only logs. The installed pointer is shared by the whole program and not
 * owned, so a prompt must outlive its installation. DefaultAnswer and EscapeButton settle which
 * button counts when the user did not pick one.
 */
#include "model/ModelPrompt.h"

#include <QDebug>

#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"

namespace
{
    // FirstButton searches in this order, so the order decides the answer of a box without a
    // default button.
    constexpr TPromptButton ClassicOrder[] =
        {pbYes, pbNo, pbOK, pbCancel, pbAbort, pbRetry, pbIgnore, pbAll, pbNoToAll, pbYesToAll, pbHelp, pbClose};

    TPromptButton FirstButton(TPromptButtons buttons)
    {
        for (const TPromptButton button : ClassicOrder) {
            if (buttons.Contains(button)) {
                return button;
            }
        }
        // An empty set still needs an answer, and OK is it.
        return pbOK;
    }

    // The error's own message: the program's text, else what the library said.
    QString PromptedErrorText(const std::exception& error)
    {
        // The cast gives null for exceptions outside the ETwError family, whose what() text is
        // read in the local 8-bit encoding.
        const auto* own = dynamic_cast<const ETwError*>(&error);
        return own != nullptr ? own->Message() : QString::fromLocal8Bit(error.what());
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

        // Answers for this one record, not for all, so a later record asks again and its question
        // is logged as well.
        TYesNoToAll AskYesNoToAll(const QString& text, bool /*showSkip*/) override
        {
            qWarning().noquote() << text;
            return ynYes;
        }

        // Returning the prefilled value counts as confirming it, so PromptInput gives true and
        // leaves the value as it was.
        std::optional<QString>
        InputText(const QString& /*caption*/, const QString& prompt, const QString& value) override
        {
            qWarning().noquote() << prompt;
            return value;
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
    // Looked up on each call, so a prompt installed later takes effect from the next box on.
    return gPrompt != nullptr ? *gPrompt : gUnattendedPrompt;
}

void SetModelPrompt(IModelPrompt* prompt)
{
    gPrompt = prompt;
}

TPromptButton DefaultAnswer(const TPromptMessage& message)
{
    // With Yes and No, a default of No gives No; a default of Cancel is not among them and gives
    // Yes, the first.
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
    // Closing the box answers No through EscapeButton, so only an explicit or default Yes gives
    // true.
    return ShowBox(pkConfirmation, text, {pbYes, pbNo}, pbYes) == pbYes;
}

TPromptButton PromptQuestion(const QString& text,
                             TPromptButtons buttons,
                             std::optional<TPromptButton> defaultButton,
                             const QMap<TPromptButton, QString>& captions)
{
    return ShowBox(pkConfirmation, text, buttons, defaultButton, captions);
}

bool PromptRetry(const QString& text, int helpContext)
{
    // Filled in here because ShowBox takes no help context. No default is set, and Cancel precedes
    // Retry in the classic order, so the unattended prompt answers Cancel and a retry loop ends.
    TPromptMessage message;
    message.Kind = pkError;
    message.Text = text;
    message.Buttons = {pbRetry, pbCancel};
    message.HelpContext = helpContext;
    return ModelPrompt().Show(message) == pbRetry;
}

void IModelPrompt::ShowConnectionLost(const std::exception& error)
{
    TPromptMessage message;
    message.Kind = pkError;
    message.Text = ConnectionLostText() + QStringLiteral("\r\n\r\n") + ConnectionLostWords(error);
    // Goes through the virtual Show, so a prompt that does not override this method still presents
    // the box in its own way.
    Show(message);
}

void PromptErrorDetails(const QString& text, const std::exception* error)
{
    if (error == nullptr) {
        PromptError(text);
        return;
    }
    // Tested before the question is asked, so a lost connection never leads to the details box.
    if (IsConnectionLost(*error)) {
        ModelPrompt().ShowConnectionLost(*error);
        return;
    }
    // No is the default, so the unattended prompt logs the text and does not go on to the details.
    if (ShowBox(pkError,
                text + QStringLiteral("\r\n\r\nDo you want to see the details of this problem ?"),
                {pbYes, pbNo},
                pbNo)
        == pbYes) {
        PromptError(PromptedErrorText(*error));
    }
}

TYesNoToAll PromptYesNoToAll(const QString& text, TYesNoToAll& result, bool showSkip)
{
    result = ModelPrompt().AskYesNoToAll(text, showSkip);
    return result;
}

TYesNoToAll PromptCheckYesNoToAll(const QString& text, TYesNoToAll& result, bool showSkip)
{
    // Reads result before anything is asked, so the caller must set it to an answer that is not
    // "to all" before the first record.
    if (result == ynYesToAll || result == ynNoToAll || result == ynSkipAll) {
        return result;
    }
    return PromptYesNoToAll(text, result, showSkip);
}

bool PromptInput(const QString& caption, const QString& prompt, QString& value)
{
    const std::optional<QString> entered = ModelPrompt().InputText(caption, prompt, value);
    if (!entered) {
        return false;
    }
    value = *entered;
    return true;
}

// Scopes nest: each remembers the prompt it replaced, so they must end in the reverse order of
// their creation.
TPromptScope::TPromptScope(IModelPrompt& prompt)
    : FPrevious(gPrompt)
{
    gPrompt = &prompt;
}

TPromptScope::~TPromptScope()
{
    gPrompt = FPrevious;
}
