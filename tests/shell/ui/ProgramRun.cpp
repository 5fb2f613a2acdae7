/*
 * Sets up a run of the program for a test: the start options keep its lock folder and crash report
 * inside the given home, and a timer hung on the new main window waits for the moment to run the
 * test's steps.
 */
#include "tests/shell/ui/ProgramRun.h"

#include <QApplication>
#include <QTimer>

#include "shell/ui/frmOSCEMain.h"
#include "tests/shell/ServiceRecorder.h"

TStartupOptions ProgramStartOptions(const QString& home, ISessionInteraction& logOn)
{
    TStartupOptions options;
    options.ServiceLibrary = TServiceRecorder::FileName();
    options.LockFolder = home + QStringLiteral("/run");
    options.CrashReportFile = home + QStringLiteral("/bugreport.txt");
    options.Session = &logOn;
    return options;
}

void WalkWhenShown(TStartupOptions& options, std::function<void(TfrmOSCEMain&)> walk, bool& ran)
{
    // The callback keeps a reference to ran, which must therefore live until the run ends.
    options.MainWindowCreated = [walk = std::move(walk), &ran](TfrmOSCEMain& window) {
        auto* timer = new QTimer(&window);
        QObject::connect(timer, &QTimer::timeout, &window, [&window, timer, &ran, walk] {
            if (!window.isVisible() || QApplication::activeModalWidget() != nullptr) {
                return;
            }
            // Stopped first, since a walk that spins the event loop would otherwise be started
            // again by the next tick.
            timer->stop();
            ran = true;
            walk(window);
            window.close();
        });
        timer->start(20);
    };
}
