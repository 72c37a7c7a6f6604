#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/FileText.h"
#include "data/ValueText.h"

class TMemTable;
struct MovementRecord;

// The only place the tax books read movements from the movement table, so that the way movements are
// read can change in one file.

// Loads Movimientos.DATA of `folder` into `movements` (empty with the movement fields when missing).
// A file that does not load whole throws ZalvoError naming it: details are never set against part of it.
void loadMovementTable(TMemTable& movements, const std::string& folder);

// A movement's seven values as the file stores them (FECHA, TIPO, DESC, PESO, VENDIDO, PRECIOUNI,
// PRECIOTOT in their file text form, NULL as empty): what ties a detail to its movement.
using MovementKey = std::array<std::string, 7>;

struct MovementRow {
    int number = 0; // 1 = the first movement of the file, as `venta` counts
    MovementKey key;
    Day date{};
    bool dated = false;
    std::string type; // "I", "V", "O", "G"
    FileText description;
    double amount = 0; // PRECIOTOT: a sale's base, an income's amount, an expense paid with its IVA
};

// The movements of a table of the movement layout, in file order. Throws ZalvoError when the table's
// fields are not the movement fields.
std::vector<MovementRow> movementRows(const TMemTable& movements);

// The key of a movement: its seven values as the file writes them (the fixed date and number forms), NULL
// as empty. A detail read from its file (whose first seven fields are the movement's) gives its key too.
MovementKey keyOfMovement(const MovementRecord& movement);
