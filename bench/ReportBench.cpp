// The reports on a million movements: the movements report of one year (about a tenth of the file)
// extracted and laid out, its PDF, and the products report with 200 products.
#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <memory>

#include "bench/MovementGenerator.h"
#include "bench/ReportBenchContext.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "offscreen/HiddenGuiApplication.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportPipeline.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPainter.h"

namespace {

constexpr std::size_t movementCount = 1000000;

// A scratch working folder with the generated movement file and, for the products report, a catalogue.
std::filesystem::path reportFolder() {
    // The lambda runs on the first call only; later calls return the same folder with its files
    // already in place.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "zalvo-report-bench";
        std::filesystem::create_directories(path);
        // Overwriting lets a run start over a folder that an earlier one left behind.
        std::filesystem::copy_file(movementFile(movementCount), path / DataFiles::Movements,
                                   std::filesystem::copy_options::overwrite_existing);
        TMemTable products("TProd");
        products.addFields(RecordLayouts::product());
        products.Open();
        appendProducts(products, 200);
        CopyKeeper keeper;
        SaveTextFile(products, (path / DataFiles::Products).string(), keeper);
        return path;
    }();
    return folder;
}

// The year in the middle of the generated file.
std::string middleYear() {
    // Movements are generated in date order, so the record at half the count, number 500000 here,
    // falls near the middle of the ten years. This loads the whole file, which is why the
    // benchmarks call it before their timed loop.
    TMemTable movements("TablaMovimientos");
    LoadTextFile(movements, (reportFolder() / DataFiles::Movements).string());
    movements.moveTo(movements.RecordCount() / 2);
    return std::to_string(yearOf(movements.FieldByName("FECHA").AsDate()));
}

struct Run {
    int rows = 0;
    int pages = 0;
};

// One whole report from files to pages: opens empty tables, lets the pipeline fill them from
// reportFolder, and lays the result out in the callback. An empty pdf path skips the writing. The
// tables are made anew on each call, so no rows carry over between iterations.
Run runReport(ReportKind kind, const std::string& year, const QString& pdf) {
    // Qt needs an application object before it can measure text with fonts.
    ensureHiddenGuiApplication();
    const RegionalSettings settings = RegionalSettings::spanish();
    const bool products = kind == ReportKind::Products;
    // The same flag picks the row layout here and the template in the callback; the two must
    // agree, since the template is laid out over rows of this shape.
    const auto& rowLayout = products ? RecordLayouts::productReport() : RecordLayouts::movement();
    auto movements = makeOpenTable("TablaMovimientos", RecordLayouts::movement(), settings);
    auto catalogue = makeOpenTable("TProd", RecordLayouts::product(), settings);
    // extract and reportTable share a name and a layout but are separate tables; the pipeline
    // takes both, and the layout reads the second.
    auto extract = makeOpenTable("TablaMovTemp", rowLayout, settings);
    auto reportTable = makeOpenTable("TablaMovTemp", rowLayout, settings);
    Run run;
    runReportPipeline(kind, {year, {}}, {*movements, *extract, catalogue.get()}, *reportTable, reportFolder(),
                      [&] {
                          // The context holds only a pointer to the measurer, so the measurer has
                          // to live until the layout is done.
                          const QtTextMeasurer measurer;
                          const LayoutContext context = benchLayoutContext(measurer);
                          const auto design = std::make_shared<const ReportTemplate>(
                              products ? ReportTemplates::products() : ReportTemplates::movements());
                          const LaidOutReport report = layoutReport(design, *reportTable, context);
                          if (!pdf.isEmpty())
                              writeReportPdf(report, pdf);
                          // The report ends with the callback, so its figures are copied out; they
                          // stay 0 if the callback does not run.
                          run.rows = report.detailRows;
                          run.pages = static_cast<int>(report.pages.size());
                      });
    return run;
}

void movementsReportLayout(benchmark::State& state) {
    // The first call also builds the scratch folder and the movement file, which keeps that work
    // out of the timing.
    const std::string year = middleYear();
    Run run;
    for (auto _ : state)
        run = runReport(ReportKind::Movements, year, {});
    state.counters["rows"] = run.rows;
    state.counters["pages"] = run.pages;
}

void movementsReportPdf(benchmark::State& state) {
    const std::string year = middleYear();
    // Each pass writes to this same path, and the size counter reads the file after the last one.
    const QString pdf = QString::fromStdString((reportFolder() / "informe.pdf").string());
    Run run;
    for (auto _ : state)
        run = runReport(ReportKind::Movements, year, pdf);
    state.counters["rows"] = run.rows;
    state.counters["pages"] = run.pages;
    state.counters["pdfMB"] = static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / 1e6;
}

void productsReport(benchmark::State& state) {
    const std::string year = middleYear();
    Run run;
    for (auto _ : state)
        run = runReport(ReportKind::Products, year, {});
    state.counters["rows"] = run.rows;
}

} // namespace

// A single iteration, so each figure is one complete pass and not an average.
BENCHMARK(movementsReportLayout)
    ->Name("Report/MovementsOfAYear/ExtractAndLayout")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(movementsReportPdf)
    ->Name("Report/MovementsOfAYear/ExtractLayoutAndPdf")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(productsReport)->Name("Report/Products200")->Iterations(1)->Unit(benchmark::kMillisecond);
