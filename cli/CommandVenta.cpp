#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/SaleStep.h"

// The sale window's "Aceptar" with the movement sold from given by its position in the file, the row
// the window's list would have selected.
int runVenta(CommandContext& context) {
    using namespace EntryArguments;
    requireCount(context.args, 4, "FECHA N CANTIDAD PRECIO");
    const std::string& date = dateText(context.args[0]);
    const int position = EntryArguments::position(context.args[1]);
    const double quantity = number(context.args[2]);
    const double unitPrice = number(context.args[3]);

    TMemTable movements("TablaMovimientos");
    loadMovements(movements);
    if (position > movements.RecordCount())
        throw ZalvoError("No hay movimiento en la posición " + context.args[1] + ": " + DataFiles::Movements +
                         " tiene " + std::to_string(movements.RecordCount()) + ".");
    movements.moveTo(position - 1);
    if (recordSale(movements, quantity, unitPrice, date, DataFiles::Movements, context.keeper) ==
        SaleResult::ExceedsStock)
        throw ZalvoError(msgSaleExceedsStock);
    return exitOk;
}
