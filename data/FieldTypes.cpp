/*
 * Maps field types to and from their names and sorts them into the kinds that decide how values
 * are held. Names and codes are tied together only by position in one table, which serves both
 * directions of lookup.
 */
#include "data/FieldTypes.h"

#include <array>

namespace {

// Each name sits at the index of its FieldType code, so an entry added or moved here needs the
// same change in the enum: Date is code 9 and typeNames[9].
constexpr std::array<const char*, 30> typeNames = {
    "Unknown",    "String",   "SmallInt", "Integer",    "Word",      "Boolean",     "Float",   "Currency",
    "BCD",        "Date",     "Time",     "DateTime",   "Bytes",     "VarBytes",    "AutoInc", "Blob",
    "Memo",       "Graphic",  "FmtMemo",  "ParadoxOle", "dBaseOle",  "TypedBinary", "Cursor",  "FixedChar",
    "WideString", "LargeInt", "ADT",      "Array",      "Reference", "DataSet"};

} // namespace

const char* fieldTypeName(FieldType type) {
    // A code past 29 makes at() throw std::out_of_range.
    return typeNames.at(static_cast<std::size_t>(type));
}

std::optional<FieldType> acceptedFieldType(std::string_view name) {
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (name == typeNames[i]) {
            const auto type = static_cast<FieldType>(i);
            // These four are in the table but are refused, with the same empty result as an
            // unknown name.
            if (type == FieldType::Unknown || type == FieldType::Cursor || type == FieldType::Reference ||
                type == FieldType::DataSet)
                return std::nullopt;
            return type;
        }
    }
    return std::nullopt;
}

ValueKind valueKindOf(FieldType type) {
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::FmtMemo:
    case FieldType::FixedChar:
    case FieldType::WideString:
        return ValueKind::Text;
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::ParadoxOle:
    case FieldType::dBaseOle:
    case FieldType::TypedBinary:
        return ValueKind::Binary;
    case FieldType::Date:
        return ValueKind::Date;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return ValueKind::Float;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        return ValueKind::Integer;
    // Boolean, Time, DateTime, ADT and Array land here, as do the types acceptedFieldType refuses.
    default:
        return ValueKind::Opaque;
    }
}

bool isSizedText(FieldType type) {
    return type == FieldType::String || type == FieldType::FixedChar || type == FieldType::WideString;
}
