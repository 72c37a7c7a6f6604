/*
 * Finds the rows of an import that the table already holds, and appends rows to it. Both sides are
 * compared through a text key made of the seven fields, built by keyOf for a row and by
 * keyOfRecord for a stored record, so the two must keep the same field order and the same formats.
 * appendMovements does not look for repeated rows itself: a caller that wants them refused has to
 * ask rowsAlreadyStored first.
 */
#include "entries/core/MovementImport.h"

#include <array>
#include <unordered_set>

#include "data/MovementRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "entries/core/MovementFile.h"

namespace {

// Each field as the file writes it, marked so that no value can run into the next one and a field
// without value differs from every value.
void appendKeyPart(std::string& key, const std::optional<std::string>& text) {
    if (!text) {
        key += "-;";
        return;
    }
    // The length in front keeps neighbours apart: "ab" then "c" gives 2:ab1:c, while "a" then "bc"
    // gives 1:a2:bc.
    key += std::to_string(text->size()) + ":" + *text;
}

std::optional<std::string> dateText(const std::optional<Day>& day) {
    return day ? std::optional(formatDate(*day)) : std::nullopt;
}

std::optional<std::string> numberText(const std::optional<double>& number) {
    return number ? std::optional(formatGeneral15(*number)) : std::nullopt;
}

std::string keyOf(const MovementValues& row) {
    std::string key;
    appendKeyPart(key, dateText(row.date));
    appendKeyPart(key, std::string(row.type.bytes()));
    appendKeyPart(key, std::string(row.description.bytes()));
    for (const auto& number : {row.peso, row.vendido, row.precioUni, row.precioTot})
        appendKeyPart(key, numberText(number));
    return key;
}

std::string keyOfRecord(const TMemTable& movements, int record,
                        const std::array<int, movementColumnCount>& fields) {
    std::string key;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const FieldValue value = movements.valueAt(record, fields[f]);
        if (value.isNull) {
            appendKeyPart(key, std::nullopt);
        } else if (f == 0) {
            // The table holds the date as a count of days; it is wrapped in a Day so that
            // formatDate writes it just as keyOf does.
            appendKeyPart(key, formatDate(Day{std::chrono::days{value.integer}}));
        } else if (f <= 2) {
            appendKeyPart(key, value.text);
        } else {
            appendKeyPart(key, formatGeneral15(value.number));
        }
    }
    return key;
}

} // namespace

std::vector<std::size_t> rowsAlreadyStored(TMemTable& movements, const std::vector<MovementValues>& rows) {
    const MovementFields movement(movements);
    std::array<int, movementColumnCount> fields{};
    // The field positions are looked up once here rather than again for each record.
    for (std::size_t f = 0; f < fields.size(); ++f)
        fields[f] = movement.field(static_cast<MovementColumn>(f)).Index();
    std::unordered_set<std::string> stored;
    for (int record = 0; record < movements.RecordCount(); ++record)
        stored.insert(keyOfRecord(movements, record, fields));
    std::vector<std::size_t> repeated;
    // Rows are compared with the stored records only, not with one another: two equal rows that
    // are both new are not reported.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (stored.contains(keyOf(rows[row])))
            repeated.push_back(row);
    return repeated;
}

void appendMovements(TMemTable& movements, const std::vector<MovementValues>& rows,
                     const std::string& fileName, CopyKeeper& keeper) {
    requireSavable(movements, fileName, RecordLayouts::movement());
    const MovementFields movement(movements);
    for (const MovementValues& row : rows) {
        movements.Append();
        movement.write(
            {row.date, row.type, row.description, row.peso, row.vendido, row.precioUni, row.precioTot});
        movements.Post();
    }
    // One save after the loop writes the whole table once, however many rows came in.
    SaveTextFile(movements, fileName, keeper);
}
