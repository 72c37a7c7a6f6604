#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "charts/core/ChartTables.h"
#include "cli/Commands.h"
#include "data/LocalDay.h"
#include "fiscal/books/YearlyResult.h"

// resultado [--desde AÑO] [--hasta AÑO] [--csv]
// Income, expenses and their difference per year, from the movements alone; by default the ten years up
// to this one, or from --desde up to this year (ten at most).
int runResultado(CommandContext& context) {
    std::optional<int> desde;
    std::optional<int> hasta;
    bool csv = false;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--csv") {
            csv = true;
            continue;
        }
        if (arg != "--desde" && arg != "--hasta")
            throw UsageError("argumento desconocido para resultado: " + arg);
        if (i + 1 >= args.size())
            throw UsageError("falta el valor de " + arg);
        int year = 0;
        try {
            year = readYear(args[++i]);
        } catch (const std::exception& error) {
            throw UsageError(error.what());
        }
        if (year < 1 || year > 9999)
            throw UsageError("el año " + args[i] + " no está entre 1 y 9999");
        (arg == "--desde" ? desde : hasta) = year;
    }
    if (!hasta)
        hasta = desde ? std::min(*desde + resultYearsAtMost - 1, std::max(*desde, yearOf(localToday())))
                      : yearOf(localToday());
    if (!desde)
        desde = std::max(1, *hasta - resultYearsAtMost + 1);
    if (*desde > *hasta)
        throw UsageError("--desde " + std::to_string(*desde) + " es posterior a --hasta " +
                         std::to_string(*hasta));
    if (*hasta - *desde + 1 > resultYearsAtMost)
        throw UsageError("el resultado abarca como mucho diez años");
    context.out << yearlyResultText(yearlyResult(*desde, *hasta), csv);
    context.out.flush();
    return exitOk;
}
