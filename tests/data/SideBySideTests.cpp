#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "data/SideBySide.h"

// Both halves always run to their end, and the first half's failure is the one reported, as a reader
// of a file's two halves reports the error nearest the file's start.

namespace {

std::string failureOf(const std::function<void()>& first, const std::function<void()>& second) {
    try {
        runSideBySide(first, second);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(SideBySide, BothHalvesRunOnTwoThreads) {
    std::thread::id firstThread;
    std::thread::id secondThread;
    runSideBySide([&] { firstThread = std::this_thread::get_id(); },
                  [&] { secondThread = std::this_thread::get_id(); });
    EXPECT_EQ(firstThread, std::this_thread::get_id());
    EXPECT_NE(secondThread, std::thread::id());
    EXPECT_NE(secondThread, firstThread);
}

TEST(SideBySide, TheFirstHalfsFailureWinsAndBothRunToTheirEnd) {
    std::atomic<int> ended{0};
    const auto fail = [&](const char* what) {
        return [&ended, what] {
            ++ended;
            throw std::runtime_error(what);
        };
    };
    const auto succeed = [&] { ++ended; };
    EXPECT_EQ(failureOf(fail("first"), fail("second")), "first");
    EXPECT_EQ(failureOf(succeed, fail("second")), "second");
    EXPECT_EQ(failureOf(fail("first"), succeed), "first");
    EXPECT_EQ(failureOf(succeed, succeed), "(no error)");
    EXPECT_EQ(ended, 8);
}

} // namespace
