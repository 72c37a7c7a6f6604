/*
 * Turns the system clock's time into a calendar day in local time.
 */
#include "data/LocalDay.h"

#include <ctime>

Day localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 give January 2024.
    return *makeDay(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday));
}
