#pragma once

#include <functional>

#include <QMessageBox>

class QWidget;

// The one door through which the program shows message boxes and beeps. Tests preset the next answers so
// that no modal box ever waits for a person, and count the beeps and the boxes that were shown.
class TMessageBox final
{
public:
    TMessageBox() = delete;

    // Lets a caller change the box before it is shown (button captions, width, font).
    using TPrepare = std::function<void(QMessageBox& box)>;
    // What the box's Help button shows (the guide's topic); the box stays open, where it is, for the answer.
    using THelp = std::function<void()>;

    static QMessageBox::StandardButton Show(QWidget* parent,
                                            QMessageBox::Icon icon,
                                            const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            const TPrepare& prepare = nullptr,
                                            const THelp& help = nullptr);

    static void Warning(QWidget* parent, const QString& text);
    static void Error(QWidget* parent, const QString& text);
    static void Information(QWidget* parent, const QString& text);
    static bool Confirm(QWidget* parent, const QString& text);

    // The default message beep.
    static void Beep();

    // Test support: answers given instead of showing the next boxes, in order. Help among them is pressed on the box
    // before the answers that follow it.
    static void SetNextAnswers(const QList<QMessageBox::StandardButton>& answers);
    static int ShownCount();
    static QString LastText();
    // The details the last box offered (empty when it had none).
    static QString LastDetails();
    // The default button of the last box shown (NoButton when it had none).
    static QMessageBox::StandardButton LastDefaultButton();
    static int BeepCount();
    static void ResetCounters();
};
