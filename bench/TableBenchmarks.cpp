#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/MovementGenerator.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

namespace {

void sortProducts(benchmark::State& state) {
    TMemTable table("TablaProductos");
    table.addFields(RecordLayouts::product());
    table.setSortFields("NOMBRE");
    table.Open();
    appendProducts(table, static_cast<std::size_t>(state.range(0)));
    // Each call builds the sort afresh from storage order, as SortDefault always does.
    for (auto _ : state) {
        table.SortDefault(mtcoCaseInsensitive);
        benchmark::DoNotOptimize(table.currentIndex());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::unique_ptr<TMemTable> openMovementTable() {
    auto table = std::make_unique<TMemTable>("TablaMovimientos");
    table->addFields(RecordLayouts::movement());
    table->Open();
    return table;
}

// Append and post in row order, no default sort: each post should cost the same whatever the size.
void appendAndPost(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto table = openMovementTable();
        state.ResumeTiming();
        appendMovements(*table, records);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}

double secondsToAppend(std::size_t records) {
    auto table = openMovementTable();
    const auto start = std::chrono::steady_clock::now();
    appendMovements(*table, records);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 100,000 appends against 100 times 1,000 appends into fresh tables: about 1 when a post is O(1),
// about 100 when it scans the table.
void appendScaling(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        double small = 0;
        for (int i = 0; i < 100; ++i)
            small += secondsToAppend(1000);
        const double large = secondsToAppend(100000);
        ratio = large / small;
        state.SetIterationTime(large + small);
    }
    state.counters["large_over_100_small"] = ratio;
}

} // namespace

BENCHMARK(sortProducts)->Name("Table/SortDefaultProducts")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(appendAndPost)->Name("Table/AppendPost")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(appendScaling)
    ->Name("Table/AppendScaling")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
