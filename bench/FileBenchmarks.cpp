#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/MovementGenerator.h"
#include "bench/ProcessMemory.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

namespace {

void reportThroughput(benchmark::State& state, std::size_t records, const std::string& path) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void loadMovements(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string path = movementFile(records);
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<TMemTable>("TablaMovimientos");
        state.ResumeTiming();
        table->LoadTextFile(path);
        benchmark::DoNotOptimize(table->RecordCount());
        state.PauseTiming();
        table.reset(); // freeing a million records is not part of a load
        state.ResumeTiming();
    }
    reportThroughput(state, records, path);
}

void saveMovements(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string source = movementFile(records);
    TMemTable table("TablaMovimientos");
    table.LoadTextFile(source);
    const std::string target = source + ".saved";
    for (auto _ : state)
        table.SaveTextFile(target);
    reportThroughput(state, records, target);
    std::filesystem::remove(target);
}

// Resident memory of a loaded table above what the process held before, and the peak while loading.
void loadedTableMemory(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string path = movementFile(records);
    for (auto _ : state) {
        startMemoryMeasurement();
        const std::int64_t baseline = residentBytes();
        auto table = std::make_unique<TMemTable>("TablaMovimientos");
        table->LoadTextFile(path);
        state.counters["resident_MB"] = static_cast<double>(residentBytes() - baseline) / (1024.0 * 1024.0);
        state.counters["peak_MB"] = static_cast<double>(peakResidentBytes() - baseline) / (1024.0 * 1024.0);
        state.counters["bytes_per_record"] =
            static_cast<double>(residentBytes() - baseline) / static_cast<double>(records);
        benchmark::DoNotOptimize(table->RecordCount());
    }
}

} // namespace

// Registered first, while the heap is still small, so its baseline is clean.
BENCHMARK(loadedTableMemory)
    ->Name("Memory/LoadedMovements")
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(loadMovements)
    ->Name("File/LoadMovements")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(saveMovements)
    ->Name("File/SaveMovements")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
