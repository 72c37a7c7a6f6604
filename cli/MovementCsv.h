#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entries/core/MovementImport.h"

// Reads movements from a CSV in the layout `zalvo-cli exportar Movimientos.DATA` writes: a header row
// FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT, then one movement per row; commas with decimal points
// or semicolons with decimal commas (told by the header); with or without the UTF-8 byte order mark; rows
// ended by CR LF or LF; quoted cells as RFC 4180 has them. A text cell loses exactly one formula guard
// "'" where the export added one. An empty number cell is 0, as the entry windows record it.
// Every row is checked before any is returned; the first fault throws ZalvoError naming its line and
// column ("Línea 4, columna 1 (FECHA): ...").
std::vector<MovementValues> readMovementCsv(std::string_view bytes, const std::string& fileName);
