#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Field type codes, in the order of the file format's type-name table.
enum class FieldType : std::uint8_t {
    Unknown,
    String,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Bytes,
    VarBytes,
    AutoInc,
    Blob,
    Memo,
    Graphic,
    FmtMemo,
    ParadoxOle,
    dBaseOle,
    TypedBinary,
    Cursor,
    FixedChar,
    WideString,
    LargeInt,
    ADT,
    Array,
    Reference,
    DataSet
};

// How a type's values are held and written.
enum class ValueKind : std::uint8_t {
    Text,    // escaped and quoted in the file; cut at the field size
    Binary,  // 6-bit text encoding in the file, kept in that form in memory too
    Date,    // whole days
    Float,   // double
    Integer, // signed, 32 or 64 bits
    Opaque,  // kept as the text it was read with (types the program never defines itself)
};

const char* fieldTypeName(FieldType type);
// Exact, case-sensitive lookup of a type name the reader accepts; nothing for unknown or refused names.
std::optional<FieldType> acceptedFieldType(std::string_view name);
ValueKind valueKindOf(FieldType type);
// Text types whose values are cut to the field's size.
bool isSizedText(FieldType type);

// One entry of a table's field definitions.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    std::uint16_t size = 0;
    bool required = false;

    bool operator==(const FieldDef&) const = default;
};
