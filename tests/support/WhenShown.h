#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace TestSupport
{
    namespace WhenShownDetail
    {
        inline constexpr int IdleTurnMs = 10;
        inline constexpr int IdleTurnsAllowed = 3000;
        // A step that keeps the loop turning while it works (a progress window, a wait on another process) counts
        // idle turns as the clock runs: on a loaded machine it may take many times as long as at rest.
        inline constexpr qint64 LeastWaitMs = 240000;
    } // namespace WhenShownDetail

    // Runs action once on the first visible top-level window of type T (of that object name, when one is given),
    // from the event loop that shows it, within the test function (and data row) that called it. Call it before the
    // code that opens the window; a window already shown counts too.
    //
    // It reacts to the window's show event rather than looking at a clock: on a loaded machine the code before the
    // window may take any time. What fails the test is an event loop left waiting with no such window: the idle
    // turns of the loop are counted (a loop busy with work or starved of the processor turns no more), and once
    // there have been IdleTurnsAllowed of them, some 30 s on a machine at rest, and LeastWaitMs have passed, the
    // wait gives up.
    template <class T> void WhenShown(std::function<void(T&)> action, const QString& objectName = QString())
    {
        class TWatch final : public QObject
        {
        public:
            TWatch(std::function<void(T&)> action, QString objectName)
                : QObject(qApp)
                , FAction(std::move(action))
                , FObjectName(std::move(objectName))
            {
                qApp->installEventFilter(this);
                FIdle.setInterval(WhenShownDetail::IdleTurnMs);
                QObject::connect(&FIdle, &QTimer::timeout, this, [this] {
                    if (!Look() && ++FIdleTurns >= WhenShownDetail::IdleTurnsAllowed
                        && FWaiting.hasExpired(WhenShownDetail::LeastWaitMs)) {
                        Finish();
                        QFAIL("the window was not shown");
                    }
                });
                FIdle.start();
                FWaiting.start();
            }

            bool eventFilter(QObject* watched, QEvent* event) override
            {
                // Shown, the window takes its action once the loop that shows it runs: a dialog's own loop has
                // not started while its show event is delivered.
                if (event->type() == QEvent::Show && watched->isWidgetType() && Matches(watched)) {
                    QTimer::singleShot(0, this, [this] { Look(); });
                }
                return false;
            }

        private:
            bool Matches(QObject* object) const
            {
                auto* window = qobject_cast<T*>(object);
                return window != nullptr && window->isWindow()
                       && (FObjectName.isEmpty() || window->objectName() == FObjectName);
            }

            // Runs the action on the matching window shown now, if there is one.
            bool Look()
            {
                if (FDone) {
                    return true;
                }
                // A watch left over from an earlier test acts on nothing of a later one.
                if (TestNow() != FTest) {
                    Finish();
                    return true;
                }
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->isVisible() && Matches(widget)) {
                        Finish();
                        FAction(*qobject_cast<T*>(widget));
                        return true;
                    }
                }
                return false;
            }

            static QByteArray TestNow()
            {
                return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
            }

            void Finish()
            {
                FDone = true;
                FIdle.stop();
                qApp->removeEventFilter(this);
                deleteLater();
            }

            std::function<void(T&)> FAction;
            QString FObjectName;
            QByteArray FTest = TestNow();
            QTimer FIdle;
            QElapsedTimer FWaiting;
            int FIdleTurns = 0;
            bool FDone = false;
        };

        new TWatch(std::move(action), objectName);
    }
} // namespace TestSupport
