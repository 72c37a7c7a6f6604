#pragma once

#include <vector>

#include "data/FieldTypes.h"

// Field layouts of the program's tables, in file column order.
namespace RecordLayouts {

const std::vector<FieldDef>& movement();      // FECHA TIPO DESC PESO VENDIDO PRECIOUNI PRECIOTOT
const std::vector<FieldDef>& product();       // NOMBRE TIPO
const std::vector<FieldDef>& productReport(); // PRODUCTO UNIKG TIPOUNIDAD
const std::vector<FieldDef>& chartYear();     // ANIO VALOR

} // namespace RecordLayouts

// Movement type codes and product unit codes as stored.
namespace MovementType {
inline constexpr const char* Intake = "I";
inline constexpr const char* Sale = "V";
inline constexpr const char* OtherIncome = "O";
inline constexpr const char* Expense = "G";
} // namespace MovementType

namespace ProductUnit {
inline constexpr const char* Units = "U";
inline constexpr const char* Kilograms = "K";
} // namespace ProductUnit

// The data files, relative to the working folder.
namespace DataFiles {
inline constexpr const char* Movements = "Movimientos.DATA";
inline constexpr const char* Products = "Productos.DATA";
inline constexpr const char* ReportExtract = "movtemp.DATA";
} // namespace DataFiles
