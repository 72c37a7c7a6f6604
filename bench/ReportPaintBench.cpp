// Painting a long report: the movements report of 100,000 rows, laid out once, then written as a PDF
// and printed through a printer whose output is a file (as the preview prints). Only the painting and
// the writing are timed.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QString>

#include <filesystem>
#include <map>
#include <memory>

#include "bench/MovementGenerator.h"
#include "bench/ReportBenchContext.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "offscreen/HiddenGuiApplication.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPainter.h"
#include "reports/ui/ReportPreview.h"

namespace {

std::filesystem::path outputFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "zalvo-report-paint-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The movements report laid out over `rows` generated movements (kept for the whole run).
const LaidOutReport& movementsReport(std::size_t rows) {
    static std::map<std::size_t, std::unique_ptr<LaidOutReport>> reports;
    auto& report = reports[rows];
    if (!report) {
        ensureHiddenGuiApplication();
        auto table = makeOpenTable("TablaMovTemp", RecordLayouts::movement(), RegionalSettings::spanish());
        appendMovements(*table, rows);
        const QtTextMeasurer measurer;
        const LayoutContext context = benchLayoutContext(measurer);
        const auto design = std::make_shared<const ReportTemplate>(ReportTemplates::movements());
        report = std::make_unique<LaidOutReport>(layoutReport(design, *table, context));
    }
    return *report;
}

void setCounters(benchmark::State& state, const LaidOutReport& report, const std::filesystem::path& file) {
    state.counters["rows"] = report.detailRows;
    state.counters["pages"] = static_cast<double>(report.pages.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(report.detailRows),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void reportToPdf(benchmark::State& state) {
    const LaidOutReport& report = movementsReport(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path file = outputFolder() / "informe.pdf";
    for (auto _ : state)
        writeReportPdf(report, file.string());
    setCounters(state, report, file);
}

void reportToFilePrinter(benchmark::State& state) {
    const LaidOutReport& report = movementsReport(static_cast<std::size_t>(state.range(0)));
    const std::filesystem::path file = outputFolder() / "impreso.pdf";
    for (auto _ : state) {
        // Set up as the preview sets up its printer, with a file as its output.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(report.layoutTemplate->reportTitle));
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        ReportPreview::printReport(report, printer);
    }
    setCounters(state, report, file);
}

} // namespace

BENCHMARK(reportToPdf)->Name("Report/Pdf")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(reportToFilePrinter)
    ->Name("Report/FilePrinter")
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
