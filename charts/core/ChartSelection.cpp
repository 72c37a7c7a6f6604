/*
 * Turns a chart's choice into the filter that scanMovementLines and walkMovementTable apply to
 * movements, and picks the unit label for a product.
 */
#include "charts/core/ChartSelection.h"

#include "data/RecordLayouts.h"

ChartSelection incomeSelection(std::string_view classText) {
    if (classText == classIngresoProductos)
        return {FileText(MovementType::Intake), MovementColumn::Peso, false, std::nullopt};
    if (classText == classVentas)
        return {FileText(MovementType::Sale), MovementColumn::PrecioTot, false, std::nullopt};
    if (classText == classOtros)
        return {FileText(MovementType::OtherIncome), MovementColumn::PrecioTot, false, std::nullopt};
    // With no type code both readers skip a movement before reaching its amount, so the column
    // given here is never read.
    return {std::nullopt, MovementColumn::PrecioTot, false, std::nullopt};
}

ChartSelection expenseSelection() {
    return {FileText(MovementType::Expense), MovementColumn::PrecioTot, false, std::nullopt};
}

ChartSelection productSelection(std::optional<FileText> productName) {
    // A missing name still matches DESC, so it selects only intakes without one.
    return {FileText(MovementType::Intake), MovementColumn::Peso, true, std::move(productName)};
}

std::string unitLabelText(const std::optional<FileText>& productTipo) {
    return productTipo && *productTipo == ProductUnit::Kilograms ? "Kilógramos" : "Unidades";
}
