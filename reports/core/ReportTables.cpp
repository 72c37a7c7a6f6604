/*
 * Fields go in before the table is opened; the caller gets sole ownership of the result.
 */
#include "reports/core/ReportTables.h"

std::unique_ptr<TMemTable> makeOpenTable(const std::string& name, const std::vector<FieldDef>& layout,
                                         const RegionalSettings& settings) {
    auto table = std::make_unique<TMemTable>(name, settings);
    table->addFields(layout);
    table->Open();
    return table;
}
