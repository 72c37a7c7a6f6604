/*
 * Sets or clears the fiscal details attached to one movement, chosen by its number. readArguments
 * turns the options into a DetailInput or a clear request, never both; the movements are then
 * loaded and handed, with that result, to clearMovementDetail or setMovementDetail, which work on
 * the current folder. The confirmation is printed after the step has returned, so a step that
 * throws leaves no success message behind.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "fiscal/core/FiscalSteps.h"

namespace {

constexpr const char* usage =
    "fiscal N [--nif NIF] [--nombre TEXTO] [--factura TEXTO] [--concepto CÓDIGO] [--tipo-iva TIPO] "
    "[--cuota-iva IMPORTE] [--compensacion 12|10,5] [--importe-compensacion IMPORTE] [--retencion TIPO] "
    "[--importe-retencion IMPORTE] [--borrar]";

struct FiscalArguments {
    int number = 0;
    bool clear = false;
    DetailInput input;
};

FiscalArguments readArguments(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError(usage);
    FiscalArguments read;
    // The movement number has to come first: "fiscal --borrar 3" tries to read "--borrar" as the
    // position.
    read.number = EntryArguments::position(args[0]);
    bool anyDetail = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (option == "--borrar") {
            read.clear = true;
            continue;
        }
        // An option in last place has nothing to take as its value.
        if (i + 1 >= args.size())
            throw UsageError(usage);
        // The next argument is taken as it stands, even if it looks like an option: "--nif
        // --borrar" gives a tax id of "--borrar" and requests no clearing.
        const std::string& value = args[++i];
        DetailInput& in = read.input;
        // Set before the option is recognised, which does no harm because an unknown one throws
        // below.
        anyDetail = true;
        if (option == "--nif")
            in.taxId = value;
        else if (option == "--nombre")
            in.name = EntryArguments::tableText(value, 40, "El nombre");
        else if (option == "--factura")
            in.invoice = EntryArguments::tableText(value, 41, "La factura");
        else if (option == "--concepto")
            in.conceptCode = value;
        else if (option == "--tipo-iva")
            in.vatRate = EntryArguments::number(value);
        else if (option == "--cuota-iva")
            in.vat = EntryArguments::number(value);
        else if (option == "--compensacion")
            in.compensationRate = EntryArguments::number(value);
        else if (option == "--importe-compensacion")
            in.compensation = EntryArguments::number(value);
        else if (option == "--retencion")
            in.withholdingRate = EntryArguments::number(value);
        else if (option == "--importe-retencion")
            in.withholding = EntryArguments::number(value);
        else
            throw UsageError(usage);
    }
    // Checked after the loop so that the order doesn't matter: "3 --borrar --nif X" and "3 --nif X
    // --borrar" are both refused.
    if (read.clear && anyDetail)
        throw UsageError("fiscal N --borrar no admite otras opciones");
    return read;
}

} // namespace

// Sets or removes the fiscal details of movement N; nothing is written on any error.
int runFiscal(CommandContext& context) {
    const FiscalArguments read = readArguments(context.args);
    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    if (read.clear) {
        // The removal runs while the message is being chosen; its result tells whether there were
        // details to remove, and finding none still ends with exitOk.
        context.out << (clearMovementDetail(".", movements, read.number, context.keeper)
                            ? "Datos fiscales del movimiento " + std::to_string(read.number) + " borrados.\n"
                            : "El movimiento " + std::to_string(read.number) + " no tenía datos fiscales.\n");
        return exitOk;
    }
    setMovementDetail(".", movements, read.number, read.input, context.keeper);
    context.out << "Datos fiscales del movimiento " << read.number << " guardados en "
                << DataFiles::FiscalDetails << ".\n";
    return exitOk;
}
