#pragma once

#include <string_view>
#include <vector>

#include "data/FieldTypes.h"

// Field layouts of the program's tables, in file column order.
namespace RecordLayouts {

const std::vector<FieldDef>& movement();      // FECHA TIPO DESC PESO VENDIDO PRECIOUNI PRECIOTOT
const std::vector<FieldDef>& product();       // NOMBRE TIPO
const std::vector<FieldDef>& productReport(); // PRODUCTO UNIKG TIPOUNIDAD
const std::vector<FieldDef>& chartYear();     // ANIO VALOR
// The tax books' files: who keeps them, and the details of each sale, income and expense, tied to the
// movement by its seven stored values (FECHA..PRECIOTOT) and ORDEN, its place among equal movements.
const std::vector<FieldDef>& holder();       // NIF NOMBRE ACTIVIDAD EPIGRAFE IVA IRPF
const std::vector<FieldDef>& fiscalDetail(); // FECHA..PRECIOTOT ORDEN NIF NOMBRE SERIE NUMERO CONCEPTO ...
// The layout of a data file by its name (one of DataFiles::kept()); nullptr for any other name.
const std::vector<FieldDef>* ofDataFile(std::string_view dataFileName);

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
inline constexpr const char* Holder = "Titular.DATA";
inline constexpr const char* FiscalDetails = "Fiscal.DATA";
// The files writers replace and keep copies of, in the order they are listed.
inline constexpr const char* kept[] = {Movements, Products, Holder, FiscalDetails};
} // namespace DataFiles
