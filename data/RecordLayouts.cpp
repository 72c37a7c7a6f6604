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

} // namespace RecordLayouts
