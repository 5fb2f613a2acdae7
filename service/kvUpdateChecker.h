#pragma once

#include <atomic>
#include <memory>

#include <QMutex>
#include <QPointer>
#include <QString>

#include "service/CorbelinApi.h"

class QThread;
class TkvProgressForm;

// The update check: asks the update server whether a newer version of the host exists and tells the user, or the
// host through its callback. Each check carries its own copy of the call data; a check refuses to start while
// another one (foreground or background) runs.
class TkvUpdateChecker final
{
public:
    enum TUpdateFlag : int
    {
        ufSilent = 1,     // no progress window; only "update available" is reported
        ufWhenDue = 2,    // only when the last successful check is "UpdateDays" days back
        ufBackground = 4, // on a thread of its own; the call returns 0 at once
    };

    // What one check was started with.
    struct TCall
    {
        QString Address;
        int Flags = 0;
        TkvUpdateCallback Callback = nullptr;
        std::intptr_t UserValue = 0;
        TkvWindowHandle Parent = 0;
    };

    // Created by the first check and kept for the library's life; never destroyed with the static objects.
    static TkvUpdateChecker& Instance();
    // Waits for a running background check; called when the host's application quits and when the library is
    // unloaded. Nothing when no check was ever started.
    static void Shutdown();

    TkvUpdateChecker(const TkvUpdateChecker&) = delete;
    TkvUpdateChecker& operator=(const TkvUpdateChecker&) = delete;

    // The result code of the check (0 when started in the background); throws on a negative flags value.
    int CheckForUpdates(std::intptr_t userValue, TkvWindowHandle parent, int flags);
    // True while a background check has not ended.
    bool BackgroundRunning() const;
    // Blocks until a running background check has ended.
    void WaitForBackground();

    // The state file "LastUpdate.ini" in the data folder.
    static QString StateFileName();
    // The address format with its "%s" placeholders filled by the code and the version in turn ("%%" is "%").
    static QString FormatAddress(const QString& format, const QString& code, const QString& version);
    // The code (32, 33 or 34) and message of an answer, by its first character.
    static std::pair<int, QString>
    InterpretAnswer(const QString& answer, const QString& newVersionMark, const QString& upToDateMark);
    // Tells the user about a result (no callback set); hands the boxes to the GUI thread when called elsewhere.
    static void ReportUpdateResult(const TCall& call, const QString& message, int code);

private:
    TkvUpdateChecker() = default;
    ~TkvUpdateChecker() = default;

    // Runs the check, counts it and reports it; returns its code.
    static int Perform(const TCall& call);
    // The background check's thread: Perform with everything it throws (the host's callback included) recorded
    // as the last error, since nothing may leave a thread.
    void RunInBackground(const TCall& call);

    QRecursiveMutex FLock;
    bool FBusy = false;
    bool FQuitHooked = false; // Shutdown runs when the host's application quits
    std::atomic_bool FBackgroundRunning = false;
    std::unique_ptr<QThread> FThread;
};
