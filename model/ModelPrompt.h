#pragma once

#include <exception>
#include <optional>

#include <QMap>
#include <QString>

#include "foundation/YesNoToAll.h"
#include "model/EnumSet.h"

// What the model asks of the user: information, warning and error boxes, and questions whose buttons may carry
// their own captions. The windows install the real prompt at start-up (SetModelPrompt); tests install a
// TScriptedPrompt. Everything the model shows goes through one message description, so a new need (a help
// context, another kind of box) grows TPromptMessage or this interface rather than adding a second door.

// How a box looks: its icon.
enum TPromptKind : int
{
    pkInformation,
    pkWarning,
    pkError,
    pkConfirmation
};

// The buttons of a box, in the classic order in which message boxes show them.
enum TPromptButton : int
{
    pbYes,
    pbNo,
    pbOK,
    pbCancel,
    pbAbort,
    pbRetry,
    pbIgnore,
    pbAll,
    pbNoToAll,
    pbYesToAll,
    pbHelp,
    pbClose
};

using TPromptButtons = TEnumSet<TPromptButton>;

// One box: its kind, text, buttons and the answer that Enter gives.
struct TPromptMessage
{
    TPromptKind Kind = pkInformation;
    QString Text;
    // The box's caption; empty for the program's title.
    QString Title;
    TPromptButtons Buttons {pbOK};
    // The button that Enter presses; with none (or one not among the buttons) the first of the buttons.
    std::optional<TPromptButton> DefaultButton;
    // Own captions of some of the buttons; the others keep their standard captions.
    QMap<TPromptButton, QString> Captions;
    // The help topic of the box; above 0 the box offers Help, which opens the topic and shows the box again.
    int HelpContext = 0;
};

class IModelPrompt
{
public:
    virtual ~IModelPrompt() = default;

    // Shows the box and answers the button pressed; closing the box without a choice answers its escape button
    // (EscapeButton).
    virtual TPromptButton Show(const TPromptMessage& message) = 0;
    // The question asked once for many records: Yes, No and, with showSkip, Skip; "Don't ask this question again"
    // turns the answer into its "to all" form. Answers the choice made.
    virtual TYesNoToAll AskYesNoToAll(const QString& text, bool showSkip) = 0;
    // A text input box with its caption, prompt and prefilled value; the text entered, nothing when cancelled.
    virtual std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& value) = 0;
    // A statement failed because the connection to the database server is gone: said as such, the error's words as
    // the details. The windows' prompt offers to connect again; this one shows both in an error box.
    virtual void ShowConnectionLost(const std::exception& error);

protected:
    IModelPrompt() = default;
};

// The installed prompt, or, when none is installed, one that logs the text and answers the default button.
// Never null.
IModelPrompt& ModelPrompt();
// Installs the prompt (nullptr uninstalls it); the caller keeps ownership.
void SetModelPrompt(IModelPrompt* prompt);

// The answer that Enter gives: the default button when it is among the buttons, else the first button.
TPromptButton DefaultAnswer(const TPromptMessage& message);
// The answer when the box is closed without a choice: Cancel, else No, else Abort, else OK, else the first button.
TPromptButton EscapeButton(TPromptButtons buttons);

// The common boxes.
void PromptInformation(const QString& text);
void PromptWarning(const QString& text);
void PromptError(const QString& text);
// A Yes/No question, Yes the default; true for Yes.
bool PromptConfirm(const QString& text);
// A question with the given buttons and own captions.
TPromptButton PromptQuestion(const QString& text,
                             TPromptButtons buttons,
                             std::optional<TPromptButton> defaultButton = std::nullopt,
                             const QMap<TPromptButton, QString>& captions = {});

// A box with Retry and Cancel; true for Retry.
bool PromptRetry(const QString& text, int helpContext = 0);
// An error box that offers the details of a failure: the text, an empty line and "Do you want to see the details
// of this problem ?" (Yes, No), Yes showing the error's own message; without an error the text with OK. A lost
// connection is said as such instead (IModelPrompt::ShowConnectionLost).
void PromptErrorDetails(const QString& text, const std::exception* error);
// Asks the question for many records and keeps the answer in result; returns it.
TYesNoToAll PromptYesNoToAll(const QString& text, TYesNoToAll& result, bool showSkip = false);
// Gives the answer kept in result without asking when it is a "to all" answer; otherwise asks as above. Kept in
// one variable for a run, a "to all" answer holds until the run ends.
TYesNoToAll PromptCheckYesNoToAll(const QString& text, TYesNoToAll& result, bool showSkip = false);
// A text input box: true when it was confirmed, value then holding the text entered; unchanged on Cancel.
bool PromptInput(const QString& caption, const QString& prompt, QString& value);

// Installs a prompt for as long as the scope lives and puts the one before it back afterwards.
class TPromptScope final
{
public:
    explicit TPromptScope(IModelPrompt& prompt);
    ~TPromptScope();
    TPromptScope(const TPromptScope&) = delete;
    TPromptScope& operator=(const TPromptScope&) = delete;

private:
    IModelPrompt* FPrevious = nullptr;
};
