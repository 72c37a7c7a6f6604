#pragma once

#include <cstdint>
#include <string_view>

class TMemTable;

// Gives a closed table the chart year layout (ANIO, VALOR) and opens it.
void designYearTable(TMemTable& table);
// Gives a closed table the movement layout and opens it.
void designMovementTable(TMemTable& table);
// Gives a closed table the product layout, sorted by NOMBRE ignoring case, and opens it.
void designProductTable(TMemTable& table);

// Empties a table the way the charts do: close, drop its fields, open (fields come back from the
// definitions with default display properties).
void emptyTable(TMemTable& table);

// A year box's text as a whole number (digits with an optional sign, blanks around allowed).
// Throws EConvertError "'<text>' no es un valor entero válido".
std::int32_t readYear(std::string_view text);
