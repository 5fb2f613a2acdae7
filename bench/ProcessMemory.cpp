#include "ProcessMemory.h"

#include <fstream>
#include <string>

#include <malloc.h>

void ResetPeakResident()
{
    malloc_trim(0);
    // "5" resets the peak resident set size of the process (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
}

namespace
{
    // A line of /proc/self/status in kilobytes ("VmHWM:"), as megabytes.
    double StatusMegabytes(const std::string& key)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(key, 0) == 0) {
                return std::stod(line.substr(key.size())) / 1024;
            }
        }
        return 0;
    }
} // namespace

double PeakResidentMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS:");
}
