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

const std::vector<FieldDef>& holder() {
    static const std::vector<FieldDef> layout = {
        {"NIF", FieldType::String, 9, false},       {"NOMBRE", FieldType::String, 40, false},
        {"ACTIVIDAD", FieldType::String, 3, false}, {"EPIGRAFE", FieldType::String, 4, false},
        {"IVA", FieldType::String, 7, false},       {"IRPF", FieldType::String, 8, false},
    };
    return layout;
}

const std::vector<FieldDef>& fiscalDetail() {
    static const std::vector<FieldDef> layout = [] {
        std::vector<FieldDef> fields = movement();
        const std::vector<FieldDef> details = {
            {"ORDEN", FieldType::Integer, 0, false},  {"NIF", FieldType::String, 9, false},
            {"NOMBRE", FieldType::String, 40, false}, {"SERIE", FieldType::String, 20, false},
            {"NUMERO", FieldType::String, 20, false}, {"CONCEPTO", FieldType::String, 3, false},
            {"COMPENS", FieldType::Float, 0, false},  {"IMPCOMP", FieldType::Float, 0, false},
            {"TIPOIVA", FieldType::Float, 0, false},  {"CUOTAIVA", FieldType::Float, 0, false},
            {"TIPORET", FieldType::Float, 0, false},  {"IMPRET", FieldType::Float, 0, false},
        };
        fields.insert(fields.end(), details.begin(), details.end());
        return fields;
    }();
    return layout;
}

} // namespace RecordLayouts
