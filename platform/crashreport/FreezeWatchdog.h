#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QObject>
#include <QPointer>

class QTimer;

// Watches the GUI thread for freezes: a timer on that thread beats, a thread of the watchdog's own checks the
// beats. When no beat came for longer than the time-out, the freeze is reported once, with the GUI thread's stack,
// and not again until the GUI thread has beaten. Long work that keeps the GUI thread busy on purpose (a database
// conversion) pauses the watchdog meanwhile (TFreezeWatchdogPause).
class TFreezeWatchdog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFreezeWatchdog)

public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    using TFreezeHandler = std::function<void(std::chrono::milliseconds frozenFor)>;

    static constexpr std::chrono::milliseconds DefaultTimeout {60000};

    // Created on the GUI thread, whose freezes it watches.
    explicit TFreezeWatchdog(std::chrono::milliseconds timeout = DefaultTimeout, QObject* parent = nullptr);
    ~TFreezeWatchdog() override;

    // Starts the beat and the watching thread; the watchdog becomes the program's (Instance) until it stops.
    void Start();
    void Stop();
    static TFreezeWatchdog* Instance();

    // Pauses nest: the watchdog watches again after as many Resume calls as Pause calls.
    void Pause();
    void Resume();
    bool IsPaused() const;

    // The GUI thread is alive.
    void Beat();
    // Looks for a freeze now; true when a new one was found and reported.
    bool Check();
    int FreezeCount() const;

    void SetClock(TClock clock);
    // Replaces the report of a freeze (by default a report with the GUI thread's stack in the crash report file).
    void SetFreezeHandler(TFreezeHandler handler);

private:
    void Watch();
    std::int64_t Now() const;
    void ReportFreeze(std::chrono::milliseconds frozenFor);

    const std::chrono::milliseconds FTimeout;
    TClock FClock;
    TFreezeHandler FFreezeHandler;
    QTimer* FBeatTimer = nullptr;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStopping = false;
    std::atomic<std::int64_t> FLastBeat {0};
    std::atomic<int> FPaused {0};
    std::atomic<bool> FReported {false};
    std::atomic<int> FFreezeCount {0};
    unsigned long FGuiThread = 0;
};

// Pauses the program's freeze watchdog, when one runs, for as long as the scope lives.
class TFreezeWatchdogPause final
{
public:
    TFreezeWatchdogPause();
    ~TFreezeWatchdogPause();
    TFreezeWatchdogPause(const TFreezeWatchdogPause&) = delete;
    TFreezeWatchdogPause& operator=(const TFreezeWatchdogPause&) = delete;

private:
    QPointer<TFreezeWatchdog> FWatchdog;
};
