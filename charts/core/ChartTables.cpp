/*
 * Sets up the charts' in-memory tables, with fields and sort settings given before Open, and reads
 * their year boxes.
 */
#include "charts/core/ChartTables.h"

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/ValueText.h"

void designYearTable(TMemTable& table) {
    table.addFields(RecordLayouts::chartYear());
    table.Open();
}

void designMovementTable(TMemTable& table) {
    table.addFields(RecordLayouts::movement());
    table.Open();
}

void designProductTable(TMemTable& table) {
    table.addFields(RecordLayouts::product());
    table.setSortFields(ProductFieldName::Nombre);
    table.setSortOptions(mtcoCaseInsensitive);
    table.Open();
}

void emptyTable(TMemTable& table) {
    // computeYearlyTotals runs this on both tables before filling them, and looks up fields only
    // afterwards.
    table.Close();
    table.DropFields();
    table.Open();
}

std::int32_t readYear(std::string_view text) {
    const auto year = parseInt32(text);
    // Tests for a missing result, not for zero: "0" is returned as year 0.
    if (!year)
        throw EConvertError(formatMessage(msgInvalidInteger, {std::string(text)}));
    return *year;
}
