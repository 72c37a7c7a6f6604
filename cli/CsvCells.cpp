/*
 * Turns stored values into CSV cells and quotes them for a row. Text passes through two separate
 * layers: csvCellText converts it to UTF-8 and guards it against formulas, and appendCsvCell then
 * adds the quotes the separator calls for. withoutFormulaGuard undoes the first layer when a cell
 * is read back.
 */
#include "cli/CsvCells.h"

#include "data/FieldValue.h"
#include "data/RegionalSettings.h"
#include "data/TField.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"

void appendCsvCell(std::string& row, std::string_view text, char separator) {
    if (text.find_first_of("\"\r\n") == std::string_view::npos &&
        text.find(separator) == std::string_view::npos) {
        row.append(text);
        return;
    }
    row.push_back('"');
    for (char c : text) {
        if (c == '"')
            row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

bool needsFormulaGuard(std::string_view text) {
    // TAB and CR too: a spreadsheet skips them and reads the formula behind.
    return !text.empty() && std::string_view("=+-@'\t\r").find(text[0]) != std::string_view::npos;
}

std::string guardedAgainstFormula(std::string text) {
    if (needsFormulaGuard(text))
        text.insert(text.begin(), '\'');
    return text;
}

std::string withoutFormulaGuard(std::string text) {
    // The rest must itself need a guard: "'=1" becomes "=1" and "''abc" becomes "'abc", but "'abc"
    // stays as it is.
    if (text.size() >= 2 && text[0] == '\'' && needsFormulaGuard(std::string_view(text).substr(1)))
        text.erase(text.begin());
    return text;
}

std::string csvCellText(const TField& field, const FieldValue& value, const CsvStyle& style) {
    if (value.isNull)
        return {};
    switch (field.Kind()) {
    case ValueKind::Date:
        return formatDate(Day{std::chrono::days{value.integer}});
    case ValueKind::Float:
        // Numbers are left unguarded, so -5 reaches the spreadsheet as a number, while the text
        // "-5" becomes "'-5".
        return formatGeneral15(value.number, style.decimalSeparator);
    case ValueKind::Integer:
        return std::to_string(value.integer);
    case ValueKind::Text:
    case ValueKind::Opaque:
        return guardedAgainstFormula(windows1252ToUtf8(value.text));
    case ValueKind::Binary:
        break;
    }
    // Binary values as the file writes them; no table of the program has one.
    return guardedAgainstFormula(
        std::string(field.textOf(value, RegionalSettings::fileConventions()).bytes()));
}
