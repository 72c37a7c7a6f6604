/*
 * Moves movements between a table's fields and MovementRecord, with nullopt standing for a null
 * field in both directions. MovementFields works on the current record through the typed field
 * access, while MovementColumns reads stored values by position and leaves the cursor alone. Both
 * resolve field names once, in their constructors, into an array indexed by MovementColumn, so the
 * enum, the name list and movementColumnCount have to change together.
 */
#include "data/MovementRecord.h"

#include <stdexcept>

#include "data/RecordLayouts.h"
#include "data/TField.h"
#include "data/TMemTable.h"
#include "data/TypedValues.h"

const char* fieldNameOf(MovementColumn column) {
    using namespace MovementFieldName;
    // In the enum's order, since the column's value is the index: PrecioUni is 5 and picks the
    // sixth name. Too few names would still compile and leave null pointers at the end.
    static constexpr std::array<const char*, movementColumnCount> names = {Fecha,   Tipo,      Desc,     Peso,
                                                                           Vendido, PrecioUni, PrecioTot};
    return names[static_cast<std::size_t>(column)];
}

std::optional<double>& numberOf(MovementRecord& record, MovementColumn column) {
    switch (column) {
    case MovementColumn::Peso:
        return record.peso;
    case MovementColumn::Vendido:
        return record.vendido;
    case MovementColumn::PrecioUni:
        return record.precioUni;
    case MovementColumn::PrecioTot:
        return record.precioTot;
    // Fecha, Tipo and Desc end here, because their members are not numbers and there is no
    // reference to return.
    default:
        throw std::logic_error("not a numeric movement column");
    }
}

MovementFields::MovementFields(TMemTable& movements) : table_(movements) {
    // FindField leaves a null pointer for a field the table lacks, so construction succeeds and a
    // caller can test for the field with find().
    for (std::size_t c = 0; c < movementColumnCount; ++c)
        fields_[c] = movements.FindField(fieldNameOf(static_cast<MovementColumn>(c)));
}

TField& MovementFields::field(MovementColumn column) const {
    if (TField* found = find(column))
        return *found;
    // Reached only when the constructor found no such field; FieldByName is called for the error
    // it raises, which names the field the usual way.
    return table_.FieldByName(fieldNameOf(column));
}

std::optional<Day> MovementFields::date() const {
    return optionalDate(field(MovementColumn::Fecha));
}

std::optional<FileText> MovementFields::type() const {
    return optionalText(field(MovementColumn::Tipo));
}

std::optional<FileText> MovementFields::description() const {
    return optionalText(field(MovementColumn::Desc));
}

std::optional<double> MovementFields::number(MovementColumn column) const {
    return optionalNumber(field(column));
}

MovementRecord MovementFields::read() const {
    // Positional: the values must follow the member order of MovementRecord. The last four share
    // one type, so swapping two of them would compile and mix up quantities and prices.
    return {date(),
            type(),
            description(),
            number(MovementColumn::Peso),
            number(MovementColumn::Vendido),
            number(MovementColumn::PrecioUni),
            number(MovementColumn::PrecioTot)};
}

void MovementFields::write(const MovementRecord& record) const {
    // Fields are set one after another, and nothing here restores the earlier ones if a later one
    // throws.
    setOptionalDate(field(MovementColumn::Fecha), record.date);
    setOptionalText(field(MovementColumn::Tipo), record.type);
    setOptionalText(field(MovementColumn::Desc), record.description);
    setOptionalNumber(field(MovementColumn::Peso), record.peso);
    setOptionalNumber(field(MovementColumn::Vendido), record.vendido);
    setOptionalNumber(field(MovementColumn::PrecioUni), record.precioUni);
    setOptionalNumber(field(MovementColumn::PrecioTot), record.precioTot);
}

MovementColumns::MovementColumns(const TMemTable& movements) : table_(movements) {
    // FieldByName rather than FindField, so no pointer in the array is null and at() can
    // dereference without a check.
    for (std::size_t c = 0; c < movementColumnCount; ++c)
        fields_[c] = &movements.FieldByName(fieldNameOf(static_cast<MovementColumn>(c)));
}

MovementRecord MovementColumns::at(int index) const {
    const auto value = [&](MovementColumn column) {
        const TField& field = *fields_[static_cast<std::size_t>(column)];
        // The pair holds a reference to the table's field, not a copy, next to the value stored at
        // this position. The field is needed as well because it knows how to convert that value.
        return std::pair<const TField&, FieldValue>(field, table_.valueAt(index, field.Index()));
    };
    const auto date = [&](MovementColumn column) -> std::optional<Day> {
        const auto [field, stored] = value(column);
        // Null is tested before converting, so dateOf only sees real values; the two lambdas below
        // do the same.
        return stored.isNull ? std::nullopt : std::optional<Day>(field.dateOf(stored));
    };
    const auto text = [&](MovementColumn column) -> std::optional<FileText> {
        const auto [field, stored] = value(column);
        // An empty text that is not null comes back as an empty FileText, not as nullopt.
        return stored.isNull ? std::nullopt
                             : std::optional<FileText>(field.textOf(stored, table_.Settings()));
    };
    const auto number = [&](MovementColumn column) -> std::optional<double> {
        const auto [field, stored] = value(column);
        return stored.isNull ? std::nullopt : std::optional<double>(field.floatOf(stored));
    };
    return {date(MovementColumn::Fecha),      text(MovementColumn::Tipo),
            text(MovementColumn::Desc),       number(MovementColumn::Peso),
            number(MovementColumn::Vendido),  number(MovementColumn::PrecioUni),
            number(MovementColumn::PrecioTot)};
}

MovementRecord readMovement(TMemTable& movements) {
    // Looks the seven names up on each call; a loop over many records should keep one
    // MovementFields instead.
    return MovementFields(movements).read();
}

void writeMovement(TMemTable& movements, const MovementRecord& record) {
    MovementFields(movements).write(record);
}
