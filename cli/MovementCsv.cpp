#include "cli/MovementCsv.h"

#include <array>
#include <cmath>

#include "cli/CsvCells.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/Windows1252.h"

namespace {

constexpr std::array<const char*, 7> columns = {"FECHA",   "TIPO",      "DESC",     "PESO",
                                                "VENDIDO", "PRECIOUNI", "PRECIOTOT"};
constexpr std::size_t descriptionSize = 40;
constexpr const char* nothingImported = " No se ha importado nada.";

class CsvFault : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

[[noreturn]] void fault(std::size_t line, std::size_t column, const std::string& what) {
    std::string where = "Línea " + std::to_string(line);
    if (column > 0)
        where += ", columna " + std::to_string(column) +
                 (column <= columns.size() ? std::string(" (") + columns[column - 1] + ")" : std::string());
    throw CsvFault(where + ": " + what + "." + nothingImported);
}

struct Row {
    std::size_t line = 0; // where the row starts
    std::vector<std::string> cells;
};

// Splits the text into rows of cells (RFC 4180); a quoted cell may hold separators, quotes doubled and
// line ends. A row that is wholly empty is skipped.
class CsvRows {
public:
    CsvRows(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool next(Row& row) {
        for (;;) {
            if (at_ >= text_.size())
                return false;
            row.line = line_;
            row.cells.assign(1, std::string());
            bool ended = false;
            while (!ended && at_ < text_.size()) {
                const char c = text_[at_];
                if (c == '"' && row.cells.back().empty() && !quotedCell_) {
                    readQuoted(row);
                } else if (c == separator_) {
                    row.cells.emplace_back();
                    quotedCell_ = false;
                    ++at_;
                } else if (c == '\r' || c == '\n') {
                    at_ += (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ? 2 : 1;
                    ++line_;
                    ended = true;
                } else {
                    if (quotedCell_)
                        fault(row.line, row.cells.size(),
                              "hay texto después de las comillas que cierran la celda");
                    row.cells.back().push_back(c);
                    ++at_;
                }
            }
            quotedCell_ = false;
            if (row.cells.size() == 1 && row.cells[0].empty())
                continue;
            return true;
        }
    }

private:
    void readQuoted(Row& row) {
        const std::size_t startLine = line_;
        ++at_;
        std::string& cell = row.cells.back();
        for (;;) {
            if (at_ >= text_.size())
                fault(startLine, row.cells.size(), "las comillas de la celda no se cierran");
            const char c = text_[at_++];
            if (c == '"') {
                if (at_ < text_.size() && text_[at_] == '"') {
                    cell.push_back('"');
                    ++at_;
                    continue;
                }
                quotedCell_ = true;
                return;
            }
            if (c == '\n' || (c == '\r' && !(at_ < text_.size() && text_[at_] == '\n')))
                ++line_;
            cell.push_back(c);
        }
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    bool quotedCell_ = false;
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

Day readDate(const std::string& cell, std::size_t line) {
    const std::string text = trimmed(cell);
    // Day and month of one or two digits and a four-digit year, as the date edits take them.
    bool shape = text.size() >= 8 && text.size() <= 10;
    int slashes = 0;
    for (char c : text) {
        if (c == '/')
            ++slashes;
        else if (c < '0' || c > '9')
            shape = false;
    }
    const auto lastSlash = text.rfind('/');
    const auto day =
        shape && slashes == 2 && text.size() - lastSlash == 5 ? parseDate(text, '/') : std::nullopt;
    if (!day)
        fault(line, 1, "'" + cell + "' no es una fecha válida (se espera día/mes/año, como 05/03/2001)");
    return *day;
}

double readNumber(const std::string& cell, char decimalSeparator, std::size_t line, std::size_t column) {
    const std::string text = trimmed(cell);
    if (text.empty())
        return 0;
    const char otherSeparator = decimalSeparator == '.' ? ',' : '.';
    const auto number =
        text.find(otherSeparator) == std::string::npos ? parseDecimal(text, decimalSeparator) : std::nullopt;
    if (!number || !std::isfinite(*number))
        fault(line, column,
              "'" + cell + "' no es un número válido (decimales con '" + std::string(1, decimalSeparator) +
                  "', sin separador de miles)");
    return *number;
}

FileText readDescription(const std::string& cell, std::size_t line) {
    const std::string text = withoutFormulaGuard(cell);
    const std::string bytes = utf8ToWindows1252(text);
    if (windows1252ToUtf8(bytes) != text)
        fault(line, 3, "el texto lleva caracteres que el archivo de datos no puede guardar (o no es UTF-8)");
    if (bytes.find('\0') != std::string::npos)
        fault(line, 3, "el texto lleva el carácter nulo");
    if (bytes.size() > descriptionSize)
        fault(line, 3,
              "el texto tiene " + std::to_string(bytes.size()) + " caracteres y solo caben " +
                  std::to_string(descriptionSize));
    return FileText::fromBytes(bytes);
}

} // namespace

std::vector<MovementValues> readMovementCsv(std::string_view bytes, const std::string& fileName) {
    if (bytes.starts_with(utf8ByteOrderMark))
        bytes.remove_prefix(utf8ByteOrderMark.size());
    if (bytes.find_first_not_of(" \r\n") == std::string_view::npos)
        throw ZalvoError("El archivo " + fileName + " está vacío." + nothingImported);
    const char separator = bytes.starts_with("FECHA;") ? ';' : ',';
    const char decimalSeparator = separator == ';' ? ',' : '.';

    CsvRows rows(bytes, separator);
    Row row;
    rows.next(row);
    bool header = row.cells.size() == columns.size();
    for (std::size_t c = 0; header && c < columns.size(); ++c)
        header = trimmed(row.cells[c]) == columns[c];
    if (!header)
        fault(row.line, 0,
              "la primera fila debe ser la cabecera FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT (o con "
              "';'), "
              "como la escribe zalvo-cli exportar Movimientos.DATA");

    std::vector<MovementValues> movements;
    while (rows.next(row)) {
        if (row.cells.size() != columns.size())
            fault(row.line, 0,
                  "tiene " + std::to_string(row.cells.size()) + " columnas y deben ser " +
                      std::to_string(columns.size()));
        MovementValues movement;
        movement.date = readDate(row.cells[0], row.line);
        movement.type = FileText::fromUtf8(trimmed(row.cells[1]));
        if (movement.type != MovementType::Intake && movement.type != MovementType::Sale &&
            movement.type != MovementType::OtherIncome && movement.type != MovementType::Expense)
            fault(row.line, 2, "el tipo '" + row.cells[1] + "' no es I, V, O ni G");
        movement.description = readDescription(row.cells[2], row.line);
        movement.peso = readNumber(row.cells[3], decimalSeparator, row.line, 4);
        movement.vendido = readNumber(row.cells[4], decimalSeparator, row.line, 5);
        movement.precioUni = readNumber(row.cells[5], decimalSeparator, row.line, 6);
        movement.precioTot = readNumber(row.cells[6], decimalSeparator, row.line, 7);
        movements.push_back(std::move(movement));
    }
    return movements;
}
