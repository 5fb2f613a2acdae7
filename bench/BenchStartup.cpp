// Start-up: from the moment the examination manager is started as a process to the moment its first window (the
// service library's splash) and its log-on are mapped on the display, beside the same for the plainest Qt Widgets
// program showing the log-on's dialog (bench_StartupFloorWindow). Both start as processes under one X server (Xvfb)
// that keeps running between starts, as a desktop's does, in alternating order. The program runs on its embedded
// SQLite database in a home folder of its own, made by one start before the timed ones (a machine that has run it
// before), which also keeps the splash's decoded picture in the home's cache folder for the timed starts to map. The
// splash fades in and out (half a second each) while the start goes on: the log-on does not wait for the fades.
//
// Counters, each of the program's figures with its ratio to the floor's window: "splash_first_ms",
// "splash_median_ms", "splash_first_ratio", "splash_median_ratio"; the same for "logon"; and "splash_cpu_*",
// "logon_cpu_*" for the CPU time the process's threads had used by then. "floor_first_ms", "floor_median_ms" and
// "floor_cpu_median_ms" are the floor's own; "setup_ms" the first start, which made the database. Held to one core
// with taskset, the started processes share the benchmark's core; the X server is let run on every core, as it would
// on a desktop:
//
//     taskset -c 2 build/bench/bench_Startup
//
// VT_BENCH_STARTS sets the starts of each (21; 3 with VT_BENCH_QUICK); VT_BENCH_PROGRAM starts another build of the
// program (with its service library beside it); VT_BENCH_STARTUP_TRACE lists every window mapped, with its time;
// VT_BENCH_STARTUP_NO_KEPT_PICTURE empties the home's cache folder before each of the program's starts, so that each
// decodes the splash picture as the first start in a new home does.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Median.h"

extern char** environ;

namespace
{
    using TStartClock = std::chrono::steady_clock;

    double MillisecondsSince(TStartClock::time_point start, TStartClock::time_point end)
    {
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    std::vector<char*> ArgumentVector(std::vector<std::string>& arguments)
    {
        std::vector<char*> vector;
        vector.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) {
            vector.push_back(argument.data());
        }
        vector.push_back(nullptr);
        return vector;
    }

    // The CPU time every thread of the process has used so far (the scheduler's own count, in nanoseconds, which is
    // finer than the clock ticks of the process's times).
    double ProcessCpuMsSoFar(pid_t pid)
    {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        double nanoseconds = 0;
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (stat.open(QIODevice::ReadOnly)) {
                nanoseconds += stat.readAll().split(' ').value(0).toDouble();
            }
        }
        return nanoseconds / 1e6;
    }

    // Ends the process if it still runs and collects it; its exit status, or -1 when it had to be killed.
    int CollectProcess(pid_t pid, std::chrono::milliseconds grace)
    {
        const TStartClock::time_point deadline = TStartClock::now() + grace;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0 || TStartClock::now() >= deadline) {
                break;
            }
            usleep(2000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }

    // An X server of its own on a free display, kept for the whole benchmark.
    class TStartupDisplay final
    {
    public:
        TStartupDisplay()
        {
            int pipe[2];
            if (pipe2(pipe, 0) != 0) {
                FError = "no pipe for the X server";
                return;
            }
            fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
            std::vector<std::string> arguments = {"Xvfb",
                                                  "-displayfd",
                                                  std::to_string(pipe[1]),
                                                  "-nolisten",
                                                  "tcp",
                                                  "-screen",
                                                  "0",
                                                  "1280x1024x24",
                                                  "-noreset"};
            std::vector<char*> argv = ArgumentVector(arguments);
            if (posix_spawnp(&FPid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
                FPid = 0;
                FError = "Xvfb could not be started";
            }
            close(pipe[1]);
            if (FPid != 0) {
                // The X server is not held to the benchmark's core: on a desktop it runs beside the program.
                cpu_set_t all;
                CPU_ZERO(&all);
                for (long cpu = 0; cpu < sysconf(_SC_NPROCESSORS_ONLN) && cpu < CPU_SETSIZE; ++cpu) {
                    CPU_SET(cpu, &all);
                }
                sched_setaffinity(FPid, sizeof(all), &all);
                ReadDisplayNumber(pipe[0]);
            }
            close(pipe[0]);
        }

        ~TStartupDisplay()
        {
            if (FPid != 0) {
                kill(FPid, SIGTERM);
                CollectProcess(FPid, std::chrono::seconds(5));
            }
        }

        TStartupDisplay(const TStartupDisplay&) = delete;
        TStartupDisplay& operator=(const TStartupDisplay&) = delete;

        // ":n", empty when the server did not start.
        const std::string& Name() const
        {
            return FName;
        }

        const std::string& Error() const
        {
            return FError;
        }

    private:
        void ReadDisplayNumber(int fd)
        {
            std::string number;
            pollfd wait {fd, POLLIN, 0};
            while (poll(&wait, 1, 10000) > 0) {
                char buffer[32];
                const ssize_t count = read(fd, buffer, sizeof(buffer));
                if (count <= 0) {
                    break;
                }
                number.append(buffer, static_cast<std::size_t>(count));
                if (number.find('\n') != std::string::npos) {
                    FName = ":" + number.substr(0, number.find('\n'));
                    return;
                }
            }
            FError = "Xvfb named no display";
        }

        pid_t FPid = 0;
        std::string FName;
        std::string FError;
    };

    // What a start gave: the wall time to the mapping of its first window (the program's splash) and of the window
    // awaited (the log-on), and the CPU time the process had used by each.
    struct TStartTimes
    {
        double FirstWindowMs = 0;
        double FirstWindowCpuMs = 0;
        double WallMs = 0;
        double CpuMs = 0;
    };

    // A client of the X server that sees every top-level window being mapped, and closes one as its window manager
    // would.
    class TWindowWatch final
    {
    public:
        explicit TWindowWatch(const std::string& display)
            : FConnection(xcb_connect(display.c_str(), nullptr))
        {
            if (xcb_connection_has_error(FConnection) != 0) {
                return;
            }
            FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
            FProtocols = Atom("WM_PROTOCOLS");
            FDeleteWindow = Atom("WM_DELETE_WINDOW");
            FNetWmName = Atom("_NET_WM_NAME");
            FWindowType = Atom("_NET_WM_WINDOW_TYPE");
            FDialogType = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
            xcb_flush(FConnection);
        }

        ~TWindowWatch()
        {
            xcb_disconnect(FConnection);
        }

        TWindowWatch(const TWindowWatch&) = delete;
        TWindowWatch& operator=(const TWindowWatch&) = delete;

        bool IsConnected() const
        {
            return xcb_connection_has_error(FConnection) == 0;
        }

        // Starts the program with the environment given and waits until its dialog of that title is mapped; then
        // closes the window and collects the process, which must end with exit code 0. Empty with the reason in
        // error when the window did not show within a minute.
        std::optional<TStartTimes> TimeStart(std::vector<std::string> arguments,
                                             std::vector<std::string> environment,
                                             const std::string& title,
                                             std::string& error)
        {
            std::vector<char*> argv = ArgumentVector(arguments);
            std::vector<char*> envp = ArgumentVector(environment);
            Drain();
            pid_t pid = 0;
            const TStartClock::time_point start = TStartClock::now();
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
                error = "could not start " + arguments[0];
                return std::nullopt;
            }
            std::optional<TStartTimes> times;
            TStartTimes first;
            bool anyMapped = false;
            std::string seen;
            const TStartClock::time_point deadline = start + std::chrono::seconds(60);
            xcb_window_t window = 0;
            while (!times && TStartClock::now() < deadline) {
                xcb_generic_event_t* event = NextEvent(deadline);
                if (event == nullptr) {
                    int status = 0;
                    if (waitpid(pid, &status, WNOHANG) == pid) {
                        error = arguments[0] + " ended before its window showed";
                        return std::nullopt;
                    }
                    continue;
                }
                const TStartClock::time_point mapped = TStartClock::now();
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    const xcb_window_t candidate = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    const std::string name = WindowName(candidate);
                    const bool dialog = IsDialog(candidate);
                    if (std::getenv("VT_BENCH_STARTUP_TRACE") != nullptr) {
                        std::fprintf(stderr,
                                     "%8.1f ms  \"%s\"%s mapped\n",
                                     MillisecondsSince(start, mapped),
                                     name.c_str(),
                                     dialog ? " (dialog)" : "");
                    }
                    const double cpu = ProcessCpuMsSoFar(pid);
                    if (!anyMapped) {
                        anyMapped = true;
                        first.FirstWindowMs = MillisecondsSince(start, mapped);
                        first.FirstWindowCpuMs = cpu;
                    }
                    if (name == title && dialog) {
                        window = candidate;
                        times = first;
                        times->WallMs = MillisecondsSince(start, mapped);
                        times->CpuMs = cpu;
                    } else {
                        seen += " \"" + name + "\"";
                    }
                }
                free(event);
            }
            if (!times) {
                error = "no window \"" + title + "\" within a minute; seen:" + seen;
                CollectProcess(pid, std::chrono::milliseconds(0));
                return std::nullopt;
            }
            CloseWindow(window);
            const int exitCode = CollectProcess(pid, std::chrono::seconds(20));
            if (exitCode != 0) {
                error = arguments[0] + " did not end normally when its window was closed";
                return std::nullopt;
            }
            return times;
        }

    private:
        xcb_atom_t Atom(const char* name)
        {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                FConnection, xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
            free(reply);
            return atom;
        }

        std::string Property(xcb_window_t window, xcb_atom_t property)
        {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                FConnection,
                xcb_get_property(FConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr);
            std::string value;
            if (reply != nullptr) {
                value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            }
            free(reply);
            return value;
        }

        std::string WindowName(xcb_window_t window)
        {
            const std::string name = Property(window, FNetWmName);
            return name.empty() ? Property(window, XCB_ATOM_WM_NAME) : name;
        }

        // Whether the window says it is a dialog (the splash before the log-on is a tool window of the same title).
        bool IsDialog(xcb_window_t window)
        {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                FConnection, xcb_get_property(FConnection, 0, window, FWindowType, XCB_ATOM_ATOM, 0, 16), nullptr);
            bool dialog = false;
            if (reply != nullptr) {
                const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
                dialog = std::find(types, types + count, FDialogType) != types + count;
            }
            free(reply);
            return dialog;
        }

        void CloseWindow(xcb_window_t window)
        {
            xcb_client_message_event_t message {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = FProtocols;
            message.data.data32[0] = FDeleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            xcb_flush(FConnection);
        }

        // The next event, or null after a short wait without one (so that the caller can see whether the process
        // still runs).
        xcb_generic_event_t* NextEvent(TStartClock::time_point deadline)
        {
            if (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
                return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TStartClock::now());
            pollfd wait {xcb_get_file_descriptor(FConnection), POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 200))) > 0) {
                return xcb_poll_for_event(FConnection);
            }
            return nullptr;
        }

        // The events of the previous start's windows.
        void Drain()
        {
            while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
                free(event);
            }
        }

        xcb_connection_t* FConnection;
        xcb_window_t FRoot = 0;
        xcb_atom_t FProtocols = XCB_ATOM_NONE;
        xcb_atom_t FDeleteWindow = XCB_ATOM_NONE;
        xcb_atom_t FNetWmName = XCB_ATOM_NONE;
        xcb_atom_t FWindowType = XCB_ATOM_NONE;
        xcb_atom_t FDialogType = XCB_ATOM_NONE;
    };

    // The environment of the started programs: this one's, with the display, the X platform and a home folder of
    // their own.
    std::vector<std::string> StartEnvironment(const std::string& display, const QString& home)
    {
        const std::vector<std::pair<std::string, std::string>> own = {
            {"DISPLAY", display},
            {"QT_QPA_PLATFORM", "xcb"},
            {"HOME", home.toStdString()},
            {"XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toStdString()},
            {"XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toStdString()},
            {"XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toStdString()},
            {"XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toStdString()},
            {"XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toStdString()}};
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            const std::string name = entry.substr(0, entry.find('='));
            const bool replaced =
                std::any_of(own.begin(), own.end(), [&](const auto& pair) { return pair.first == name; });
            if (!replaced && name != "WAYLAND_DISPLAY") {
                environment.push_back(entry);
            }
        }
        for (const auto& [name, value] : own) {
            environment.push_back(name + "=" + value);
        }
        return environment;
    }

    int StartCount()
    {
        if (const char* starts = std::getenv("VT_BENCH_STARTS")) {
            return std::max(1, std::atoi(starts));
        }
        return std::getenv("VT_BENCH_QUICK") != nullptr ? 3 : 21;
    }

    void BM_StartToLogOn(benchmark::State& state)
    {
        const TStartupDisplay display;
        if (display.Name().empty()) {
            state.SkipWithError(display.Error().c_str());
            return;
        }
        TWindowWatch watch(display.Name());
        QTemporaryDir home;
        if (!watch.IsConnected() || !home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("runtime"))) {
            state.SkipWithError("no connection to the X server, or no home folder");
            return;
        }
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const std::vector<std::string> environment = StartEnvironment(display.Name(), home.path());
        const char* programPath = std::getenv("VT_BENCH_PROGRAM");
        const std::vector<std::string> program = {programPath != nullptr ? programPath : VT_BENCH_VANTREL};
        const std::vector<std::string> floor = {VT_BENCH_STARTUP_FLOOR};
        // The log-on takes the application's name as its title.
        const std::string logOn = "Vantrel";
        const std::string floorTitle = "Floor Log On";

        // The first start ever makes the embedded database and the data-link file; not timed with the others.
        std::string error;
        const std::optional<TStartTimes> setup = watch.TimeStart(program, environment, logOn, error);
        if (!setup) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<TStartTimes> programTimes;
        std::vector<TStartTimes> floorTimes;
        const bool noKeptPicture = std::getenv("VT_BENCH_STARTUP_NO_KEPT_PICTURE") != nullptr;
        const QString cacheFolder = home.filePath(QStringLiteral(".cache"));
        for (auto _ : state) {
            // Alternating which goes first, so that neither always follows the other.
            const bool floorFirst = programTimes.size() % 2 == 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool isFloor = (turn == 0) == floorFirst;
                if (!isFloor && noKeptPicture) {
                    QDir(cacheFolder).removeRecursively();
                }
                const std::optional<TStartTimes> times =
                    watch.TimeStart(isFloor ? floor : program, environment, isFloor ? floorTitle : logOn, error);
                if (!times) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                (isFloor ? floorTimes : programTimes).push_back(*times);
            }
            state.SetIterationTime(programTimes.back().WallMs / 1000);
        }
        const auto column = [](const std::vector<TStartTimes>& times, double TStartTimes::*field) {
            std::vector<double> values;
            for (const TStartTimes& start : times) {
                values.push_back(start.*field);
            }
            return values;
        };
        // One figure of the program beside the floor's window: "<name>_first_ms", "<name>_median_ms" and their ratios.
        const auto report = [&](const std::string& name, double TStartTimes::*field, double TStartTimes::*floorField) {
            const double median = MedianOf(column(programTimes, field));
            const double floorMedian = MedianOf(column(floorTimes, floorField));
            state.counters[name + "_first_ms"] = programTimes.front().*field;
            state.counters[name + "_median_ms"] = median;
            state.counters[name + "_first_ratio"] = programTimes.front().*field / floorTimes.front().*floorField;
            state.counters[name + "_median_ratio"] = median / floorMedian;
        };
        report("splash", &TStartTimes::FirstWindowMs, &TStartTimes::WallMs);
        report("splash_cpu", &TStartTimes::FirstWindowCpuMs, &TStartTimes::CpuMs);
        report("logon", &TStartTimes::WallMs, &TStartTimes::WallMs);
        report("logon_cpu", &TStartTimes::CpuMs, &TStartTimes::CpuMs);
        state.counters["floor_first_ms"] = floorTimes.front().WallMs;
        state.counters["floor_median_ms"] = MedianOf(column(floorTimes, &TStartTimes::WallMs));
        state.counters["floor_cpu_median_ms"] = MedianOf(column(floorTimes, &TStartTimes::CpuMs));
        state.counters["setup_ms"] = setup->WallMs;
    }
} // namespace

BENCHMARK(BM_StartToLogOn)->Iterations(StartCount())->UseManualTime()->Unit(benchmark::kMillisecond);
