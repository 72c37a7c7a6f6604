#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/FileText.h"
#include "data/ValueText.h"

class CopyKeeper;
class TMemTable;

// One movement as a spreadsheet brings it: every field checked already. A field without value (an
// empty cell) is nullopt, as the table file keeps it.
struct MovementValues {
    std::optional<Day> date;
    FileText type;        // "I", "V", "O" or "G"
    FileText description; // at most 40 bytes
    std::optional<double> peso;
    std::optional<double> vendido;
    std::optional<double> precioUni;
    std::optional<double> precioTot;
};

// The positions in `rows` of the rows equal to a movement the table holds already: all seven fields
// as the file keeps them (numbers at their 15 significant digits), a field without value equal only
// to another without value. Importing the same rows twice is far likelier than a new movement equal
// in every field to an old one, so the caller refuses them unless told they are genuine.
std::vector<std::size_t> rowsAlreadyStored(TMemTable& movements, const std::vector<MovementValues>& rows);

// Appends the movements, in their order, after those of the table, and saves the whole table to
// `fileName`. The checks of every entry step come first (the table holds its whole file, the file may be
// replaced and has the movement layout); a refusal changes nothing. The
// movements are taken as they are: an imported sale changes no intake.
void appendMovements(TMemTable& movements, const std::vector<MovementValues>& rows,
                     const std::string& fileName, CopyKeeper& keeper);
