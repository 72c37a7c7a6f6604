#include "charts/core/ChartSelection.h"

#include "data/RecordLayouts.h"

ChartSelection incomeSelection(std::string_view classText) {
    if (classText == classIngresoProductos)
        return {MovementType::Intake, "PESO", false, std::nullopt};
    if (classText == classVentas)
        return {MovementType::Sale, "PRECIOTOT", false, std::nullopt};
    if (classText == classOtros)
        return {MovementType::OtherIncome, "PRECIOTOT", false, std::nullopt};
    return {std::nullopt, {}, false, std::nullopt};
}

ChartSelection expenseSelection() { return {MovementType::Expense, "PRECIOTOT", false, std::nullopt}; }

ChartSelection productSelection(std::optional<std::string> productName) {
    return {MovementType::Intake, "PESO", true, std::move(productName)};
}

std::string unitLabelText(const std::optional<std::string>& productTipo) {
    return productTipo && *productTipo == ProductUnit::Kilograms ? "Kilógramos" : "Unidades";
}
