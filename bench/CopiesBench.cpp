#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/MovementGenerator.h"
#include "data/CopyNames.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace fs = std::filesystem;

namespace {

// A save of the movement file in a folder whose "copias" already holds `copies` copies of it, against the
// same save with none ("Save/WithCopies/<movements>/<copies>"). The copies are links to one file, named as
// the keeper names them, two a day over the last weeks and each kept as the version before a shrink, so
// every save finds them all still there. One save before the timing lets the keeper learn the file.
void saveWithCopies(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto copies = static_cast<std::uint64_t>(state.range(1));
    const std::string source = movementFile(records);
    const fs::path folder =
        fs::temp_directory_path() / ("zalvo-bench-copias-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(records) + "-" + std::to_string(copies));
    fs::remove_all(folder);
    fs::create_directories(folder / KeptCopies::folderName);
    const std::string data = (folder / DataFiles::Movements).string();
    fs::copy_file(source, data);
    TMemTable table("TablaMovimientos");
    LoadTextFile(table, data);

    const fs::path fixture = folder / KeptCopies::folderName / ".fixture";
    fs::copy_file(source, fixture);
    const auto now = KeptCopies::localStamp(std::chrono::system_clock::now());
    for (std::uint64_t sequence = 1; sequence <= copies; ++sequence) {
        const KeptCopies::NewCopy copy{
            {now.day - std::chrono::days(static_cast<int>((copies - sequence) / 2) + 1), 3600},
            sequence,
            KeptCopies::Verdict::wholeWith(static_cast<int>(records) + 1),
            fs::file_size(fixture),
            true,
            false};
        fs::create_hard_link(fixture, folder / KeptCopies::folderName /
                                          KeptCopies::copyFileName(DataFiles::Movements, copy));
    }
    CopyKeeper keeper;
    SaveTextFile(table, data, keeper);
    for (auto _ : state)
        SaveTextFile(table, data, keeper);
    state.counters["copies"] = static_cast<double>(
        KeptCopies::listCopies((folder / KeptCopies::folderName).string(), DataFiles::Movements).size());
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(saveWithCopies)
    ->Name("Save/WithCopies")
    ->Args({10000, 0})
    ->Args({10000, 150})
    ->Args({100000, 0})
    ->Args({100000, 150})
    ->Unit(benchmark::kMillisecond);
