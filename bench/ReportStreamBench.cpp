// The movements report of N rows laid out page by page and handed to a sink that only reads the placed
// texts: rows laid out per second, and the memory the layout needs on top of the table. Painting is left
// out (the PDF and printer cases measure it), so these figures show what the layout itself costs. Run one
// size per process (--benchmark_filter='Report/Stream/100000$') for a clean peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "bench/MovementGenerator.h"
#include "bench/ProcessMemory.h"
#include "bench/ReportBenchContext.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "offscreen/HiddenGuiApplication.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"

namespace {

struct SinkTotals {
    std::int64_t pages = 0;
    std::int64_t textBytes = 0;
};

void readPage(const LaidOutPage& page, SinkTotals& totals) {
    ++totals.pages;
    for (const PlacedBand& band : page.bands)
        for (const PlacedElement& element : band.elements)
            totals.textBytes += static_cast<std::int64_t>(element.text.size());
}

// Lays the report out page by page, handing each to the sink.
SinkTotals layOutIntoSink(const std::shared_ptr<const ReportTemplate>& design, const TMemTable& table,
                          const LayoutContext& context) {
    SinkTotals totals;
    const auto pages = streamReport(design, table, context);
    const int count = pages->pageCount();
    for (int page = 0; page < count; ++page)
        readPage(pages->page(page), totals);
    return totals;
}

void reportStream(benchmark::State& state) {
    ensureHiddenGuiApplication();
    const auto rows = static_cast<std::size_t>(state.range(0));
    startMemoryMeasurement();
    const std::int64_t empty = residentBytes();
    auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
    appendMovements(*table, rows);
    const QtTextMeasurer measurer;
    const LayoutContext context = benchLayoutContext(measurer);
    const auto design = std::make_shared<const ReportTemplate>(ReportTemplates::movements());

    startMemoryMeasurement();
    const std::int64_t withTable = residentBytes();
    SinkTotals totals;
    // Rows per second of the wall clock: the layout runs on one thread and waits for nothing.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        totals = layOutIntoSink(design, *table, context);
        benchmark::DoNotOptimize(totals);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const std::int64_t peak = peakResidentBytes();

    state.counters["rows_per_s"] =
        static_cast<double>(rows) * static_cast<double>(state.iterations()) / elapsed.count();
    state.counters["pages"] = static_cast<double>(totals.pages);
    state.counters["peakMB"] = static_cast<double>(peak) / 1e6;
    state.counters["tableMB"] = static_cast<double>(withTable - empty) / 1e6;
    state.counters["overTableMB"] = static_cast<double>(peak - withTable) / 1e6;
}

} // namespace

BENCHMARK(reportStream)
    ->Name("Report/Stream")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
