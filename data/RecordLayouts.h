#pragma once

#include <string_view>
#include <vector>

#include "data/FieldTypes.h"

// The field names of the program's tables, spelt once: code names a field through these, so a misspelt
// name does not build.
namespace MovementFieldName {
inline constexpr const char* Fecha = "FECHA";
inline constexpr const char* Tipo = "TIPO";
inline constexpr const char* Desc = "DESC";
inline constexpr const char* Peso = "PESO";
inline constexpr const char* Vendido = "VENDIDO";
inline constexpr const char* PrecioUni = "PRECIOUNI";
inline constexpr const char* PrecioTot = "PRECIOTOT";
} // namespace MovementFieldName

namespace ProductFieldName {
inline constexpr const char* Nombre = "NOMBRE";
inline constexpr const char* Tipo = "TIPO";
} // namespace ProductFieldName

namespace ProductReportFieldName {
inline constexpr const char* Producto = "PRODUCTO";
inline constexpr const char* UniKg = "UNIKG";
inline constexpr const char* TipoUnidad = "TIPOUNIDAD";
} // namespace ProductReportFieldName

namespace ChartYearFieldName {
inline constexpr const char* Anio = "ANIO";
inline constexpr const char* Valor = "VALOR";
} // namespace ChartYearFieldName

namespace HolderFieldName {
inline constexpr const char* Nif = "NIF";
inline constexpr const char* Nombre = "NOMBRE";
inline constexpr const char* Actividad = "ACTIVIDAD";
inline constexpr const char* Epigrafe = "EPIGRAFE";
inline constexpr const char* Iva = "IVA";
inline constexpr const char* Irpf = "IRPF";
} // namespace HolderFieldName

// A fiscal detail's own fields, after the seven of the movement it is tied to.
namespace FiscalFieldName {
inline constexpr const char* Orden = "ORDEN";
inline constexpr const char* Nif = "NIF";
inline constexpr const char* Nombre = "NOMBRE";
inline constexpr const char* Serie = "SERIE";
inline constexpr const char* Numero = "NUMERO";
inline constexpr const char* Concepto = "CONCEPTO";
inline constexpr const char* Compens = "COMPENS";
inline constexpr const char* ImpComp = "IMPCOMP";
inline constexpr const char* TipoIva = "TIPOIVA";
inline constexpr const char* CuotaIva = "CUOTAIVA";
inline constexpr const char* TipoRet = "TIPORET";
inline constexpr const char* ImpRet = "IMPRET";
} // namespace FiscalFieldName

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
