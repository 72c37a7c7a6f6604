// Files far beyond what a farm makes: the reader loads them or refuses them clearly, never crashes,
// and its peak memory stays a small multiple of the file's size.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/common/HostileFiles.h"

using namespace hostile_files;
using ::testing::StartsWith;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // the sanitizer's own memory makes peak figures meaningless
// Divides the sizes handed to the file makers, so a sanitized run works on a tenth: 1000000 items
// become 100000. Expected texts that quote a scaled count must therefore choose by scale too.
constexpr std::size_t scale = 10;
#else
constexpr bool sanitized = false;
constexpr std::size_t scale = 1;
#endif

// One row per file shape: how to make it, how its load report must begin, and the memory it may
// cost. A bare "loaded: " accepts whatever counts follow.
struct HostileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* expected; // the start of what the load reports
    // Allowed peak bytes for each byte of the file, on top of a fixed 64 MiB. At 3, a file of 200
    // MiB may peak at 64 + 600 = 664 MiB.
    double memoryPerFileByte;
};

TEST(HostileSizes, LoadWithinASmallMultipleOfTheFileSize) {
    const HostileCase cases[] = {
        {"movement file of 200 MB", [](const fs::path& p) { bigMovementFile(p, (200u << 20) / scale); },
         "loaded: ", 3},
        {"one quoted value of 50 MB", [](const fs::path& p) { longLineFile(p, (50u << 20) / scale, true); },
         "loaded: 1 records, 7 fields, last record's text field 40 bytes", 5},
        {"one unquoted line of 50 MB", [](const fs::path& p) { longLineFile(p, (50u << 20) / scale, false); },
         "loaded: 1 records, 7 fields", 5},
        {"a million items in one definition",
         [](const fs::path& p) { wideDefinitionFile(p, 1000000 / scale); }, "loaded: 2 records, 1 fields",
         40},
        {"a million field definitions", [](const fs::path& p) { manyFieldsFile(p, 1000000 / scale); },
         scale == 1 ? "loaded: 2 records, 1000000 fields" : "loaded: 2 records, 100000 fields", 8},
        {"20,000 float fields and 20,000 records of one value",
         [](const fs::path& p) { wideTableFewValuesFile(p, 20000, 20000 / scale); },
         scale == 1 ? "loaded: 20000 records, 20000 fields" : "loaded: 2000 records, 20000 fields", 40},
    };
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("zalvo-hostile-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const HostileCase& c : cases) {
        const fs::path path = folder / "hostile.DATA";
        c.make(path);
        // Measured on the finished file, so the memory limit follows the bytes really written
        // rather than the size asked for.
        const double fileBytes = static_cast<double>(fs::file_size(path));
        const Outcome outcome = loadInChild(path);
        // A failed expectation doesn't leave the loop, so the remaining cases still run and the
        // removals below are reached.
        EXPECT_THAT(outcome.result, StartsWith(c.expected)) << c.name;
        if (!sanitized) {
            EXPECT_LE(static_cast<double>(outcome.peakKiB) * 1024,
                      (64 << 20) + c.memoryPerFileByte * fileBytes)
                << c.name << ": peak " << outcome.peakKiB / 1024 << " MiB for " << fileBytes / (1 << 20)
                << " MiB";
        }
        // The cases share one path; removing the file here keeps these large files from adding up
        // on disk.
        fs::remove(path);
    }
    fs::remove_all(folder);
}

} // namespace
