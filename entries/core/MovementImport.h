#pragma once

#include <string>
#include <vector>

#include "data/FileText.h"
#include "data/ValueText.h"

class TMemTable;

// One movement as a spreadsheet brings it: every field checked already.
struct MovementValues {
    Day date;
    FileText type;        // "I", "V", "O" or "G"
    FileText description; // at most 40 bytes
    double peso = 0;
    double vendido = 0;
    double precioUni = 0;
    double precioTot = 0;
};

// Appends the movements, in their order, after those of the table, and saves the whole table to
// `fileName`. The checks of every entry step come first (the table holds its whole file, the file may be
// replaced and has the movement layout); a refusal changes nothing. The
// movements are taken as they are: an imported sale changes no intake.
void appendMovements(TMemTable& movements, const std::vector<MovementValues>& rows,
                     const std::string& fileName);
