#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/IntakeSteps.h"

// The intake window's "Aceptar" with the product picked by its exact name instead of a click.
int runIngresoProducto(CommandContext& context) {
    using namespace EntryArguments;
    requireCount(context.args, 3, "FECHA PRODUCTO CANTIDAD");
    const std::string& date = dateText(context.args[0]);
    const FileText name = tableText(context.args[1], 40, "El nombre del producto");
    const double quantity = number(context.args[2]);

    TMemTable products("TablaProductos");
    loadProducts(products);
    bool found = false;
    for (products.First(); !products.Eof() && !found; products.Next())
        found = products.FieldByName("NOMBRE").AsString() == name;
    if (!found)
        throw ZalvoError("El producto \"" + context.args[1] + "\" no está en " + DataFiles::Products +
                         " (se busca el nombre exacto, con mayúsculas y acentos): no se ha guardado nada.");

    TMemTable movements("TablaMovimientos");
    loadMovements(movements);
    recordIntake(movements, date, quantity, name, DataFiles::Movements);
    return exitOk;
}
