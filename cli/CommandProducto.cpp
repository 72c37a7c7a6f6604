/*
 * Adds one product, with its name and unit, to the catalogue. The record is appended and posted to
 * the loaded table, and applyCatalogue then takes that table to the products file.
 */
#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/Errors.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/IntakeSteps.h"

// A product typed into the catalogue grid and saved with "Aplicar".
int runProducto(CommandContext& context) {
    using namespace EntryArguments;
    // Must come first, as args[0] and args[1] are read without a further check.
    requireCount(context.args, 2, "NOMBRE U|K");
    const FileText name = tableText(context.args[0], 40, "El nombre del producto");
    const std::string& unit = context.args[1];
    // The comparison is exact, so a lower-case "k" is refused.
    if (unit != ProductUnit::Units && unit != ProductUnit::Kilograms)
        throw ZalvoError("La unidad del producto es U (unidades) o K (kilogramos), no \"" + unit + "\".");

    TMemTable products("TablaProductos");
    loadProducts(products);
    products.Append();
    writeProduct(products, {name, FileText::fromUtf8(unit)});
    products.Post();
    applyCatalogue(products, DataFiles::Products, context.keeper);
    return exitOk;
}
