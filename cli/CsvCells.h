#pragma once

#include <string>
#include <string_view>

class TField;
struct FieldValue;

// Spreadsheet CSV (RFC 4180): cells separated by commas, rows ended by CR LF.

// Appends one cell: quoted when it holds a comma, a double quote, CR or LF, with quotes doubled.
void appendCsvCell(std::string& row, std::string_view utf8Text);
// A text that a spreadsheet would run as a formula (it starts with =, +, - or @) gets a leading "'".
std::string guardedAgainstFormula(std::string utf8Text);
// The cell text of a stored value: NULL empty, dates dd/mm/yyyy, numbers in the 15-digit form with
// ".", texts turned from Windows-1252 to UTF-8 and guarded against formulas.
std::string csvCellText(const TField& field, const FieldValue& value);
