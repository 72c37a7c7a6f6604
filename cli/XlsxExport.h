#pragma once

#include <string>

class TMemTable;

// The table as a workbook (.xlsx) of one sheet: a bold header row of the field names, then one row per
// record in file order; dates as dates shown dd/mm/yyyy (years before 1900, which spreadsheets cannot
// count, as their text), numbers as numbers, texts always as texts, so that no cell runs as a formula;
// NULL values as empty cells; columns as wide as their contents; amounts (PRECIOUNI, PRECIOTOT) and
// quantities (PESO, VENDIDO) grouped in thousands with at least two and three decimals. Returns the
// workbook's bytes. `sheetName` must be a valid sheet name (UTF-8, at most 31 characters, none of
// []:*?/\). Throws ZalvoError, in Spanish, when the table does not fit in a sheet or the workbook
// cannot be made.
std::string xlsxWorkbookOf(const TMemTable& table, const std::string& sheetName);
