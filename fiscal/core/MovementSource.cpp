#include "fiscal/core/MovementSource.h"

#include <chrono>

#include "data/DataFileGuard.h"
#include "data/RecordLayouts.h"
#include "data/TField.h"
#include "data/TMemTable.h"
#include "fiscal/core/FolderFiles.h"
#include "fiscal/core/SideFile.h"

namespace {

std::string fileTextOf(const TMemTable& table, int index, int field) {
    const FieldValue value = table.valueAt(index, field);
    if (value.isNull)
        return {};
    switch (RecordLayouts::movement()[static_cast<std::size_t>(field)].type) {
    case FieldType::Date:
        return formatDate(Day(std::chrono::days(value.integer)));
    case FieldType::Float:
        return formatGeneral15(value.number);
    default:
        return value.text;
    }
}

} // namespace

void loadMovementTable(TMemTable& movements, const std::string& folder) {
    loadSideFile(movements, folderFile(folder, DataFiles::Movements), RecordLayouts::movement());
}

MovementKey keyOfRecord(const TMemTable& table, int index) {
    MovementKey key;
    for (int field = 0; field < 7; ++field)
        key[static_cast<std::size_t>(field)] = fileTextOf(table, index, field);
    return key;
}

std::vector<MovementRow> movementRows(const TMemTable& movements) {
    requireLayout(movements, RecordLayouts::movement(), DataFiles::Movements);
    std::vector<MovementRow> rows;
    int number = 0;
    for (const std::uint32_t place : movements.storagePlaces()) {
        const int index = movements.indexOfPlace(place);
        if (index < 0)
            continue;
        MovementRow row;
        row.number = ++number;
        row.key = keyOfRecord(movements, index);
        const FieldValue date = movements.valueAt(index, 0);
        row.dated = !date.isNull;
        if (row.dated)
            row.date = Day(std::chrono::days(date.integer));
        row.type = row.key[1];
        row.description = FileText::fromBytes(row.key[2]);
        row.amount = movements.valueAt(index, 6).number;
        rows.push_back(std::move(row));
    }
    return rows;
}
