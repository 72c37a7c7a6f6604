/*
 * Parses the arguments of the two book commands and prints their result. Each command first sorts
 * its arguments into options and positional values, then checks the count, the year and the
 * quarter, and only then calls the fiscal code with the given inputs. A malformed argument throws
 * UsageError, so nothing is computed or written for it.
 */
#include "cli/BookCommands.h"

#include <ostream>

#include "charts/core/ChartTables.h"
#include "fiscal/books/BookWorkbook.h"
#include "fiscal/books/QuarterFigures.h"

namespace {

int yearArgument(const std::string& text) {
    int year = 0;
    try {
        year = readYear(text);
    } catch (const std::exception& error) {
        // The parser's failure is rethrown as a usage error, keeping its text, so that a mistyped
        // year counts as a badly written command.
        throw UsageError(error.what());
    }
    // A number can parse and still be out of range: 0 and 10000 are both refused here.
    if (year < 1 || year > 9999)
        throw UsageError("el año " + text + " no está entre 1 y 9999");
    return year;
}

int quarterArgument(const std::string& text) {
    // Exact match with a capital T: "3T" gives '3' - '0' = 3, while "3t" and "5T" are refused.
    if (text.size() == 2 && text[0] >= '1' && text[0] <= '4' && text[1] == 'T')
        return text[0] - '0';
    throw UsageError("el trimestre es 1T, 2T, 3T o 4T, no " + text);
}

} // namespace

int runLibrosWith(CommandContext& context, const BookInputs& inputs, Day today) {
    std::vector<std::string> positional;
    int lastQuarter = 4;
    std::string folder = ".";
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--hasta" || arg == "--salida") {
            // The value is the next argument, so an option in last place has none. The ++i below
            // consumes it, which keeps "2T" in "--hasta 2T" from being counted as a positional.
            if (i + 1 >= args.size())
                throw UsageError("falta el valor de " + arg);
            if (arg == "--hasta")
                lastQuarter = quarterArgument(args[++i]);
            else
                folder = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            throw UsageError("argumento desconocido para libros: " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    // Checked after the loop because options may stand before or after the year.
    if (positional.size() != 1)
        throw UsageError("libros necesita el año");
    const int year = yearArgument(positional[0]);
    context.out << writeBook(inputs.holder, inputs.movements, year, lastQuarter, today, folder, ".") << "\n";
    context.out.flush();
    return exitOk;
}

int runTrimestreWith(CommandContext& context, const BookInputs& inputs) {
    std::vector<std::string> positional;
    bool csv = false;
    for (const std::string& arg : context.args) {
        if (arg == "--csv")
            csv = true;
        else if (arg.rfind("--", 0) == 0)
            throw UsageError("argumento desconocido para trimestre: " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        throw UsageError("trimestre necesita el año y el trimestre (1T, 2T, 3T o 4T)");
    const int year = yearArgument(positional[0]);
    const int quarter = quarterArgument(positional[1]);
    context.out << quarterText(quarterFigures(inputs.holder, inputs.movements, year, quarter), csv);
    context.out.flush();
    return exitOk;
}
