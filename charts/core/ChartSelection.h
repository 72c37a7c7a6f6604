#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/FileText.h"
#include "data/MovementRecord.h"

// Which movements a chart adds up and which of their fields. Texts are compared byte for byte,
// case counting and untrimmed, as they are stored.
struct ChartSelection {
    // The type code a movement must have; nothing: no movement counts and every total is 0.
    std::optional<FileText> tipo;
    // The field added for a counted movement (PESO or PRECIOTOT).
    MovementColumn added = MovementColumn::PrecioTot;
    // When set, DESC must also equal this optional text (both absent counts as equal).
    bool matchDesc = false;
    std::optional<FileText> desc;
};

// The income chart's classes, exactly as its class box lists them.
inline constexpr const char* classIngresoProductos = "Ingreso Productos";
inline constexpr const char* classVentas = "Ventas";
inline constexpr const char* classOtros = "Otros";

// Income by class: "Ingreso Productos" adds PESO of "I", "Ventas" PRECIOTOT of "V", "Otros" PRECIOTOT of
// "O"; any other text (lower case included) counts nothing.
ChartSelection incomeSelection(std::string_view classText);
// Expenses: PRECIOTOT of "G".
ChartSelection expenseSelection();
// Intakes of one product: PESO of "I" whose DESC equals the product's NOMBRE (absent with no product).
ChartSelection productSelection(std::optional<FileText> productName);

// The product chart's unit label: "Kilógramos" when the product's TIPO is exactly "K", else "Unidades"
// (no product included). UTF-8, as shown on screen.
std::string unitLabelText(const std::optional<FileText>& productTipo);
