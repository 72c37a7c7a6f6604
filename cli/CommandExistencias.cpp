/*
 * Prints the stock left from product intakes, per intake and per product, as aligned text or as
 * CSV. The arguments are parsed first, then the movement and product tables are loaded, and
 * stockOnHand turns both into one StockOnHand that either writer prints without altering it. The
 * writers differ in more than layout: the text shows just what is left of each product, while the
 * CSV also gives the quantities brought in and sold. The stream is checked once, after the chosen
 * writer has finished.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/CsvCells.h"
#include "cli/EntryArguments.h"
#include "cli/TextColumns.h"
#include "data/Errors.h"
#include "data/RegionalSettings.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/ValueText.h"
#include "entries/core/StockOnHand.h"

namespace {

// Beside an intake sold beyond what it brought in: the total does not net it against the others.
constexpr const char* oversoldMark = "(vendido de más: cuenta 0)";

struct StockArguments {
    FileText product; // empty for every product
    bool csv = false;
};

StockArguments readArguments(const std::vector<std::string>& args) {
    StockArguments read;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            // A repeated --csv changes nothing, while a repeated --producto replaces the earlier
            // name.
            read.csv = true;
        } else if (args[i] == "--producto" && i + 1 < args.size()) {
            // The pre-increment consumes the value, so whatever follows --producto is the name,
            // even "--csv". A --producto that comes last fails the i + 1 test and ends in the
            // usage error below.
            read.product = EntryArguments::tableText(args[++i], 40, "El nombre del producto");
        } else {
            throw UsageError("existencias admite solo --producto P y --csv");
        }
    }
    return read;
}

// Puts intakes and totals in one table under one header: a total has "TOTAL" where an intake has
// its date, and UNIDAD is filled for totals and left blank for intakes. With no intakes the header
// is still written.
void writeCsv(const StockOnHand& stock, std::ostream& out) {
    const auto row = [&out](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += ',';
            appendCsvCell(line, cells[i]);
        }
        out << line << "\r\n";
    };
    // The byte order mark has to be the first thing in the output, ahead of the header row.
    out << utf8ByteOrderMark;
    row({"FECHA", "PRODUCTO", "ENTRADA", "VENDIDO", "QUEDA", "UNIDAD"});
    for (const IntakeStock& intake : stock.intakes)
        row({formatDate(intake.date), guardedAgainstFormula(intake.product.toUtf8()),
             formatGeneral15(intake.broughtIn), formatGeneral15(intake.sold), formatGeneral15(intake.left),
             ""});
    for (const ProductStock& total : stock.products)
        row({"TOTAL", guardedAgainstFormula(total.product.toUtf8()), formatGeneral15(total.broughtIn),
             formatGeneral15(total.sold), formatGeneral15(total.left), total.unitName});
}

void writeText(const StockOnHand& stock, std::ostream& out) {
    // Numbers for reading take the system's decimal separator; writeCsv passes none, so its
    // figures don't follow this setting.
    const char separator = RegionalSettings::fromSystemLocale().decimalSeparator;
    const auto number = [separator](double value) { return formatGeneral15(value, separator); };
    // Returning here also skips the totals, so no product list is printed when there are no
    // intakes.
    if (stock.intakes.empty()) {
        out << "No hay ningún ingreso de producto.\n";
        return;
    }
    // One flag per column, true for the three that hold numbers. The sixth column has no heading,
    // as it carries just the oversold mark.
    TextColumns intakes({false, false, true, true, true, false});
    intakes.add({"Fecha", "Producto", "Entrada", "Vendido", "Queda"});
    for (const IntakeStock& intake : stock.intakes)
        intakes.add({formatDate(intake.date), intake.product.toUtf8(), number(intake.broughtIn),
                     number(intake.sold), number(intake.left), intake.oversold() ? oversoldMark : ""});
    out << intakes.text() << "\nQueda por producto:\n";
    TextColumns totals({false, true, false});
    for (const ProductStock& total : stock.products)
        totals.add({total.product.toUtf8(), number(total.left),
                    total.inCatalogue ? total.unitName : "(no está en el catálogo)"});
    out << totals.text();
}

} // namespace

// What is left of each intake and of each product, as the sale window would let it be sold.
int runExistencias(CommandContext& context) {
    const StockArguments arguments = readArguments(context.args);
    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    TMemTable products("TablaProductos");
    EntryArguments::loadProducts(products);
    const StockOnHand stock = stockOnHand(movements, products, arguments.product);
    if (arguments.csv)
        writeCsv(stock, context.out);
    else
        writeText(stock, context.out);
    // Buffered output may fail only when it is flushed, so the stream is tested after this and a
    // failed write becomes an error instead of exitOk.
    context.out.flush();
    if (!context.out)
        throw EFileError(msgWriteError);
    return exitOk;
}
