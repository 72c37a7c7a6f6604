#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "charts/core/ChartSelection.h"

class TMemTable;

// A movement that a chart counts, in a year of its range: the year's place in the range and the amount.
struct CountedAmount {
    std::uint32_t yearSlot;
    double value;
};

// The record lines of a movement file read straight for the yearly totals, on both cores, converting
// only FECHA, TIPO, the added field and (for a product) DESC, and checking that every other value would
// read without error.
struct MovementScan {
    // False when anything was unusual: a layout other than the movement one, a value the table's reader
    // would refuse, a movement without FECHA, a counted movement without its amount. The caller then
    // reads the file through the table, which fails or counts exactly as it always has.
    bool clean = false;
    std::size_t records = 0;
    // The counted movements dated in years firstYear..lastYear, in file order.
    std::vector<CountedAmount> amounts;
};

// `text` from `recordStart` holds the record lines; `movements` has the fields its header defined.
// firstYear..lastYear are writable years (1..9999); an empty range (lastYear < firstYear) counts nothing.
MovementScan scanMovementLines(std::string_view text, std::size_t recordStart, const TMemTable& movements,
                               const ChartSelection& selection, int firstYear, int lastYear);
