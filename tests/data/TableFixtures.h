#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

// Small helpers shared by the data tests: tables of the program's layouts and quick record entry.
inline std::unique_ptr<TMemTable> openTable(const std::vector<FieldDef>& layout,
                                            const std::string& name = "Tabla") {
    auto table = std::make_unique<TMemTable>(name);
    table->addFields(layout);
    table->Open();
    return table;
}

// Names and units as the file's bytes.
inline void appendProduct(TMemTable& table, const std::string& name, const std::string& unit = "U") {
    table.Append();
    table.FieldByName("NOMBRE").SetAsString(FileText::fromBytes(name));
    table.FieldByName("TIPO").SetAsString(FileText::fromBytes(unit));
    table.Post();
}

// Names in the current ordering.
inline std::vector<std::string> columnValues(const TMemTable& table, int field = 0) {
    std::vector<std::string> values;
    values.reserve(table.RecordCount());
    for (int i = 0; i < table.RecordCount(); ++i)
        values.emplace_back(table.textAt(i, field).bytes());
    return values;
}

inline std::string currentName(TMemTable& table) {
    return std::string(table.Fields(0).AsString().bytes());
}

class RecordingObserver : public TableObserver {
public:
    std::vector<TableEvent> events;
    void tableChanged(TableEvent event) override { events.push_back(event); }
};

// Everything a rollback must put back: each stored record with its place, the current ordering, the
// cursor and flags, the state and the pending values.
inline std::string describeTable(TMemTable& table) {
    std::string text;
    for (std::uint32_t place : table.storagePlaces()) {
        const int index = table.indexOfPlace(place);
        text += std::to_string(place) + ":";
        for (int field = 0; field < table.FieldCount(); ++field)
            text.append(table.textAt(index, field).bytes()).append("|");
        text += " ";
    }
    text += "\norder:";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + std::to_string(...) here.
    for (int i = 0; i < table.RecordCount(); ++i)
        text.append(" ").append(std::to_string(table.PlaceAt(i)));
    text += "\ncursor " + std::to_string(table.currentIndex()) + " bof " + std::to_string(table.Bof()) +
            " eof " + std::to_string(table.Eof()) + " state " +
            std::to_string(static_cast<int>(table.State())) + " modified " +
            std::to_string(table.Modified()) + " pending at " + std::to_string(table.pendingInsertIndex()) +
            " sorted " + std::to_string(table.hasDefaultSort());
    for (int field = 0; field < table.FieldCount(); ++field)
        text.append(" ").append(table.Fields(field).AsString().bytes());
    return text;
}
