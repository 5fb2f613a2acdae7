#include "foundation/ui/ConnectionLost.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include "foundation/DatabaseErrors.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"

namespace
{
    struct TReconnectState
    {
        std::function<void()> Handler;
        // How many commands are running, one inside another.
        int Commands = 0;
        bool Requested = false;
        // The loss was said during the running command: what else fails of it for the same reason is not said again.
        bool Said = false;
        // The window the command opened in which the loss was said and is answered anew at each button. Once it has
        // closed (or gone), what the command still does on its way out meets the same loss, said already there.
        QPointer<QWidget> AnsweringWindow;
        bool AnsweringInWindow = false;
        bool Reconnecting = false;
        // How many times the program connected again.
        int Reconnects = 0;
    };

    TReconnectState& ReconnectState()
    {
        static TReconnectState state;
        return state;
    }

    void Reconnect()
    {
        TReconnectState& state = ReconnectState();
        state.Requested = false;
        if (!state.Handler) {
            return;
        }
        state.Reconnecting = true;
        const auto done = qScopeGuard([&state] { state.Reconnecting = false; });
        // Whatever was open on the old connection is let go of, whether or not the new one is made.
        ++state.Reconnects;
        try {
            state.Handler();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }

    // The loss was said in a window the command opened (an editor, its OK met the loss) and stays open: each button
    // pressed there is the user's next try and is answered anew, and Reconnect connects once the window has the user
    // again (the failure that said it has ended), not only when the command ends. What the failure left running
    // first (a box, a wait, anything of the command still unwinding in a loop deeper than the one that met the loss)
    // is not the user's next try: the answer waits for it to end.
    void AnswerAgainIn(const QPointer<QWidget>& window, int loopLevel)
    {
        QTimer::singleShot(0, window, [window, loopLevel] {
            if (window == nullptr || !window->isVisible()) {
                return;
            }
            if (QThread::currentThread()->loopLevel() > loopLevel || QApplication::activeModalWidget() != window) {
                constexpr int LaterMs = 50;
                QTimer::singleShot(LaterMs, window, [window, loopLevel] { AnswerAgainIn(window, loopLevel); });
                return;
            }
            TReconnectState& state = ReconnectState();
            state.Said = false;
            state.AnsweringWindow = window;
            state.AnsweringInWindow = true;
            if (state.Requested) {
                Reconnect();
            }
        });
    }
} // namespace

int ConnectionsMadeAgain()
{
    return ReconnectState().Reconnects;
}

void SetReconnectHandler(std::function<void()> reconnect)
{
    ReconnectState().Handler = std::move(reconnect);
}

void ShowConnectionLost(const std::exception& error)
{
    TReconnectState& state = ReconnectState();
    // Letting go of the lost connection meets it again (what windows store as they close): that is the loss being
    // mended, said already. Connecting again asks the user itself when it fails.
    if (state.Reconnecting) {
        return;
    }
    if (state.Commands > 0) {
        const bool windowClosed =
            state.AnsweringInWindow && (state.AnsweringWindow == nullptr || !state.AnsweringWindow->isVisible());
        if (state.Said || windowClosed) {
            return;
        }
        state.Said = true;
    }
    const bool offer = static_cast<bool>(state.Handler);
    const QString details = ConnectionLostWords(error);
    const QPointer<QWidget> window = state.Commands > 0 ? QApplication::activeModalWidget() : nullptr;
    const auto answer = TMessageBox::Show(nullptr,
                                          QMessageBox::Critical,
                                          QString(),
                                          ConnectionLostText(),
                                          offer ? QMessageBox::Retry | QMessageBox::Close : QMessageBox::Close,
                                          offer ? QMessageBox::Retry : QMessageBox::Close,
                                          [offer, details](QMessageBox& box) {
                                              box.setDetailedText(details);
                                              if (offer) {
                                                  box.button(QMessageBox::Retry)->setText(QStringLiteral("Reconnect"));
                                              }
                                          });
    if (window != nullptr) {
        AnswerAgainIn(window, QThread::currentThread()->loopLevel());
    }
    if (!offer || answer != QMessageBox::Retry) {
        return;
    }
    // Inside a command the stack still holds the command's windows and tables: they go first.
    if (state.Commands > 0) {
        state.Requested = true;
    } else {
        Reconnect();
    }
}

void RunCommand(const std::function<void()>& command)
{
    TReconnectState& state = ReconnectState();
    {
        ++state.Commands;
        const auto ended = qScopeGuard([&state] { --state.Commands; });
        try {
            command();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }
    if (state.Commands > 0) {
        return;
    }
    state.Said = false;
    state.AnsweringWindow = nullptr;
    state.AnsweringInWindow = false;
    if (state.Requested) {
        Reconnect();
    }
}
