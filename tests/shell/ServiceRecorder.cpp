// A stand-in for the service library: it has the three exports the program binds and records each call, which
// the tests read back through RecordedServiceCalls. Loaded by file name, as the program loads the real one.

#include <cstdint>
#include <string>

#define RECORDER_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
    std::string Calls;

    void Record(const std::string& call)
    {
        Calls += call;
        Calls += '\n';
    }
} // namespace

RECORDER_EXPORT int ShowSplashAbout(std::uintptr_t parent, int flags)
{
    Record("ShowSplashAbout(" + std::to_string(parent) + "," + std::to_string(flags) + ")");
    return 0;
}

RECORDER_EXPORT int HideSplashAbout(int flags)
{
    Record("HideSplashAbout(" + std::to_string(flags) + ")");
    return 1;
}

RECORDER_EXPORT int CheckForUpdates(std::intptr_t userValue, std::uintptr_t parent, int flags)
{
    Record("CheckForUpdates(" + std::to_string(userValue) + "," + (parent != 0 ? "window" : "0") + ","
           + std::to_string(flags) + ")");
    return 0;
}

// The calls so far, one a line; clear empties the record afterwards.
RECORDER_EXPORT const char* RecordedServiceCalls(int clear)
{
    static std::string copy;
    copy = Calls;
    if (clear != 0) {
        Calls.clear();
    }
    return copy.c_str();
}
