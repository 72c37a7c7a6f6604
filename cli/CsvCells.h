#pragma once

#include <string>
#include <string_view>

class TField;
struct FieldValue;

// Spreadsheet CSV (RFC 4180): cells separated by commas (or semicolons, as Spanish spreadsheets expect,
// with a decimal comma), rows ended by CR LF, UTF-8 text after a byte order mark so that spreadsheets
// take the accents right on a double-click.

inline constexpr std::string_view utf8ByteOrderMark = "\uFEFF";

struct CsvStyle {
    char separator = ',';
    char decimalSeparator = '.';
    static CsvStyle semicolons() { return {';', ','}; }
};

// Appends one cell: quoted when it holds the separator, a double quote, CR or LF, with quotes doubled.
void appendCsvCell(std::string& row, std::string_view utf8Text, char separator = ',');
// Whether a spreadsheet would take a text for a formula, or the text could be a guarded one: it starts
// with =, +, -, @, ', TAB or CR.
bool needsFormulaGuard(std::string_view utf8Text);
// A text that needsFormulaGuard() gets a leading "'", so every guarded cell can be told apart.
std::string guardedAgainstFormula(std::string utf8Text);
// The text before guardedAgainstFormula(): exactly one "'" removed where the guard added one.
std::string withoutFormulaGuard(std::string utf8Text);
// The cell text of a stored value: NULL empty, dates dd/mm/yyyy, numbers in the 15-digit form with the
// style's decimal separator, texts turned from Windows-1252 to UTF-8 and guarded against formulas.
std::string csvCellText(const TField& field, const FieldValue& value, const CsvStyle& style = {});
