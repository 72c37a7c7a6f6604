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

// The record lines of a movement file read straight for the yearly totals, on both cores. Every value
// is checked as a load checks it; only FECHA, TIPO, the added field and (for a product) DESC are kept,
// converted and cut as the movement table stores them.
struct MovementScan {
    enum class Verdict {
        NotScanned, // the header defines another layout than the movement one: nothing was read
        NeedsWalk,  // a movement without FECHA, or a counted one without its amount: the totals and their
                    // failures are those of a walk over the loaded table
        Counted,    // `amounts` holds every counted movement
    };
    Verdict verdict = Verdict::NotScanned;
    // The records a load stores (when scanned).
    std::size_t records = 0;
    // The counted movements dated in years firstYear..lastYear, in file order.
    std::vector<CountedAmount> amounts;
};

// `text` from `recordStart` holds the record lines; `movements` has the fields its header defined.
// firstYear..lastYear are writable years (1..9999); an empty range (lastYear < firstYear) counts nothing.
// A value that a load refuses throws the load's own error, that of the first such value in the file.
MovementScan scanMovementLines(std::string_view text, std::size_t recordStart, const TMemTable& movements,
                               const ChartSelection& selection, int firstYear, int lastYear);
