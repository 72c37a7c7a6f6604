#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"

// Small helpers shared by the data tests: tables of the program's layouts and quick record entry.
inline std::unique_ptr<TMemTable> openTable(const std::vector<FieldDef>& layout, const std::string& name = "Tabla") {
    auto table = std::make_unique<TMemTable>(name);
    table->addFields(layout);
    table->Open();
    return table;
}

inline void appendProduct(TMemTable& table, const std::string& name, const std::string& unit = "U") {
    table.Append();
    table.FieldByName("NOMBRE").SetAsString(name);
    table.FieldByName("TIPO").SetAsString(unit);
    table.Post();
}

// Names in the current ordering.
inline std::vector<std::string> columnValues(const TMemTable& table, int field = 0) {
    std::vector<std::string> values;
    for (int i = 0; i < table.RecordCount(); ++i)
        values.push_back(table.TextAt(i, field));
    return values;
}

inline std::string currentName(TMemTable& table) { return table.Fields(0).AsString(); }

class RecordingObserver : public TableObserver {
public:
    std::vector<TableEvent> events;
    void tableChanged(TableEvent event) override { events.push_back(event); }
};
