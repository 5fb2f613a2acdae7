#pragma once

#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace TestSupport
{
    // Runs action once on the first visible top-level window of type T (of that object name, when one is given)
    // as soon as an event loop shows it; fails the test when none is shown within ten seconds. Call it before the
    // code that opens the window. The search repeats, so event loops run before the window opens do no harm.
    template <class T> void WhenShown(std::function<void(T&)> action, const QString& objectName = QString())
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        const QDeadlineTimer deadline(10000);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action, objectName, deadline] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<T*>(widget);
                if (window && window->isVisible() && (objectName.isEmpty() || window->objectName() == objectName)) {
                    timer->stop();
                    timer->deleteLater();
                    action(*window);
                    return;
                }
            }
            if (deadline.hasExpired()) {
                timer->stop();
                timer->deleteLater();
                QFAIL("the window was not shown");
            }
        });
        timer->start();
    }
} // namespace TestSupport
