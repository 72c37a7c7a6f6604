#pragma once

#include <cstddef>
#include <string>

class TMemTable;

// Realistic farm data for the benchmarks, always the same for the same count (fixed seed).

// Appends `count` movements over ten years, in date order, to an open movement table: a mix of
// intakes, sales, other income and expenses with decimal amounts and descriptions that carry
// accents (Windows-1252), quotes, commas and percent signs.
void appendMovements(TMemTable& table, std::size_t count);
// `count` products whose names differ in case and accents, in no particular order.
void appendProducts(TMemTable& table, std::size_t count);

// A movement file of `count` records, written once per run into a scratch folder; returns its path.
std::string movementFile(std::size_t count);
