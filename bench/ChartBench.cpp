// The chart windows on a large movement file: one keystroke in a year box (two computations, each
// reloading the file, and the chart drawn again), one computation on a million movements, and the load
// alone, to tell the reader's share from the totals'.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <functional>
#include <memory>
#include <string>

#include "bench/MovementGenerator.h"
#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearBoxCoupling.h"
#include "charts/core/YearlyTotals.h"
#include "charts/render/ChartBar.h"
#include "charts/render/ChartImage.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace {

// Fonts need an application object; no display is wanted.
void ensureOffscreenApplication() {
    static std::unique_ptr<QGuiApplication> application = [] {
        static int argc = 1;
        static char name[] = "zalvo_bench";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

// Edit boxes as the window has them: a different text runs the box's handler at once, nested; the same
// text runs nothing.
class Boxes : public YearBoxes {
public:
    Boxes(std::string desde, std::string hasta, std::function<void()> compute)
        : desde_(std::move(desde)), hasta_(std::move(hasta)), compute_(std::move(compute)) {}
    std::string desdeText() const override { return desde_; }
    std::string hastaText() const override { return hasta_; }
    void setDesdeText(const std::string& text) override {
        if (text != desde_) {
            desde_ = text;
            anioDesdeChange(*this, compute_);
        }
    }
    void setHastaText(const std::string& text) override {
        if (text != hasta_) {
            hasta_ = text;
            anioHastaChange(*this, compute_);
        }
    }

private:
    std::string desde_;
    std::string hasta_;
    std::function<void()> compute_;
};

// The generated file spans 2015 to 2024. The boxes hold 201 and 210 and the user types the 5.
void keystrokeInYearBox(benchmark::State& state) {
    ensureOffscreenApplication();
    const std::string file = movementFile(static_cast<std::size_t>(state.range(0)));
    TMemTable movements("TablaMovimientos");
    TMemTable years("TablaTemporal");
    designMovementTable(movements);
    designYearTable(years);
    const ChartSelection selection = incomeSelection(classIngresoProductos);
    const RegionalSettings settings = RegionalSettings::spanish();
    int computations = 0;
    QImage image;
    for (auto _ : state) {
        Boxes boxes("201", "210", [&] {
            computeYearlyTotals(boxes.desdeText(), boxes.hastaText(), selection, movements, years, file);
            ++computations;
        });
        boxes.setDesdeText("2015");
        image = renderChartImage(barsOfYearTable(years), ChartStyle::income(), settings);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (computations != 2 * static_cast<int>(state.iterations()) || years.RecordCount() != 10 ||
        image.size() != chartSize)
        state.SkipWithError("the keystroke did not compute twice over ten years");
    state.counters["computations"] = benchmark::Counter(computations, benchmark::Counter::kAvgIterations);
}

void oneComputation(benchmark::State& state) {
    const std::string file = movementFile(static_cast<std::size_t>(state.range(0)));
    TMemTable movements("TablaMovimientos");
    TMemTable years("TablaTemporal");
    designMovementTable(movements);
    designYearTable(years);
    const ChartSelection selection = incomeSelection(classVentas);
    for (auto _ : state)
        computeYearlyTotals("2015", "2024", selection, movements, years, file);
    state.counters["movements"] = movements.RecordCount();
}

// What the computation spends in the reader: emptying the table and loading the file.
void loadOnly(benchmark::State& state) {
    const std::string file = movementFile(static_cast<std::size_t>(state.range(0)));
    TMemTable movements("TablaMovimientos");
    designMovementTable(movements);
    for (auto _ : state) {
        emptyTable(movements);
        LoadTextFile(movements, file);
    }
    state.counters["movements"] = movements.RecordCount();
}

// The chart repaint alone, ten bars.
void chartRepaint(benchmark::State& state) {
    ensureOffscreenApplication();
    std::vector<ChartBar> bars;
    for (int year = 2015; year < 2025; ++year)
        bars.push_back({QString::number(year), 1234567.891 * (year - 2010)});
    for (auto _ : state) {
        const QImage image = renderChartImage(bars, ChartStyle::income(), RegionalSettings::spanish());
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(keystrokeInYearBox)
    ->Name("Chart/KeystrokeInYearBox")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(oneComputation)
    ->Name("Chart/OneComputation")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(loadOnly)->Name("Chart/LoadMovementFile")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(chartRepaint)->Name("Chart/Repaint673x377")->Unit(benchmark::kMillisecond);
