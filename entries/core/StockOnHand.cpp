#include "entries/core/StockOnHand.h"

#include <cmath>
#include <map>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/SaleStep.h"

namespace {

double as15Digits(double value) {
    return parseDecimal(formatGeneral15(value), '.').value_or(value);
}

// The 15-digit number next to `value` (upwards or downwards).
double next15Digits(double value, int direction) {
    if (value == 0)
        return value;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 14);
    return as15Digits(value + direction * unit);
}

} // namespace

double sellableQuantity(double stock, double sold) {
    double left = as15Digits(stock - sold);
    // The difference of two 15-digit numbers may round above what the check allows.
    for (int step = 0; step < 4 && !saleWithinStock(left, sold, stock); ++step)
        left = next15Digits(left, -1);
    return left;
}

StockOnHand stockOnHand(TMemTable& movements, TMemTable& catalogue, const FileText& product) {
    StockOnHand stock;
    std::map<FileText, std::size_t> productIndex;
    for (movements.First(); !movements.Eof(); movements.Next()) {
        if (movements.FieldByName("TIPO").IsNull() ||
            movements.FieldByName("TIPO").AsString() != MovementType::Intake)
            continue;
        const FileText name = movements.FieldByName("DESC").AsString();
        if (!product.empty() && name != product)
            continue;
        IntakeStock intake;
        intake.date =
            movements.FieldByName("FECHA").IsNull() ? Day{} : movements.FieldByName("FECHA").AsDate();
        intake.product = name;
        const TField& peso = movements.FieldByName("PESO");
        const TField& vendido = movements.FieldByName("VENDIDO");
        intake.broughtIn = peso.IsNull() ? 0 : peso.AsFloat();
        intake.sold = vendido.IsNull() ? 0 : vendido.AsFloat();
        intake.left = peso.IsNull() || vendido.IsNull() ? 0 : sellableQuantity(intake.broughtIn, intake.sold);
        auto [place, added] = productIndex.try_emplace(name, stock.products.size());
        if (added)
            stock.products.push_back(ProductStock{name, 0, 0, 0, false, {}});
        ProductStock& total = stock.products[place->second];
        total.broughtIn += intake.broughtIn;
        total.sold += intake.sold;
        total.left += intake.oversold() ? 0 : intake.left;
        stock.intakes.push_back(std::move(intake));
    }
    for (ProductStock& total : stock.products) {
        total.broughtIn = as15Digits(total.broughtIn);
        total.sold = as15Digits(total.sold);
        total.left = as15Digits(total.left);
        for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
            if (catalogue.FieldByName("NOMBRE").AsString() == total.product) {
                total.inCatalogue = true;
                total.unitName = catalogue.FieldByName("TIPO").AsString() == ProductUnit::Kilograms
                                     ? "Kilógramos"
                                     : "Unidades";
                break;
            }
        }
    }
    return stock;
}
