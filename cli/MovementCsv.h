#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entries/core/MovementImport.h"

// Movements read from a CSV, with where each came from.
struct MovementCsv {
    std::vector<MovementValues> movements;
    std::vector<std::size_t> lines; // the line each movement starts on, for messages
    std::size_t twoDigitYears = 0;  // dates whose year had two digits
    int earliestYear = 0;           // the years a two-digit year is taken in
    int latestYear = 0;
};

// Reads movements from a CSV in the column layout `zalvo-cli exportar Movimientos.DATA` writes, as the
// export wrote it or as a spreadsheet saved it back:
// - a header row FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT whose separator (',' or ';') is that
//   of the whole file; any cell quoted or not (RFC 4180, quotes doubled inside); with or without the
//   UTF-8 byte order mark; rows ended by CR LF, LF or CR; empty rows and empty cells after the last
//   column (some spreadsheets add them) ignored;
// - dates day/month/year with or without leading zeros; a two-digit year is the year ending in those
//   digits from today's year - 80 to today's year + 19;
// - with ';', decimal commas, thousands dots in their places ("1.234,56") and " €" after an amount; a
//   lone dot before exactly three digits ("1.234") is refused, as it could be either; with ',', decimal
//   points and no comma in a number; exponents as the export writes them ("5E-5"), and with ';' a
//   number with an exponent is one number, its dot a decimal point, never thousands ("1.5E-5");
// - an empty number cell is a field without value; an empty text is an empty text; an empty date is
//   refused (every movement has one).
// A text cell loses exactly one formula guard "'" where the export added one. Nothing the windows could
// not leave in the file is taken: control characters, bytes Windows-1252 leaves undefined, texts longer
// than their field, numbers that are not finite or too small to keep (in the file's 15-digit form too).
// A cell quoted in a message is cut to its first 60 characters and its length.
// Every row is checked before any is returned; the first fault throws ZalvoError naming its line and
// column ("Línea 4, columna 1 (FECHA): ...").
MovementCsv readMovementCsv(std::string_view bytes, const std::string& fileName, Day today);
