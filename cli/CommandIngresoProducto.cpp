/*
 * Records the intake of an amount of a catalogued product on a given date. The product must match
 * a catalogue name exactly, and that is settled before the movements are loaded.
 */
#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/Errors.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/IntakeSteps.h"

// The intake window's "Aceptar" with the product picked by its exact name instead of a click.
int runIngresoProducto(CommandContext& context) {
    using namespace EntryArguments;
    const auto entry = datedEntry(context.args, "FECHA PRODUCTO CANTIDAD", "El nombre del producto");

    TMemTable products("TablaProductos");
    loadProducts(products);
    const ProductFields product(products);
    bool found = false;
    // Next runs once more after a match, before found ends the loop, so the cursor has already
    // left the matching record and product must not be read afterwards. A record without a name
    // compares as empty text.
    for (products.First(); !products.Eof() && !found; products.Next())
        found = product.name().value_or(FileText()) == entry.text;
    if (!found)
        throw ZalvoError("El producto \"" + context.args[1] + "\" no está en " + DataFiles::Products +
                         " (se busca el nombre exacto, con mayúsculas y acentos): no se ha guardado nada.");

    TMemTable movements("TablaMovimientos");
    loadMovements(movements);
    recordIntake(movements, entry.date, entry.amount, entry.text, DataFiles::Movements, context.keeper);
    return exitOk;
}
