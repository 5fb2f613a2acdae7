/*
 * Turns the model's prompt requests into dialogs and their results back into the model's own
 * values. Show uses ButtonMap in both directions: the requested buttons become Qt flags, and the
 * Qt button pressed becomes a prompt button again. The other methods hand over to a ready dialog
 * or function and pass its result on.
 */
#include "model/ui/MessagePrompt.h"

#include <QAbstractButton>
#include <QApplication>

#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmYesNoToAll.h"

namespace
{
    // Qt has no "All" button; the save-all role stands in for it and carries the caption "All".
    constexpr std::pair<TPromptButton, QMessageBox::StandardButton> ButtonMap[] = {
        {pbYes, QMessageBox::Yes},
        {pbNo, QMessageBox::No},
        {pbOK, QMessageBox::Ok},
        {pbCancel, QMessageBox::Cancel},
        {pbAbort, QMessageBox::Abort},
        {pbRetry, QMessageBox::Retry},
        {pbIgnore, QMessageBox::Ignore},
        {pbAll, QMessageBox::SaveAll},
        {pbNoToAll, QMessageBox::NoToAll},
        {pbYesToAll, QMessageBox::YesToAll},
        {pbHelp, QMessageBox::Help},
        {pbClose, QMessageBox::Close},
    };

    QMessageBox::StandardButton ToStandard(TPromptButton button)
    {
        for (const auto& [prompt, standard] : ButtonMap) {
            if (prompt == button) {
                return standard;
            }
        }
        return QMessageBox::NoButton;
    }

    // Empty for a Qt button that has no pair in the map, which lets Show fall back to the escape
    // button.
    std::optional<TPromptButton> FromStandard(QMessageBox::StandardButton button)
    {
        for (const auto& [prompt, standard] : ButtonMap) {
            if (standard == button) {
                return prompt;
            }
        }
        return std::nullopt;
    }

    // The switch has no default, so a compiler can warn when a new kind is left out; information
    // and unlisted values share the last return.
    QMessageBox::Icon IconOf(TPromptKind kind)
    {
        switch (kind) {
        case pkWarning:
            return QMessageBox::Warning;
        case pkError:
            return QMessageBox::Critical;
        case pkConfirmation:
            return QMessageBox::Question;
        case pkInformation:
            break;
        }
        return QMessageBox::Information;
    }
} // namespace

TPromptButton TMessagePrompt::Show(const TPromptMessage& message)
{
    QMessageBox::StandardButtons buttons;
    for (const auto& [prompt, standard] : ButtonMap) {
        if (message.Buttons.Contains(prompt)) {
            buttons |= standard;
        }
    }
    // A positive help context adds the Help button even when the caller did not list pbHelp.
    if (message.HelpContext > 0) {
        buttons |= QMessageBox::Help;
    }
    // The "All" caption is set first, so a caption the message gives for pbAll replaces it. A
    // caption for a button that is not on the box finds no button and is skipped.
    const auto prepare = [&message](QMessageBox& box) {
        if (QAbstractButton* all = box.button(QMessageBox::SaveAll)) {
            all->setText(QStringLiteral("All"));
        }
        for (auto it = message.Captions.cbegin(); it != message.Captions.cend(); ++it) {
            if (QAbstractButton* button = box.button(ToStandard(it.key()))) {
                button->setText(it.value());
            }
        }
    };
    // Without a help context this stays empty.
    TMessageBox::THelp help;
    if (message.HelpContext > 0) {
        help = [context = message.HelpContext] { THelpSystem::ShowContext(context); };
    }
    const QMessageBox::StandardButton answer = TMessageBox::Show(QApplication::activeWindow(),
                                                                 IconOf(message.Kind),
                                                                 message.Title,
                                                                 message.Text,
                                                                 buttons,
                                                                 ToStandard(DefaultAnswer(message)),
                                                                 prepare,
                                                                 help);
    const std::optional<TPromptButton> pressed = FromStandard(answer);
    // Only a button the caller offered is returned. If the message offers pbYes and pbNo and the
    // answer were Help, added above for the context, it would not be in the set and EscapeButton
    // would choose the result. The optional is tested before it is read.
    return pressed && message.Buttons.Contains(*pressed) ? *pressed : EscapeButton(message.Buttons);
}

// Each question gets a new dialog and starts from ynNone, so an earlier answer is not carried into
// it.
TYesNoToAll TMessagePrompt::AskYesNoToAll(const QString& text, bool showSkip)
{
    TfrmYesNoToAll dialog(QApplication::activeWindow());
    dialog.SetShowSkip(showSkip);
    TYesNoToAll answer = ynNone;
    return dialog.Execute(text, answer);
}

// An empty optional means the input was not accepted, which keeps it apart from an accepted empty
// text. The dialog works on a copy, so the caller's value stays as it was.
std::optional<QString> TMessagePrompt::InputText(const QString& caption, const QString& prompt, const QString& value)
{
    QString text = value;
    if (!TfrmBase::InputQueryStretch(caption, prompt, text)) {
        return std::nullopt;
    }
    return text;
}

// The leading colons in the call select the global function; without them the method would call
// itself.
void TMessagePrompt::ShowConnectionLost(const std::exception& error)
{
    ::ShowConnectionLost(error);
}
