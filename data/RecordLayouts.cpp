#include "data/RecordLayouts.h"

namespace RecordLayouts {

const std::vector<FieldDef>& movement() {
    static const std::vector<FieldDef> layout = {
        {"FECHA", FieldType::Date, 0, false},      {"TIPO", FieldType::String, 2, false},
        {"DESC", FieldType::String, 40, false},    {"PESO", FieldType::Float, 0, false},
        {"VENDIDO", FieldType::Float, 0, false},   {"PRECIOUNI", FieldType::Float, 0, false},
        {"PRECIOTOT", FieldType::Float, 0, false},
    };
    return layout;
}

const std::vector<FieldDef>& product() {
    static const std::vector<FieldDef> layout = {
        {"NOMBRE", FieldType::String, 40, false},
        {"TIPO", FieldType::String, 1, false},
    };
    return layout;
}

const std::vector<FieldDef>& productReport() {
    static const std::vector<FieldDef> layout = {
        {"PRODUCTO", FieldType::String, 40, false},
        {"UNIKG", FieldType::Float, 0, false},
        {"TIPOUNIDAD", FieldType::String, 20, false},
    };
    return layout;
}

const std::vector<FieldDef>& chartYear() {
    static const std::vector<FieldDef> layout = {
        {"ANIO", FieldType::Integer, 0, false},
        {"VALOR", FieldType::Float, 0, false},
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

const std::vector<FieldDef>* ofDataFile(std::string_view dataFileName) {
    if (dataFileName == DataFiles::Movements)
        return &movement();
    if (dataFileName == DataFiles::Products)
        return &product();
    if (dataFileName == DataFiles::Holder)
        return &holder();
    if (dataFileName == DataFiles::FiscalDetails)
        return &fiscalDetail();
    return nullptr;
}

} // namespace RecordLayouts
