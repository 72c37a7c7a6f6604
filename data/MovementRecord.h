#pragma once

#include <array>
#include <optional>

#include "data/FileText.h"
#include "data/ValueText.h"

class TField;
class TMemTable;

// One movement as its table holds it. Any field of a stored movement may be without value (nullopt);
// an empty text is a value.
struct MovementRecord {
    std::optional<Day> date;             // FECHA
    std::optional<FileText> type;        // TIPO: "I", "V", "O" or "G"
    std::optional<FileText> description; // DESC
    std::optional<double> peso;          // quantity brought in
    std::optional<double> vendido;       // quantity sold
    std::optional<double> precioUni;     // unit price
    std::optional<double> precioTot;     // money

    bool operator==(const MovementRecord&) const = default;
};

// The movement fields, in file column order.
enum class MovementColumn { Fecha, Tipo, Desc, Peso, Vendido, PrecioUni, PrecioTot };
inline constexpr std::size_t movementColumnCount = 7;

const char* fieldNameOf(MovementColumn column);
// The member of a numeric column (Peso, Vendido, PrecioUni, PrecioTot); any other throws std::logic_error.
std::optional<double>& numberOf(MovementRecord& record, MovementColumn column);

// The movement fields of one table, found by name once (ignoring case, as FieldByName finds them), so
// a walk over many records looks nothing up again. A field the table lacks raises the table's
// field-not-found error when it is first used, not before. Reads give the current record (the pending
// one while editing) through the fields' typed access; the table must outlive this object and keep
// its fields.
class MovementFields {
public:
    explicit MovementFields(TMemTable& movements);

    std::optional<Day> date() const;
    std::optional<FileText> type() const;
    std::optional<FileText> description() const;
    // A numeric column's value, as read by AsFloat.
    std::optional<double> number(MovementColumn column) const;
    MovementRecord read() const;
    // Sets every field of the pending record: a value as its typed setter stores it, nullopt clears it.
    void write(const MovementRecord& record) const;

    // The field itself (raising the field-not-found error when the table lacks it), or null.
    TField& field(MovementColumn column) const;
    TField* find(MovementColumn column) const { return fields_[static_cast<std::size_t>(column)]; }

private:
    TMemTable& table_;
    std::array<TField*, movementColumnCount> fields_{};
};

// The movement fields of a table found by name once, for walks that read many records by position
// without moving the cursor (the tax books read every movement this way). A field the table lacks raises
// the table's field-not-found error here. Values read as the typed access reads them (a text that is no
// date or number throws the field's conversion error); the table must outlive this object.
class MovementColumns {
public:
    explicit MovementColumns(const TMemTable& movements);

    // The record at a position of the table's current ordering, as stored (a pending edit is not seen).
    MovementRecord at(int index) const;

private:
    const TMemTable& table_;
    std::array<const TField*, movementColumnCount> fields_{};
};

// The current movement of `movements`, and the pending one set whole; see MovementFields.
MovementRecord readMovement(TMemTable& movements);
void writeMovement(TMemTable& movements, const MovementRecord& record);
