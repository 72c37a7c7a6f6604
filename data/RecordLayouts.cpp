/*
 * Defines the column layouts of the program's tables: name, type and size of the fields, in order.
 * Each function builds its list on the first call and returns a reference to that same static list
 * afterwards, so callers may keep the reference. Only string fields carry a size here; dates,
 * numbers and integers have 0. The layouts of kept data files are also what sameFields compares a
 * table against, so changing a name, type, size or position makes tables with the former fields
 * stop matching.
 */
#include "data/RecordLayouts.h"

namespace RecordLayouts {

const std::vector<FieldDef>& movement() {
    using namespace MovementFieldName;
    // The order is that of MovementColumn, which is described as the file's column order.
    static const std::vector<FieldDef> layout = {
        {Fecha, FieldType::Date, 0, false},      {Tipo, FieldType::String, 2, false},
        {Desc, FieldType::String, 40, false},    {Peso, FieldType::Float, 0, false},
        {Vendido, FieldType::Float, 0, false},   {PrecioUni, FieldType::Float, 0, false},
        {PrecioTot, FieldType::Float, 0, false},
    };
    return layout;
}

const std::vector<FieldDef>& product() {
    // The unit takes one character here, while the movement's Tipo has room for two.
    static const std::vector<FieldDef> layout = {
        {ProductFieldName::Nombre, FieldType::String, 40, false},
        {ProductFieldName::Tipo, FieldType::String, 1, false},
    };
    return layout;
}

const std::vector<FieldDef>& productReport() {
    static const std::vector<FieldDef> layout = {
        {ProductReportFieldName::Producto, FieldType::String, 40, false},
        {ProductReportFieldName::UniKg, FieldType::Float, 0, false},
        {ProductReportFieldName::TipoUnidad, FieldType::String, 20, false},
    };
    return layout;
}

const std::vector<FieldDef>& chartYear() {
    static const std::vector<FieldDef> layout = {
        {ChartYearFieldName::Anio, FieldType::Integer, 0, false},
        {ChartYearFieldName::Valor, FieldType::Float, 0, false},
    };
    return layout;
}

const std::vector<FieldDef>& holder() {
    // Codes are strings as well, so a value such as "012" keeps its leading zero. Nif and Nombre
    // have the same sizes, 9 and 40, as in fiscalDetail.
    static const std::vector<FieldDef> layout = {
        {HolderFieldName::Nif, FieldType::String, 9, false},
        {HolderFieldName::Nombre, FieldType::String, 40, false},
        {HolderFieldName::Actividad, FieldType::String, 3, false},
        {HolderFieldName::Epigrafe, FieldType::String, 4, false},
        {HolderFieldName::Iva, FieldType::String, 7, false},
        {HolderFieldName::Irpf, FieldType::String, 8, false},
    };
    return layout;
}

const std::vector<FieldDef>& fiscalDetail() {
    static const std::vector<FieldDef> layout = [] {
        // Starts from a copy of the movement layout, so a change there reaches this one too. The
        // seven movement fields keep positions 0 to 6, and MovementFields and MovementColumns can
        // find them by name in a table with this layout.
        std::vector<FieldDef> fields = movement();
        const std::vector<FieldDef> details = {
            {FiscalFieldName::Orden, FieldType::Integer, 0, false},
            {FiscalFieldName::Nif, FieldType::String, 9, false},
            {FiscalFieldName::Nombre, FieldType::String, 40, false},
            {FiscalFieldName::Serie, FieldType::String, 20, false},
            {FiscalFieldName::Numero, FieldType::String, 20, false},
            {FiscalFieldName::Concepto, FieldType::String, 3, false},
            {FiscalFieldName::Compens, FieldType::Float, 0, false},
            {FiscalFieldName::ImpComp, FieldType::Float, 0, false},
            {FiscalFieldName::TipoIva, FieldType::Float, 0, false},
            {FiscalFieldName::CuotaIva, FieldType::Float, 0, false},
            {FiscalFieldName::TipoRet, FieldType::Float, 0, false},
            {FiscalFieldName::ImpRet, FieldType::Float, 0, false},
        };
        // Appended after the movement fields: the twelve details take positions 7 (Orden) to 18
        // (ImpRet), 19 fields in all.
        fields.insert(fields.end(), details.begin(), details.end());
        return fields;
    }();
    return layout;
}

} // namespace RecordLayouts
