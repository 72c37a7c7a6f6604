#include "charts/core/ChartSelection.h"

#include "data/RecordLayouts.h"

ChartSelection incomeSelection(std::string_view classText) {
    if (classText == classIngresoProductos)
        return {FileText(MovementType::Intake), "PESO", false, std::nullopt};
    if (classText == classVentas)
        return {FileText(MovementType::Sale), "PRECIOTOT", false, std::nullopt};
    if (classText == classOtros)
        return {FileText(MovementType::OtherIncome), "PRECIOTOT", false, std::nullopt};
    return {std::nullopt, {}, false, std::nullopt};
}

ChartSelection expenseSelection() {
    return {FileText(MovementType::Expense), "PRECIOTOT", false, std::nullopt};
}

ChartSelection productSelection(std::optional<FileText> productName) {
    return {FileText(MovementType::Intake), "PESO", true, std::move(productName)};
}

std::string unitLabelText(const std::optional<FileText>& productTipo) {
    return productTipo && *productTipo == ProductUnit::Kilograms ? "Kilógramos" : "Unidades";
}
