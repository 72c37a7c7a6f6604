/*
 * Reads the movement file into a table and turns that table into plain rows for the tax books.
 * movementRows checks the layout, walks the storage places in order and gives each record a
 * running number and a key, which keyOfMovement builds from the seven stored values. The key keeps
 * NULL apart from zero, while the row's own fields replace NULL with defaults.
 */
#include "fiscal/core/MovementSource.h"

#include "data/DataFileGuard.h"
#include "data/MovementRecord.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "fiscal/core/FolderFiles.h"
#include "fiscal/core/SideFile.h"

void loadMovementTable(TMemTable& movements, const std::string& folder) {
    loadSideFile(movements, folderFile(folder, DataFiles::Movements), RecordLayouts::movement());
}

MovementKey keyOfMovement(const MovementRecord& movement) {
    const auto text = [](const std::optional<FileText>& value) {
        return value ? std::string(value->bytes()) : std::string();
    };
    const auto number = [](const std::optional<double>& value) {
        return value ? formatGeneral15(*value) : std::string();
    };
    return {movement.date ? formatDate(*movement.date) : std::string(),
            text(movement.type),
            text(movement.description),
            number(movement.peso),
            number(movement.vendido),
            number(movement.precioUni),
            number(movement.precioTot)};
}

std::vector<MovementRow> movementRows(const TMemTable& movements) {
    requireLayout(movements, RecordLayouts::movement(), DataFiles::Movements);
    const MovementColumns columns(movements);
    std::vector<MovementRow> rows;
    int number = 0;
    for (const std::uint32_t place : movements.storagePlaces()) {
        // A place without an index holds no current record and takes no number, so the numbers run
        // 1, 2, 3 without gaps.
        const int index = movements.indexOfPlace(place);
        if (index < 0)
            continue;
        const MovementRecord movement = columns.at(index);
        MovementRow row;
        row.number = ++number;
        row.key = keyOfMovement(movement);
        row.dated = movement.date.has_value();
        // An undated movement gets Day{} here, so look at dated before using date.
        row.date = movement.date.value_or(Day{});
        row.type = row.key[1];
        row.description = movement.description.value_or(FileText());
        row.amount = movement.precioTot.value_or(0);
        rows.push_back(std::move(row));
    }
    return rows;
}
