/*
 * Appends the movements of a CSV file to the stored ones, refusing by default a file with rows
 * that are already there. The CSV is parsed first, then the stored table is loaded and checked
 * with requireSavable, and rowsAlreadyStored compares the two unless --aunque-repetidos was given.
 * One repeated row stops the whole import, and the error names the lines of the CSV it came from.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "cli/MovementCsv.h"
#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/LocalDay.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "entries/core/MovementFile.h"
#include "entries/core/MovementImport.h"

namespace {

// "2, 5 a 9 y 12": every line, runs of consecutive lines as their ends.
std::string lineList(const std::vector<std::size_t>& lines) {
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i;
        while (end + 1 < lines.size() && lines[end + 1] == lines[end] + 1)
            ++end;
        runs.push_back(std::to_string(lines[i]) + (end > i ? " a " + std::to_string(lines[end]) : ""));
        i = end + 1;
    }
    std::string text;
    // The last run is joined with " y " and those between with ", "; a single run gets neither.
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " y " : ", ") + runs[i];
    return text;
}

void refuseRepeated(const MovementCsv& read, const std::vector<std::size_t>& repeated) {
    std::vector<std::size_t> lines;
    lines.reserve(repeated.size());
    for (std::size_t row : repeated)
        lines.push_back(read.lines[row]);
    const bool one = lines.size() == 1;
    throw ZalvoError(
        std::string(one ? "La línea " : "Las líneas ") + lineList(lines) +
        (one ? " es igual a un movimiento que ya está" : " son iguales a movimientos que ya están") + " en " +
        DataFiles::Movements +
        " (las siete columnas): parece que el fichero ya se importó. Si son movimientos nuevos "
        "(dos ventas iguales el mismo día pueden serlo), impórtelos con --aunque-repetidos. "
        "No se ha importado nada.");
}

} // namespace

// The CSV is read and checked whole before Movimientos.DATA is touched.
int runImportar(CommandContext& context) {
    std::vector<std::string> files;
    bool repeatedWanted = false;
    // Options and the file name may come in any order, since the number of files is checked after
    // the loop.
    for (const std::string& arg : context.args) {
        if (arg == "--aunque-repetidos")
            repeatedWanted = true;
        else if (arg.starts_with("--"))
            throw UsageError("opción desconocida de importar: " + arg);
        else
            files.push_back(arg);
    }
    if (files.size() != 1)
        throw UsageError("importar necesita exactamente un fichero CSV");
    const MovementCsv read = readMovementCsv(readWholeFile(files[0]), files[0], localToday());
    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    // Comes before the search for repeats, so a table that can't be saved is reported first and
    // --aunque-repetidos doesn't skip this check.
    requireSavable(movements, DataFiles::Movements, RecordLayouts::movement());
    if (!repeatedWanted) {
        const auto repeated = rowsAlreadyStored(movements, read.movements);
        if (!repeated.empty())
            refuseRepeated(read, repeated);
    }
    appendMovements(movements, read.movements, DataFiles::Movements, context.keeper);
    const std::size_t count = read.movements.size();
    context.out << "Importados " << count << (count == 1 ? " movimiento" : " movimientos") << " en "
                << DataFiles::Movements << ".\n";
    // Tells the user which span of years the two-digit dates were placed in, so that a wrong
    // century can be noticed.
    if (read.twoDigitYears > 0)
        context.out << read.twoDigitYears << (read.twoDigitYears == 1 ? " fecha tenía" : " fechas tenían")
                    << " el año en dos cifras; se ha tomado entre " << read.earliestYear << " y "
                    << read.latestYear << ".\n";
    return exitOk;
}
