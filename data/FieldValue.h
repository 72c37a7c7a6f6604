#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "data/FileText.h"
#include "data/ValueText.h"

// One field's value in a pending record: NULL, or the member that its value kind uses
// (texts and binary values in `text`, the latter in the file's 6-bit text form, dates as day numbers and
// integers in `integer`, floats in `number`).
struct FieldValue {
    bool isNull = true;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;

    void clear() {
        isNull = true;
        integer = 0;
        number = 0;
        text.clear();
    }
};

// A value of unknown type, as grids and variant access hand it around.
using Variant = std::variant<std::monostate, FileText, double, std::int64_t, Day>;

inline bool isNullVariant(const Variant& value) {
    return std::holds_alternative<std::monostate>(value);
}
