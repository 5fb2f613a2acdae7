/*
 * Detects a GUI thread that no longer runs its event loop. A timer there stamps the time of each
 * beat, while a second thread wakes at the same interval and compares the stamp with the clock.
 * The two share the stamp, the pause count and the reported flag as atomics; the mutex guards only
 * the stop flag. A freeze goes to the handler if one is set, otherwise into a report whose stack
 * the GUI thread captures itself in a signal handler. The clock and the handler are read without a
 * lock, so set them before Start.
 */
#include "platform/crashreport/FreezeWatchdog.h"

#include <csignal>
#include <ctime>
#include <type_traits>

#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>

#include <QTimer>

#include "platform/crashreport/ReportWriter.h"

static_assert(std::is_same_v<pthread_t, unsigned long>, "the GUI thread is kept as its pthread_t");

namespace
{
    TFreezeWatchdog* RunningWatchdog = nullptr;

    // The GUI thread is asked for its stack with a signal of its own; glibc keeps the first real-time signals.
    const int CaptureSignal = SIGRTMIN + 4;
    void* CapturedFrames[ReportWriter::MaxFrames];
    volatile sig_atomic_t CapturedCount = 0;
    sem_t CaptureDone;

    // Runs on the signalled thread, so backtrace sees whatever blocks it; the post comes last
    // because it tells the waiting watcher that the frames are complete.
    extern "C" void CaptureStackHandler(int)
    {
        CapturedCount = ::backtrace(CapturedFrames, ReportWriter::MaxFrames);
        ::sem_post(&CaptureDone);
    }

    QStringList StackOfThread(pthread_t thread)
    {
        // The semaphore must exist before the first signal can arrive; the static makes this
        // set-up happen once.
        static const bool prepared = [] {
            ::sem_init(&CaptureDone, 0, 0);
            struct sigaction action
            {
            };
            action.sa_handler = CaptureStackHandler;
            // Restartable system calls that the signal interrupts on the GUI thread carry on
            // instead of failing with EINTR.
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            return ::sigaction(CaptureSignal, &action, nullptr) == 0;
        }();
        if (!prepared || ::pthread_kill(thread, CaptureSignal) != 0) {
            return {};
        }
        // sem_timedwait takes an absolute CLOCK_REALTIME time, not a duration.
        timespec deadline {};
        ::clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 2;
        if (::sem_timedwait(&CaptureDone, &deadline) != 0) {
            return {QStringLiteral("(the GUI thread did not give its stack)")};
        }
        return ReportWriter::StackLines(CapturedFrames, CapturedCount);
    }

    // How often the GUI thread beats and the watcher looks: a quarter of the time-out, within sensible bounds.
    std::chrono::milliseconds CheckInterval(std::chrono::milliseconds timeout)
    {
        // 60000 ms / 4 = 15000 is cut to 1000; 2000 ms gives 500; 20 ms gives 5, raised to 10.
        return std::clamp(timeout / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
    }
} // namespace

TFreezeWatchdog::TFreezeWatchdog(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , FTimeout(timeout)
    , FClock([] { return std::chrono::steady_clock::now(); })
    , FGuiThread(::pthread_self())
{
    Beat();
}

TFreezeWatchdog::~TFreezeWatchdog()
{
    Stop();
}

void TFreezeWatchdog::Start()
{
    if (FThread.joinable()) {
        return;
    }
    // The thread that calls Start is the one whose stack is taken, whichever thread constructed
    // the object.
    FGuiThread = ::pthread_self();
    Beat();
    if (!FBeatTimer) {
        FBeatTimer = new QTimer(this);
        connect(FBeatTimer, &QTimer::timeout, this, &TFreezeWatchdog::Beat);
    }
    FBeatTimer->start(CheckInterval(FTimeout));
    {
        // An earlier Stop left the flag set; a new thread would end at once.
        const std::lock_guard lock(FMutex);
        FStopping = false;
    }
    FThread = std::thread([this] { Watch(); });
    RunningWatchdog = this;
}

void TFreezeWatchdog::Stop()
{
    if (RunningWatchdog == this) {
        RunningWatchdog = nullptr;
    }
    if (FBeatTimer) {
        FBeatTimer->stop();
    }
    if (FThread.joinable()) {
        {
            // Changed under the mutex, so the watcher cannot miss the wake-up between testing the
            // flag and going to sleep.
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_all();
        // Waits for a check in progress, including its report, before the members can go away.
        FThread.join();
    }
}

TFreezeWatchdog* TFreezeWatchdog::Instance()
{
    return RunningWatchdog;
}

void TFreezeWatchdog::Pause()
{
    ++FPaused;
}

// The beat comes before the count drops, otherwise the watcher could see an unpaused watchdog with
// an old stamp. A surplus Resume leaves the count at 0.
void TFreezeWatchdog::Resume()
{
    // The time spent paused is not a freeze: watching starts afresh.
    Beat();
    if (FPaused.load() > 0) {
        --FPaused;
    }
}

bool TFreezeWatchdog::IsPaused() const
{
    return FPaused.load() > 0;
}

void TFreezeWatchdog::Beat()
{
    // Stamp first, then the flag: the other way round, a check in between could report the old
    // freeze again.
    FLastBeat = Now();
    FReported = false;
}

bool TFreezeWatchdog::Check()
{
    if (IsPaused()) {
        return false;
    }
    const auto frozenFor =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(Now() - FLastBeat.load()));
    // A gap of exactly the time-out is no freeze. The exchange runs only past it, and lets one
    // check per freeze through.
    if (frozenFor <= FTimeout || FReported.exchange(true)) {
        return false;
    }
    ++FFreezeCount;
    ReportFreeze(frozenFor);
    return true;
}

int TFreezeWatchdog::FreezeCount() const
{
    return FFreezeCount.load();
}

void TFreezeWatchdog::SetClock(TClock clock)
{
    FClock = std::move(clock);
    // The old stamp came from the former clock and cannot be compared with the new one.
    Beat();
}

void TFreezeWatchdog::SetFreezeHandler(TFreezeHandler handler)
{
    FFreezeHandler = std::move(handler);
}

void TFreezeWatchdog::Watch()
{
    const auto interval = CheckInterval(FTimeout);
    std::unique_lock lock(FMutex);
    // wait_for returns false when the interval ran out, which means another check, and true once
    // stopping is set.
    while (!FWake.wait_for(lock, interval, [this] { return FStopping; })) {
        // Without the lock, Stop can set its flag while a slow report is being written.
        lock.unlock();
        Check();
        lock.lock();
    }
}

std::int64_t TFreezeWatchdog::Now() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(FClock().time_since_epoch()).count();
}

void TFreezeWatchdog::ReportFreeze(std::chrono::milliseconds frozenFor)
{
    // The handler runs on the thread that called Check, normally the watcher and not the GUI
    // thread.
    if (FFreezeHandler) {
        FFreezeHandler(frozenFor);
        return;
    }
    const QString title = QStringLiteral("The program did not respond for %1 seconds.")
                              .arg(double(frozenFor.count()) / 1000.0, 0, 'f', 1);
    ReportWriter::Append(title,
                         {{QStringLiteral("frozen for"), QStringLiteral("%1 ms").arg(frozenFor.count())}},
                         StackOfThread(pthread_t(FGuiThread)));
    qWarning("%s The report is in %s", qPrintable(title), qPrintable(ReportWriter::FileName()));
}

TFreezeWatchdogPause::TFreezeWatchdogPause()
    : FWatchdog(TFreezeWatchdog::Instance())
{
    if (FWatchdog) {
        FWatchdog->Pause();
    }
}

// The QPointer is null if the watchdog died within the scope; otherwise the one that was paused is
// resumed, even if another is running by now.
TFreezeWatchdogPause::~TFreezeWatchdogPause()
{
    if (FWatchdog) {
        FWatchdog->Resume();
    }
}
