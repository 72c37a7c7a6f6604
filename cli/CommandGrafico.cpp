#include <ostream>
#include <string>

#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearlyTotals.h"
#include "charts/render/ChartImage.h"
#include "cli/Commands.h"
#include "data/OutputFile.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"

// grafico ingresos|gastos|productos DESDE [--clase TEXTO] [--producto NOMBRE] [--png FICHERO]
// The same computation as the chart windows, for DESDE to DESDE + 9 as the two year boxes would hold
// them. The year table is printed even when the computation fails part-way (the rows the window would
// still show), then the failure ends the command.
namespace {

struct GraficoArguments {
    std::string kind;
    std::string desde;
    std::optional<std::string> clase;
    std::optional<std::string> producto;
    std::optional<std::string> png;
};

GraficoArguments parseArguments(const std::vector<std::string>& args) {
    GraficoArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError("falta el valor de " + arg);
            return args[++i];
        };
        if (arg == "--clase")
            parsed.clase = value();
        else if (arg == "--producto")
            parsed.producto = value();
        else if (arg == "--png")
            parsed.png = value();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        throw UsageError("grafico necesita el tipo (ingresos, gastos o productos) y el año DESDE");
    parsed.kind = positional[0];
    parsed.desde = positional[1];
    if (parsed.kind != "ingresos" && parsed.kind != "gastos" && parsed.kind != "productos")
        throw UsageError("tipo de gráfico desconocido: " + parsed.kind);
    if (parsed.clase && parsed.kind != "ingresos")
        throw UsageError("--clase solo vale para el gráfico de ingresos");
    if (parsed.producto.has_value() != (parsed.kind == "productos"))
        throw UsageError(parsed.producto ? "--producto solo vale para el gráfico de productos"
                                         : "el gráfico de productos necesita --producto NOMBRE");
    return parsed;
}

void printYearTable(const TMemTable& years, std::ostream& out) {
    for (int row = 0; row < years.RecordCount(); ++row)
        out << years.valueAt(row, 0).integer << ';' << formatGeneral15(years.valueAt(row, 1).number) << '\n';
}

} // namespace

int runGrafico(CommandContext& context) {
    const GraficoArguments args = parseArguments(context.args);
    // A name the picture may not replace is refused before anything is computed or printed.
    if (args.png)
        refuseOutputName(*args.png, ".");
    ChartSelection selection;
    ChartStyle style = ChartStyle::income();
    if (args.kind == "ingresos") {
        selection = incomeSelection(args.clase.value_or(classIngresoProductos));
    } else if (args.kind == "gastos") {
        selection = expenseSelection();
        style = ChartStyle::expenses();
    } else {
        selection = productSelection(FileText::fromUtf8(*args.producto));
        style = ChartStyle::products();
    }

    // The end box holds what the coupling writes into it; a start that is no number fails in the same
    // words as the box would.
    const std::string hasta = std::to_string(std::int64_t{readYear(args.desde)} + 9);
    TMemTable movements("TablaMovimientos");
    TMemTable years("TablaTemporal");
    designMovementTable(movements);
    designYearTable(years);
    try {
        computeYearlyTotals(args.desde, hasta, selection, movements, years);
    } catch (...) {
        printYearTable(years, context.out);
        context.out.flush();
        throw;
    }
    printYearTable(years, context.out);
    if (args.png)
        writeChartPng(years, style, RegionalSettings::fromSystemLocale(), *args.png);
    context.out.flush();
    return exitOk;
}
