/*
 * Works out how much of each intake can still be sold and totals it per product. stockOnHand walks
 * the movements once, keeping each matching intake and adding it to its product, then rounds the
 * totals and looks up the units in the catalogue. Quantities left are tested with saleWithinStock,
 * which recordSale also uses. Both tables are walked by moving their current record, so a caller
 * must not count on where it stood before.
 */
#include "entries/core/StockOnHand.h"

#include <cmath>
#include <map>

#include "data/MovementRecord.h"
#include "data/ProductRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/SaleStep.h"

namespace {

double as15Digits(double value) {
    return parseDecimal(formatGeneral15(value), '.').value_or(value);
}

// The 15-digit number next to `value` (upwards or downwards).
double next15Digits(double value, int direction) {
    // Zero has no logarithm from which to find its last digit's place.
    if (value == 0)
        return value;
    // One unit in the 15th significant digit: for 123.4 the exponent is 2, so the unit is 10^-12.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 14);
    return as15Digits(value + direction * unit);
}

} // namespace

double sellableQuantity(double stock, double sold) {
    // Rounding removes the noise of the subtraction: 0.3 - 0.1 is 0.19999999999999998 as a double
    // and becomes 0.2 here.
    double left = as15Digits(stock - sold);
    // The difference of two 15-digit numbers may round above what the check allows.
    for (int step = 0; step < 4 && !saleWithinStock(left, sold, stock); ++step)
        left = next15Digits(left, -1);
    return left;
}

StockOnHand stockOnHand(TMemTable& movements, TMemTable& catalogue, const FileText& product) {
    StockOnHand stock;
    std::map<FileText, std::size_t> productIndex;
    const MovementFields intakes(movements);
    for (movements.First(); !movements.Eof(); movements.Next()) {
        if (intakes.type() != FileText(MovementType::Intake))
            continue;
        const FileText name = intakes.description().value_or(FileText());
        if (!product.empty() && name != product)
            continue;
        IntakeStock intake;
        intake.date = intakes.date().value_or(Day{});
        intake.product = name;
        const std::optional<double> peso = intakes.number(MovementColumn::Peso);
        const std::optional<double> vendido = intakes.number(MovementColumn::Vendido);
        intake.broughtIn = peso.value_or(0);
        intake.sold = vendido.value_or(0);
        intake.left = peso && vendido ? sellableQuantity(intake.broughtIn, intake.sold) : 0;
        // The map keeps positions, not pointers, since push_back may move the products. The size
        // before the push is the position the new product will get.
        auto [place, added] = productIndex.try_emplace(name, stock.products.size());
        if (added)
            stock.products.push_back(ProductStock{name, 0, 0, 0, false, {}});
        ProductStock& total = stock.products[place->second];
        total.broughtIn += intake.broughtIn;
        total.sold += intake.sold;
        // Intakes with 5 and -2 left give their product 5, not 3.
        total.left += intake.oversold() ? 0 : intake.left;
        stock.intakes.push_back(std::move(intake));
    }
    const ProductFields products(catalogue);
    for (ProductStock& total : stock.products) {
        total.broughtIn = as15Digits(total.broughtIn);
        total.sold = as15Digits(total.sold);
        total.left = as15Digits(total.left);
        // The first catalogue record with the exact name decides the unit; without one,
        // inCatalogue stays false and unitName empty.
        for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
            if (products.name().value_or(FileText()) == total.product) {
                total.inCatalogue = true;
                total.unitName =
                    products.unit() == FileText(ProductUnit::Kilograms) ? "Kilógramos" : "Unidades";
                break;
            }
        }
    }
    return stock;
}
