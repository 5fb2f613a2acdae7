#pragma once

#include <QApplication>

// The program's application object. An error the program raises on purpose (ETwError and its kind) that escapes
// an event handler is shown in the error box and the program goes on, as commands expect; any other exception is
// left to the crash reporter.
class TApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TApplication)

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
