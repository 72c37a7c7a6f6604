#pragma once

#include <string>
#include <string_view>

#include "charts/core/ChartSelection.h"
#include "data/RecordLayouts.h"

class TMemTable;

// One computation of a chart window, from the texts of its two year boxes:
//  1. reads both years (a text that is not a whole number throws before any table is touched);
//  2. empties `years`; 3. empties `movements` and loads `movementsFile` into it when the file exists;
//  4. appends one posted row (ANIO, VALOR) per year from the start year to the end year, VALOR being the
//     sum, in file order and double precision, of the selected field of the movements of that year that
//     `selection` counts. No row when the end year is below the start year.
// Years are taken literally (year 5 is year 5). Failures throw ZalvoError with the program's message and
// leave the rows of the years completed before them posted: a movement without FECHA and a counted
// movement without its added field throw "Conversión de variante inválida"; with any movement present,
// a year outside 1..9999 throws "'01/01/<year>' no es una fecha válida"; an unreadable file throws the
// reader's error before any row is written.
// The file is read whole at every computation, nothing kept from an earlier one. A well-formed file is
// scanned straight on both cores and the movement table reads its records only when one is first
// reached; anything unusual goes through the table's reader, which gives the same totals, messages and
// rows. The result says which way was taken; Load forces the table's reader (for comparing the two).
enum class MovementReading { Scan, Load };
MovementReading computeYearlyTotals(std::string_view desdeText, std::string_view hastaText,
                                    const ChartSelection& selection, TMemTable& movements, TMemTable& years,
                                    const std::string& movementsFile = DataFiles::Movements,
                                    MovementReading wanted = MovementReading::Scan);
