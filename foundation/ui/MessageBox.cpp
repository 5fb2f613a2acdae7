#include "foundation/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>

namespace
{
    struct TMessageBoxState
    {
        QList<QMessageBox::StandardButton> Answers;
        int Shown = 0;
        int Beeps = 0;
        QString LastText;
        QString LastDetails;
        QMessageBox::StandardButton LastDefault = QMessageBox::NoButton;
    };

    TMessageBoxState& MessageBoxState()
    {
        static TMessageBoxState state;
        return state;
    }
} // namespace

QMessageBox::StandardButton TMessageBox::Show(QWidget* parent,
                                              QMessageBox::Icon icon,
                                              const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton,
                                              const TPrepare& prepare,
                                              const THelp& help)
{
    auto& state = MessageBoxState();
    ++state.Shown;
    state.LastText = text;
    state.LastDefault = defaultButton;
    state.LastDetails.clear();
    const bool answered = !state.Answers.isEmpty();
    // A box answered in advance is still made, unshown, so that what it would show can be checked.
    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationName() : title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    // The style's own Help picture is a red life ring, read as a warning: the button shows the program's Help
    // picture, or none where the icon theme lacks it.
    QAbstractButton* helpButton = box.button(QMessageBox::Help);
    if (helpButton != nullptr) {
        helpButton->setIcon(QIcon::fromTheme(QStringLiteral("help-browser")));
    }
    if (helpButton != nullptr && help) {
        // A box closes on any of its buttons: Help is taken from the box's buttons, so that the box stays open where
        // it is while the topic shows (closed and shown again it went elsewhere, over the guide).
        QObject::disconnect(helpButton, &QAbstractButton::clicked, helpButton->parent(), nullptr);
        QObject::connect(helpButton, &QAbstractButton::clicked, &box, [&help] { help(); });
    }
    if (prepare) {
        prepare(box);
    }
    state.LastDetails = box.detailedText();
    if (answered) {
        for (;;) {
            const QMessageBox::StandardButton answer = state.Answers.takeFirst();
            if (answer != QMessageBox::Help || !help || state.Answers.isEmpty()) {
                return answer;
            }
            help();
        }
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TMessageBox::Warning(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Warning, QString(), text);
}

void TMessageBox::Error(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Critical, QString(), text);
}

void TMessageBox::Information(QWidget* parent, const QString& text)
{
    Show(parent, QMessageBox::Information, QString(), text);
}

bool TMessageBox::Confirm(QWidget* parent, const QString& text)
{
    return Show(parent, QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void TMessageBox::Beep()
{
    ++MessageBoxState().Beeps;
    QApplication::beep();
}

void TMessageBox::SetNextAnswers(const QList<QMessageBox::StandardButton>& answers)
{
    MessageBoxState().Answers = answers;
}

int TMessageBox::ShownCount()
{
    return MessageBoxState().Shown;
}

QString TMessageBox::LastText()
{
    return MessageBoxState().LastText;
}

QString TMessageBox::LastDetails()
{
    return MessageBoxState().LastDetails;
}

QMessageBox::StandardButton TMessageBox::LastDefaultButton()
{
    return MessageBoxState().LastDefault;
}

int TMessageBox::BeepCount()
{
    return MessageBoxState().Beeps;
}

void TMessageBox::ResetCounters()
{
    auto& state = MessageBoxState();
    state.Shown = 0;
    state.Beeps = 0;
    state.LastText.clear();
    state.LastDefault = QMessageBox::NoButton;
    state.Answers.clear();
}
