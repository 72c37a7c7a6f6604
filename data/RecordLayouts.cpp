#include "data/RecordLayouts.h"

namespace RecordLayouts {

const std::vector<FieldDef>& movement() {
    using namespace MovementFieldName;
    static const std::vector<FieldDef> layout = {
        {Fecha, FieldType::Date, 0, false},      {Tipo, FieldType::String, 2, false},
        {Desc, FieldType::String, 40, false},    {Peso, FieldType::Float, 0, false},
        {Vendido, FieldType::Float, 0, false},   {PrecioUni, FieldType::Float, 0, false},
        {PrecioTot, FieldType::Float, 0, false},
    };
    return layout;
}

const std::vector<FieldDef>& product() {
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

} // namespace RecordLayouts
