#pragma once

#include <cstdint>

// Memory of this process from /proc/self/status, in bytes.
std::int64_t residentBytes();     // VmRSS
std::int64_t peakResidentBytes(); // VmHWM
// Returns freed heap to the system and restarts the peak at the current resident size, so that
// what follows is measured from a clean baseline.
void startMemoryMeasurement();
