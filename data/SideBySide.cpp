/*
 * Runs two tasks in parallel, holding back their exceptions until both have ended.
 */
#include "data/SideBySide.h"

#include <exception>
#include <thread>

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    std::exception_ptr secondError;
    // An exception that left a thread's function would end the program, so it is kept here and
    // rethrown by the caller's thread.
    const auto runSecond = [&] {
        try {
            second();
        } catch (...) {
            secondError = std::current_exception();
        }
    };
    std::thread helper;
    try {
        helper = std::thread(runSecond);
    } catch (const std::exception&) {
        // No thread to be had: this one does both.
    }
    std::exception_ptr firstError;
    try {
        first();
    } catch (...) {
        firstError = std::current_exception();
    }
    // Joining comes before any rethrow: the helper uses this frame's variables, and destroying a
    // joinable thread terminates the program.
    if (helper.joinable())
        helper.join();
    else
        runSecond();
    if (firstError)
        std::rethrow_exception(firstError);
    if (secondError)
        std::rethrow_exception(secondError);
}
