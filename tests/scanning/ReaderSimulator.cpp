/*
 * Runs a pseudo-terminal pair whose slave the driver opens as a COM port, while a thread plays the
 * device on the master. Run polls the master and a wake pipe, hands received bytes to OnByte and
 * writes queued outputs when they fall due. FLock guards the descriptors, the queue and the
 * received bytes, since tests use them from their own thread. Send, SendAndCut, Reconnect and Stop
 * write to the pipe so that a sleeping poll notices the change. A subclass must call Stop in its
 * own destructor, before its members go.
 */
#include "tests/scanning/ReaderSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "tests/scanning/ScanEnvironment.h"

namespace
{
    constexpr int DrainCeilingMs = 30000;
} // namespace

TReaderSimulator::TReaderSimulator(int comNumber)
    : FComNumber(comNumber)
{
    if (pipe(FWake) != 0) {
        FWake[0] = FWake[1] = -1;
    }
    // The pair is opened before the thread starts, so Run finds a master at its first poll.
    OpenPair();
    FThread = std::thread([this] { Run(); });
}

TReaderSimulator::~TReaderSimulator()
{
    // Returns at once if the subclass has already joined the thread. The descriptors may be closed
    // only after the join, as Run uses them.
    Stop();
    for (const int fd : {FMaster, FSlave, FWake[0], FWake[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void TReaderSimulator::Stop()
{
    if (!FThread.joinable()) {
        return;
    }
    // Set before the wake byte is written, so that the woken thread sees it when it tests its loop
    // condition.
    FStop = true;
    const char wake = 0;
    [[maybe_unused]] const auto written = write(FWake[1], &wake, 1);
    FThread.join();
}

void TReaderSimulator::OpenPair()
{
    char name[256] = {};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        return;
    }
    // A raw line: what the driver sends reaches the reader as it is, and nothing is echoed back.
    termios settings {};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    // WriteMaster writes while holding FLock, so a blocking master would keep the lock for as long
    // as the driver does not read.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    {
        const std::lock_guard guard(FLock);
        FMaster = master;
        // The simulator keeps the slave open too, so that the master does not hang up while the driver has the
        // port closed.
        FSlave = slave;
        FSlavePath = QString::fromLocal8Bit(name);
        FCut = false;
    }
    // Repeated for each new pair, because the slave's path can differ after a reconnect.
    TScanEnvironment::MapPort(FSlavePath, FComNumber);
}

QString TReaderSimulator::SlavePath() const
{
    const std::lock_guard guard(FLock);
    return FSlavePath;
}

int TReaderSimulator::ComNumber() const
{
    return FComNumber;
}

QByteArray TReaderSimulator::Received() const
{
    const std::lock_guard guard(FLock);
    return FReceived;
}

void TReaderSimulator::ClearReceived()
{
    const std::lock_guard guard(FLock);
    FReceived.clear();
}

bool TReaderSimulator::WaitForReceived(const QByteArray& tail, int timeoutMs) const
{
    std::unique_lock guard(FLock);
    // Compares only the end of all bytes received so far, so the tail should be the last thing the
    // driver sends before it waits. Returns false on timeout.
    return FChanged.wait_for(
        guard, std::chrono::milliseconds(timeoutMs), [this, &tail] { return FReceived.endsWith(tail); });
}

void TReaderSimulator::Send(const QByteArray& bytes, int delayMs)
{
    {
        const std::lock_guard guard(FLock);
        // The delay runs from now only if nothing is queued; otherwise it runs from the moment the
        // output before it is taken off the queue. Two sends at time 0 with delays of 100 and 50
        // ms fall due at about 100 and 150 ms.
        if (FOutputs.empty()) {
            FNextSend = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        }
        FOutputs.push_back(TOutput {bytes, delayMs, -1});
    }
    const char wake = 0;
    [[maybe_unused]] const auto written = write(FWake[1], &wake, 1);
}

void TReaderSimulator::SendAndCut(const QByteArray& bytes, int cutAfter)
{
    {
        const std::lock_guard guard(FLock);
        if (FOutputs.empty()) {
            FNextSend = std::chrono::steady_clock::now();
        }
        // Outputs queued behind this one are lost, since the cut clears the queue.
        FOutputs.push_back(TOutput {bytes, 0, cutAfter});
    }
    const char wake = 0;
    [[maybe_unused]] const auto written = write(FWake[1], &wake, 1);
}

void TReaderSimulator::Reconnect()
{
    {
        const std::lock_guard guard(FLock);
        for (int* fd : {&FMaster, &FSlave}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }
    // Outside the block above, because OpenPair takes FLock itself.
    OpenPair();
    // Called without FLock, so an override can take its own lock without nesting the two.
    OnReconnected();
    // Run may still be polling the old descriptor; the wake byte makes it fetch the new master.
    const char wake = 0;
    [[maybe_unused]] const auto written = write(FWake[1], &wake, 1);
}

int TReaderSimulator::LineBaud() const
{
    const std::lock_guard guard(FLock);
    termios settings {};
    // On Linux the master reports the settings the driver made on the slave. With no line, or a
    // speed outside the table, the result is 0.
    if (FMaster < 0 || tcgetattr(FMaster, &settings) != 0) {
        return 0;
    }
    const std::pair<speed_t, int> speeds[] = {
        {B2400, 2400}, {B4800, 4800}, {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B115200, 115200}};
    for (const auto& [code, baud] : speeds) {
        if (cfgetospeed(&settings) == code) {
            return baud;
        }
    }
    return 0;
}

bool TReaderSimulator::Idle() const
{
    const std::lock_guard guard(FLock);
    // An output leaves the queue before it is written, so an idle simulator may still be writing
    // the last one.
    return FOutputs.empty();
}

void TReaderSimulator::WriteMaster(const QByteArray& bytes)
{
    qsizetype done = 0;
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped.
    while (done < bytes.size()) {
        int master = -1;
        ssize_t n = -1;
        int error = 0;
        {
            // The master is the one of the moment: a reconnect replaces it on the test's thread.
            const std::lock_guard guard(FLock);
            master = FMaster;
            if (master < 0) {
                return;
            }
            n = write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            // Saved before the lock is released, as later calls may change errno.
            error = errno;
        }
        if (n > 0) {
            done += n;
        } else if (error != EAGAIN && error != EINTR) {
            return;
        } else {
            // Waits at most 10 ms for room, with FLock free so that Send and Reconnect can go on;
            // the next round fetches the master again.
            pollfd out {master, POLLOUT, 0};
            poll(&out, 1, 10);
        }
    }
}

int TReaderSimulator::SlaveWaiting() const
{
    const std::lock_guard guard(FLock);
    int waiting = 0;
    // Counts the bytes that have reached the slave and that the driver has not read yet.
    return FSlave >= 0 && ioctl(FSlave, FIONREAD, &waiting) == 0 ? waiting : 0;
}

void TReaderSimulator::Run()
{
    while (!FStop) {
        int master = -1;
        int timeoutMs = -1;
        {
            const std::lock_guard guard(FLock);
            // After a cut only the wake pipe is watched, until Reconnect opens a new pair. Without
            // an output to wait for, the timeout of -1 lets poll sleep until a byte comes.
            master = FCut ? -1 : FMaster;
            if (!FOutputs.empty() && master >= 0) {
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(FNextSend - std::chrono::steady_clock::now());
                // An overdue output gives a negative wait, which poll would take as no limit, so
                // it is raised to 0. Parts of a millisecond are cut off: with 0.6 ms to go, the
                // loop spins until the time has come.
                timeoutMs = static_cast<int>(std::max<long long>(wait.count(), 0));
            }
        }
        pollfd fds[2] = {{FWake[0], POLLIN, 0}, {master, POLLIN, 0}};
        poll(fds, master >= 0 ? 2 : 1, timeoutMs);
        if ((fds[0].revents & POLLIN) != 0) {
            char drain[64];
            // Several wake bytes may be taken at once, since each round looks at the whole state
            // anyway.
            [[maybe_unused]] const auto n = read(FWake[0], drain, sizeof(drain));
        }
        if (master >= 0 && (fds[1].revents & POLLIN) != 0) {
            char bytes[256];
            ssize_t n = 0;
            {
                // A reconnect on the test's thread may have closed this master meanwhile, and its number may belong
                // to the new pair's slave now: reading that would take the replies meant for the driver.
                const std::lock_guard guard(FLock);
                if (master == FMaster && !FCut) {
                    n = read(master, bytes, sizeof(bytes));
                }
            }
            for (ssize_t i = 0; i < n; ++i) {
                {
                    const std::lock_guard guard(FLock);
                    FReceived.append(bytes[i]);
                }
                // Comes before OnByte, so a test woken by WaitForReceived may run before the
                // subclass has handled the byte. FLock is free by now, as OnByte may call Send,
                // which takes it.
                FChanged.notify_all();
                OnByte(bytes[i]);
            }
        }
        // The reply that is due.
        TOutput output;
        int cutMaster = -1;
        {
            const std::lock_guard guard(FLock);
            cutMaster = FMaster;
            if (FOutputs.empty() || FCut || std::chrono::steady_clock::now() < FNextSend) {
                continue;
            }
            output = FOutputs.front();
            FOutputs.pop_front();
            if (!FOutputs.empty()) {
                // The next output's delay starts here, before the current one is written.
                FNextSend = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOutputs.front().DelayMs);
            }
        }
        if (output.CutAfter < 0) {
            WriteMaster(output.Bytes);
            continue;
        }
        // A cut beyond the end sends all the bytes and still pulls the cable.
        WriteMaster(output.Bytes.left(output.CutAfter));
        // The cable is pulled once the driver has taken the part that came through, however long a loaded machine
        // keeps it from reading.
        const auto ceiling = std::chrono::steady_clock::now() + std::chrono::milliseconds(DrainCeilingMs);
        // Closing the pair too early could lose bytes the driver has yet to read. Stop ends the
        // wait early, and the ceiling ends it after 30 seconds if the driver never reads.
        while (!FStop && SlaveWaiting() > 0 && std::chrono::steady_clock::now() < ceiling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const std::lock_guard guard(FLock);
        // A reconnect meanwhile has put a new cable in: it stays.
        if (FMaster != cutMaster) {
            continue;
        }
        // Both ends must go: while the simulator holds its own descriptors, the driver notices no
        // hang-up.
        close(FMaster);
        close(FSlave);
        FMaster = FSlave = -1;
        FCut = true;
        // Replies still queued go down with the cable; left in place, they would come out on the
        // next line after a reconnect.
        FOutputs.clear();
    }
}
