// zalvo-cli informe: the report dialogs' run (extraction, movtemp.DATA, the report window's load) with the
// preview replaced by a PDF of the pages, laid out one at a time. Built into its own library, as it needs Qt
// Gui.
#include <memory>
#include <ostream>

#include <QString>

#include "cli/Commands.h"
#include "data/LocalDay.h"
#include "data/OutputFile.h"
#include "data/RecordLayouts.h"
#include "offscreen/HiddenGuiApplication.h"
#include "reports/core/ReportLayout.h"
#include "reports/core/ReportPipeline.h"
#include "reports/core/ReportTables.h"
#include "reports/core/ReportTemplates.h"
#include "reports/paint/QtTextMeasurer.h"
#include "reports/paint/ReportPainter.h"

namespace {

struct ReportChoice {
    const char* name;
    ReportKind kind;
    int parameterCount;
    ReportTemplate (*design)();
};

const ReportChoice choices[] = {
    {"movimientos", ReportKind::Movements, 1, ReportTemplates::movements},
    {"ingresos", ReportKind::Income, 2, ReportTemplates::income},
    {"gastos", ReportKind::Expenses, 2, ReportTemplates::expenses},
    {"productos", ReportKind::Products, 1, ReportTemplates::products},
};

} // namespace

int runInforme(CommandContext& context) {
    std::vector<std::string> parameters;
    std::string pdfFile;
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        if (context.args[i] == "--pdf") {
            if (i + 1 >= context.args.size())
                throw UsageError("falta el fichero después de --pdf");
            pdfFile = context.args[++i];
        } else {
            parameters.push_back(context.args[i]);
        }
    }
    if (parameters.empty())
        throw UsageError("falta el informe: movimientos, ingresos, gastos o productos");
    const ReportChoice* choice = nullptr;
    for (const ReportChoice& candidate : choices)
        if (parameters[0] == candidate.name)
            choice = &candidate;
    if (!choice)
        throw UsageError("informe desconocido: " + parameters[0]);
    if (static_cast<int>(parameters.size()) - 1 != choice->parameterCount)
        throw UsageError(choice->parameterCount == 1 ? "el informe " + parameters[0] + " pide un año"
                                                     : "el informe " + parameters[0] + " pide dos fechas");
    if (pdfFile.empty())
        throw UsageError("falta --pdf FICHERO");
    // A name the PDF may not replace is refused before the extract is written.
    refuseOutputName(pdfFile, ".");

    // The same tables as the dialog and the report window, with the same regional settings.
    const RegionalSettings settings = RegionalSettings::fromSystemLocale();
    const bool products = choice->kind == ReportKind::Products;
    const auto& rowLayout = products ? RecordLayouts::productReport() : RecordLayouts::movement();
    auto movementTable =
        makeOpenTable(products ? "TMov" : "TablaMovimientos", RecordLayouts::movement(), settings);
    auto productTable = makeOpenTable("TProd", RecordLayouts::product(), settings);
    auto extract = makeOpenTable(products ? "TTemp" : "TablaMovTemp", rowLayout, settings);
    auto reportTable = makeOpenTable("TablaMovTemp", rowLayout, settings);

    ensureHiddenGuiApplication();
    int rows = 0;
    int pages = 0;
    runReportPipeline(
        choice->kind, {parameters[1], choice->parameterCount == 2 ? parameters[2] : std::string()},
        {*movementTable, *extract, productTable.get()}, *reportTable, {}, [&] {
            const QtTextMeasurer measurer;
            LayoutContext layout;
            layout.today = localToday();
            layout.settings = settings;
            layout.measurer = &measurer;
            // Page by page, so a long report needs the memory of a page beside the table.
            const auto report =
                streamReport(std::make_shared<const ReportTemplate>(choice->design()), *reportTable, layout);
            writeReportPdf(*report, pdfFile);
            rows = report->detailRows();
            pages = report->pageCount();
        });
    context.out << "Filas: " << rows << "\nP\u00e1ginas: " << pages << "\n";
    return exitOk;
}
