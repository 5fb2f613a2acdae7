// Ends itself in the way its first argument names, with the crash reporter writing to the second argument.

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <QCoreApplication>

#include "platform/crashreport/CrashReport.h"
#include "platform/crashreport/FreezeWatchdog.h"

// C linkage and noinline keep this a function with a plain symbol name and a stack frame of its
// own.
extern "C" __attribute__((noinline)) void ProbeBlockGuiThread()
{
    // Well beyond the 200 ms that main gives the watchdog.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

extern "C" __attribute__((noinline)) void ProbeInvalidAccess()
{
    // volatile keeps the compiler from dropping the write through null.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CrashProbe"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        return 2;
    }
    const QString mode = args.at(1);
    // Installed before any mode runs, so the reporter is in place when the process ends.
    TCrashReport::Install(args.at(2));
    if (mode == u"throw") {
        // Nothing catches this, so it ends in std::terminate.
        throw std::runtime_error("boom from the probe");
    }
    if (mode == u"segv") {
        ProbeInvalidAccess();
    } else if (mode == u"fpe") {
        std::raise(SIGFPE);
    } else if (mode == u"abort") {
        std::abort();
    } else if (mode == u"freeze" || mode == u"freeze-paused") {
        TFreezeWatchdog watchdog(std::chrono::milliseconds(200));
        watchdog.Start();
        if (mode == u"freeze") {
            ProbeBlockGuiThread();
        } else {
            // Lives until the end of this branch, so the whole block of the thread falls within
            // the pause.
            const TFreezeWatchdogPause pause;
            ProbeBlockGuiThread();
        }
        watchdog.Stop();
        // The count becomes the exit code, where the parent process can read it.
        return watchdog.FreezeCount();
    }
    return 0;
}
