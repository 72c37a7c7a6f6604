/*
 * Reads this process's memory figures from Linux's /proc and resets the peak between measurements.
 */
#include "bench/ProcessMemory.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// The colon is part of the match, so a key cannot match a longer name. stoll skips the blanks
// before the number and stops at the unit; without a match the result is -1.
std::int64_t statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stoll(line.substr(key.size() + 1));
    return -1;
}

} // namespace

std::int64_t residentBytes() {
    return statusKilobytes("VmRSS") * 1024;
}
std::int64_t peakResidentBytes() {
    return statusKilobytes("VmHWM") * 1024;
}

void startMemoryMeasurement() {
    malloc_trim(0);
    // "5" resets the peak resident size (VmHWM) to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}
