#pragma once

#include <functional>

#include <QString>

class QWidget;

// Where the library's message boxes go; tests put a recorder in place of the real boxes.
class IkvMessagePresenter
{
public:
    virtual ~IkvMessagePresenter() = default;
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // True for Yes.
    virtual bool Question(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// The library's message boxes and the hand-over of user-facing work to the host's GUI thread: no box is ever
// shown from another thread, and none at all in a host without a widget application.
class TkvMessages final
{
public:
    // Null restores the real boxes. The presenter is not owned.
    static void SetPresenter(IkvMessagePresenter* presenter);

    // An information box with one OK button; call on the GUI thread.
    static void Information(QWidget* parent, const QString& text);
    // A question with Yes and No; call on the GUI thread. False without a widget application.
    static bool Question(QWidget* parent, const QString& caption, const QString& text);

    // Runs the work now when called on the GUI thread, otherwise hands it to the GUI thread without waiting.
    static void OnGuiThread(std::function<void()> work);
    static bool IsGuiThread();
    // True when the host runs a widget application, so that windows may be made.
    static bool HasWidgets();
};
