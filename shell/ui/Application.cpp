/*
 * Wraps Qt's event delivery so that an ETwError escaping a handler is shown and the event is
 * reported as unhandled.
 */
#include "shell/ui/Application.h"

#include "foundation/Exceptions.h"
#include "foundation/ui/ErrorDetails.h"

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ETwError& error) {
        ShowException(error);
        return false;
    }
}
