// Hostile file sizes for the table reader: a 200 MB movement file, a 50 MB line, a million fields in
// one definition line, a million field definitions and tables of tens of thousands of fields whose
// records hold one value each. Each load runs in a child process so that its
// peak resident memory is its own; the figures are printed, nothing is timed against a limit.
//
//   zalvo_hostile_sizes [SCRATCH_FOLDER]

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/common/HostileFiles.h"

using namespace hostile_files;

int main(int argc, char** argv) {
    const fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zalvo-hostile-sizes";
    fs::create_directories(scratch);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"movement file of 200 MB", [](const fs::path& p) { bigMovementFile(p, 200u << 20); }},
        {"one quoted value of 50 MB", [](const fs::path& p) { longLineFile(p, 50u << 20, true); }},
        {"one unquoted line of 50 MB", [](const fs::path& p) { longLineFile(p, 50u << 20, false); }},
        {"a million items in one definition", [](const fs::path& p) { wideDefinitionFile(p, 1000000); }},
        {"a million field definitions", [](const fs::path& p) { manyFieldsFile(p, 1000000); }},
        {"20,000 fields x 20,000 one-value records",
         [](const fs::path& p) { wideTableFewValuesFile(p, 20000, 20000); }},
        {"40,000 fields x 40,000 one-value records",
         [](const fs::path& p) { wideTableFewValuesFile(p, 40000, 40000); }},
        {"ten million lines of one byte", [](const fs::path& p) { tinyLinesFile(p, 10000000); }},
    };
    std::printf("%-36s %10s %10s %7s %8s  %s\n", "case", "file MiB", "peak MiB", "ratio", "seconds",
                "result");
    for (const Case& c : cases) {
        const fs::path path = scratch / "hostile.DATA";
        c.make(path);
        const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
        const Outcome outcome = loadInChild(path);
        const double peakMiB = static_cast<double>(outcome.peakKiB) / 1024;
        std::printf("%-36s %10.1f %10.1f %7.2f %8.2f  %s\n", c.name, fileMiB, peakMiB, peakMiB / fileMiB,
                    outcome.seconds, outcome.result.c_str());
        std::fflush(stdout);
        fs::remove(path);
    }
    fs::remove_all(scratch);
    return 0;
}
