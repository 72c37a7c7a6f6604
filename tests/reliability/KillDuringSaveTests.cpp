#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "data/CopyRestore.h"
#include "data/SafeFile.h"
#include "data/VersionCheck.h"

namespace fs = std::filesystem;

// Saves of zalvo-cli killed with SIGKILL part-way: at each system call of the save, and at random
// moments. After every kill Movimientos.DATA is the old or the new file byte for byte; the start that
// follows (removal of our leftovers; the next command taking over the dead command's lock) leaves no
// temporary file. ZALVO_KILL_RANDOM_COUNT raises the number of random kills for a longer stress run.

namespace {

const std::vector<std::string> expense = {"gasto", "15/12/2026", "Gasóleo del tractor", "35,75"};

long environmentCount(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && std::atol(text) > 0 ? std::atol(text) : fallback;
}

class KillDuringSave : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string oldFile;
    std::string newFile;

    fs::path data() const { return folder.path() / "Movimientos.DATA"; }

    // The old file as the program itself writes it, and the file the expense turns it into.
    void prepare(int movements) {
        writeBytes(data(), movementFileOf(movements));
        ASSERT_EQ(runCli({"otro-ingreso", "01/01/2000", "Primera", "1"}, folder.path()).status, 0);
        oldFile = readBytes(data());
        ScratchFolder side;
        writeBytes(side.path() / "Movimientos.DATA", oldFile);
        const ChildResult saved = runCli(expense, side.path());
        ASSERT_EQ(saved.status, 0) << saved.err;
        newFile = readBytes(side.path() / "Movimientos.DATA");
        ASSERT_NE(oldFile, newFile);
    }

    // Checks the state a kill left; returns whether the new file is in place (and puts the old one back).
    bool checkAfterKill(const std::string& trace) {
        const std::string now = readBytes(data());
        EXPECT_TRUE(now == oldFile || now == newFile)
            << trace << ": " << now.size() << " bytes, old " << oldFile.size() << ", new " << newFile.size();
        EXPECT_LE(leftoverTempFiles(folder.path()).size(), 1u) << trace;
        if (now != oldFile)
            writeBytes(data(), oldFile);
        return now == newFile;
    }

    // The folder's hidden files with their sizes and the lock file's text, for a failure message.
    std::string describeFolder() const {
        std::string text = "\nfolder:";
        for (const auto& [name, bytes] : folderSnapshot(folder.path()))
            text += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
        return text + "\nlock file: " + readBytes(folder.path() / ".zalvo.lock");
    }

    // The program's start: it removes our leftovers and nothing else.
    void startLikeTheProgram(const std::string& trace) {
        removeLeftoverTempFiles(folder.path().string());
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty()) << trace;
        EXPECT_TRUE(fs::exists(data())) << trace;
    }
};

TEST_F(KillDuringSave, AtEachSystemCallOfTheSave) {
    prepare(300);
    // Short writes of 41 bytes make every part of the file a call of its own to die at.
    int kills = 0;
    int killsLeavingNew = 0;
    std::set<std::string> previousLeftovers;
    for (int call = 1;; ++call) {
        const std::string trace = "killed at call " + std::to_string(call);
        const ChildResult result =
            runCli(expense, folder.path(),
                   {{"ZALVO_TEST_KILL_AT_CALL", std::to_string(call)}, {"ZALVO_TEST_WRITE_CHUNK", "41"}});
        if (result.signal != SIGKILL) {
            // Past the last call: the save ran whole.
            ASSERT_EQ(result.status, 0) << trace << ": " << result.err;
            EXPECT_EQ(readBytes(data()), newFile);
            EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
            break;
        }
        ++kills;
        // Each command reached its save, so it took over the lock the command before it left; having
        // the folder, it also removed the earlier command's temporary file.
        for (const std::string& name : previousLeftovers)
            EXPECT_FALSE(fs::exists(folder.path() / name)) << trace << ": " << name;
        const bool becameNew = checkAfterKill(trace);
        // Once the rename has happened every later kill finds the new file.
        if (killsLeavingNew > 0) {
            EXPECT_TRUE(becameNew) << trace;
        }
        killsLeavingNew += becameNew;
        const auto leftovers = leftoverTempFiles(folder.path());
        previousLeftovers = {leftovers.begin(), leftovers.end()};
        if (call % 2 == 0) {
            startLikeTheProgram(trace);
            previousLeftovers.clear();
        }
    }
    // 300 movements of about 60 bytes in calls of 41 bytes, then fsync, rename and the folder's fsync.
    EXPECT_GT(kills, 400);
    // Only the kills in the folder's fsync and in writing the keeper's note of the new version's verdict
    // (a few writes of 41 bytes, its fsync, rename and folder fsync) come after the rename.
    EXPECT_GE(killsLeavingNew, 5);
    EXPECT_LE(killsLeavingNew, 12);
    std::cout << "kills at a system call: " << kills << "\n";
}

TEST_F(KillDuringSave, AtEachSystemCallWhileTheReplacedVersionIsCopied) {
    // Without links the version being replaced is copied byte by byte into copias/ before the rename.
    prepare(40);
    const fs::path copies = folder.path() / "copias";
    std::set<std::string> copiesBefore; // the one the preparation made
    for (const auto& entry : fs::directory_iterator(copies))
        copiesBefore.insert(entry.path().filename().string());
    int kills = 0;
    int killsWhileCopying = 0;
    for (int call = 1;; ++call) {
        const std::string trace = "killed at call " + std::to_string(call);
        const ChildResult result = runCli(expense, folder.path(),
                                          {{"ZALVO_TEST_KILL_AT_CALL", std::to_string(call)},
                                           {"ZALVO_TEST_WRITE_CHUNK", "41"},
                                           {"ZALVO_TEST_NO_LINKS", "1"}});
        if (result.signal != SIGKILL) {
            ASSERT_EQ(result.status, 0) << trace << ": " << result.err;
            EXPECT_EQ(readBytes(data()), newFile);
            break;
        }
        ++kills;
        checkAfterKill(trace);
        // A copy is there whole or not at all; its half-written form is one of our temporary files.
        for (const auto& entry : fs::directory_iterator(copies)) {
            const std::string name = entry.path().filename().string();
            if (isLeftoverTempFileName(name)) {
                ++killsWhileCopying;
                continue;
            }
            if (!copiesBefore.count(name)) {
                EXPECT_TRUE(readBytes(entry.path()) == oldFile) << trace << ": " << name;
            }
        }
        EXPECT_LE(leftoverTempFiles(copies).size(), 1u) << trace;
    }
    // The run that finished removed what the killed copies left.
    EXPECT_TRUE(leftoverTempFiles(copies).empty());
    EXPECT_FALSE(fs::is_empty(copies));
    EXPECT_GT(killsWhileCopying, 40);
    std::cout << "kills at a system call with the copy made byte by byte: " << kills << " ("
              << killsWhileCopying << " while copying)\n";
}

TEST_F(KillDuringSave, AtRandomMomentsOfALargeSave) {
    prepare(20000);
    ASSERT_GT(oldFile.size(), 1000000u);
    // How long one whole command takes here, and how long until its save starts (the first write
    // call), so that the kills fall on the save rather than on the load before it.
    // The shortest of three runs, since a busy machine only ever makes a run longer.
    const auto timeOf = [&](const Environment& environment) {
        auto shortest = std::chrono::microseconds::max();
        for (int run = 0; run < 3; ++run) {
            const auto started = std::chrono::steady_clock::now();
            runCli(expense, folder.path(), environment);
            shortest = std::min(shortest, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - started));
            writeBytes(data(), oldFile);
        }
        return shortest;
    };
    const auto untilSave = timeOf({{"ZALVO_TEST_KILL_AT_CALL", "1"}});
    const auto runTime = timeOf({});

    const long wanted = environmentCount("ZALVO_KILL_RANDOM_COUNT", 150);
    std::mt19937 random(7);
    std::uniform_int_distribution<long> moment(std::min(untilSave, runTime).count() * 7 / 10,
                                               runTime.count());
    long kills = 0;
    long finished = 0;
    long killsLeavingNew = 0;
    while (kills < wanted) {
        const long delay = moment(random);
        const std::string trace = "kill after " + std::to_string(delay) + " us";
        CliChild child(expense, folder.path());
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        child.kill();
        const ChildResult result = child.wait();
        if (result.signal != SIGKILL) {
            // Finished before the kill: the whole save or nothing.
            ASSERT_EQ(result.status, 0) << trace << ": " << result.err << describeFolder();
            ASSERT_EQ(readBytes(data()), newFile) << trace;
            writeBytes(data(), oldFile);
            ++finished;
            ASSERT_LT(finished, 10 * wanted) << "the kills never land inside the command";
            continue;
        }
        ++kills;
        killsLeavingNew += checkAfterKill(trace);
        if (kills % 2 == 0)
            startLikeTheProgram(trace);
    }
    // A command after all those kills takes over the last lock and saves.
    const ChildResult last = runCli(expense, folder.path());
    EXPECT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(readBytes(data()), newFile);
    EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
    std::cout << "random kills: " << kills << " (new file after " << killsLeavingNew
              << "), finished runs: " << finished << ", one run " << runTime.count() / 1000
              << " ms, its save from " << untilSave.count() / 1000 << " ms\n";
}

TEST_F(KillDuringSave, AtEachSystemCallWhileOldCopiesAreJudgedAndThinned) {
    // Old copies named by an earlier version of the program (judged once by reading them, the verdicts
    // then noted beside them), on days long past so that what a save keeps does not depend on today: 130
    // whole ones a day apart (the days beyond the latest 90 keep only the newest of their month), two kept
    // before restores and three empty ones.
    prepare(20);
    const fs::path copies = folder.path() / "copias";
    fs::remove_all(copies);
    fs::create_directory(copies);
    std::map<std::string, std::string> fixture;
    char name[64];
    for (int day = 0; day < 130; ++day) {
        const auto date = std::chrono::year_month_day{
            std::chrono::sys_days{std::chrono::year{2020} / std::chrono::January / 1} +
            std::chrono::days{day}};
        std::snprintf(name, sizeof name, "Movimientos-2020-%02u-%02uT08-00-00.DATA",
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        fixture[name] = oldFile;
    }
    fixture["Movimientos-2019-06-01T08-00-00-antes-de-restaurar.DATA"] = oldFile;
    fixture["Movimientos-2019-07-01T08-00-00-antes-de-restaurar.DATA"] = newFile;
    for (int month = 1; month <= 3; ++month) {
        std::snprintf(name, sizeof name, "Movimientos-2019-%02d-01T08-00-00.DATA", month);
        fixture[name] = "";
    }
    const auto setUp = [&] {
        writeBytes(data(), oldFile);
        fs::remove_all(copies);
        fs::create_directory(copies);
        for (const auto& [copy, bytes] : fixture)
            writeBytes(copies / copy, bytes);
    };
    const auto fixtureLeft = [&] {
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(copies))
            if (fixture.count(entry.path().filename().string()))
                left.insert(entry.path().filename().string());
        return left;
    };
    // Whatever a kill left, every copy is listed with the verdict its bytes deserve.
    const auto judgedRightly = [&](const std::string& trace) {
        for (const CopyDescription& described : describeCopies(folder.path().string(), "Movimientos.DATA")) {
            const VersionCheck check =
                checkVersion((copies / described.copy.fileName).string(), "Movimientos.DATA");
            EXPECT_EQ(described.records, check.whole() ? std::optional<int>(check.records) : std::nullopt)
                << trace << ": " << described.copy.fileName;
            EXPECT_EQ(described.cut, check.cut) << trace << ": " << described.copy.fileName;
        }
    };

    // What a save that runs whole keeps of them.
    setUp();
    const ChildResult whole = runCli(expense, folder.path());
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::set<std::string> kept = fixtureLeft();
    ASSERT_LT(kept.size(), fixture.size() - 30);
    EXPECT_TRUE(kept.count("Movimientos-2019-07-01T08-00-00-antes-de-restaurar.DATA"));
    EXPECT_TRUE(kept.count("Movimientos-2020-01-31T08-00-00.DATA"));
    EXPECT_FALSE(kept.count("Movimientos-2020-01-30T08-00-00.DATA"));
    // Today's copy is the latest day with saves: the 89 days before it in the fixture, from 11 February.
    EXPECT_TRUE(kept.count("Movimientos-2020-02-11T08-00-00.DATA"));
    EXPECT_FALSE(kept.count("Movimientos-2020-02-10T08-00-00.DATA"));
    judgedRightly("the whole run");

    int killsWhileThinning = 0;
    for (int call = 1;; ++call) {
        const std::string trace = "killed at call " + std::to_string(call);
        setUp();
        const ChildResult result =
            runCli(expense, folder.path(), {{"ZALVO_TEST_KILL_AT_CALL", std::to_string(call)}});
        if (result.signal != SIGKILL) {
            ASSERT_EQ(result.status, 0) << trace << ": " << result.err;
            EXPECT_EQ(fixtureLeft(), kept) << trace;
            break;
        }
        checkAfterKill(trace);
        judgedRightly(trace);
        const auto left = fixtureLeft();
        for (const std::string& copy : kept) {
            EXPECT_TRUE(left.count(copy)) << trace << ": lost " << copy;
            if (left.count(copy)) {
                EXPECT_EQ(readBytes(copies / copy), fixture[copy]) << trace << ": " << copy;
            }
        }
        killsWhileThinning += left.size() > kept.size() && left.size() < fixture.size();
    }
    EXPECT_GT(killsWhileThinning, 5);
    std::cout << "kills while thinning: " << killsWhileThinning << "\n";
}

} // namespace
