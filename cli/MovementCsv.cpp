/*
 * Reads a CSV of movements into memory, checking every cell, and stops at the first fault with its
 * line and, where there is one, its column. Bytes go through CsvRows, which cuts them into rows of
 * raw cells; checkHeader tests the first row that is not blank, and CellReader and description
 * turn the cells of the later rows into values. The separator found at the start also decides how
 * numbers are read: with ';' the decimal sign is a comma, with ',' it is a dot. Results are
 * returned only once the whole text has been read, so a fault leaves the caller with no movements
 * at all.
 */
#include "cli/MovementCsv.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cli/CsvCells.h"
#include "cli/EntryArguments.h"
#include "cli/TerminalText.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/Windows1252.h"

namespace {

// The columns are the movement fields, under their names.
constexpr std::array<const char*, 7> columns = {MovementFieldName::Fecha,    MovementFieldName::Tipo,
                                                MovementFieldName::Desc,     MovementFieldName::Peso,
                                                MovementFieldName::Vendido,  MovementFieldName::PrecioUni,
                                                MovementFieldName::PrecioTot};
// Column numbers count from 1, as the messages show them, while the cells of a row are indexed
// from 0.
constexpr std::size_t dateColumn = 1;
constexpr std::size_t typeColumn = 2;
constexpr std::size_t descriptionColumn = 3;
// From this column on, the two prices, a cell may end in a euro sign.
constexpr std::size_t firstAmountColumn = 6;
constexpr std::size_t descriptionSize = 40;
constexpr const char* nothingImported = " No se ha importado nada.";

class CsvFault : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// Column 0 stands for the row as a whole and is left out of the message. A column past the seventh
// is given by number only, since it has no name.
[[noreturn]] void fault(std::size_t line, std::size_t column, const std::string& what) {
    std::string where = "Línea " + std::to_string(line);
    if (column > 0)
        where += ", columna " + std::to_string(column) +
                 (column <= columns.size() ? std::string(" (") + columns[column - 1] + ")" : std::string());
    throw CsvFault(where + ": " + what + "." + nothingImported);
}

// A cell as the messages quote it, its control characters escaped: whole, or its first characters and
// its length when it is long (a cell of megabytes would fill the terminal).
std::string quoted(std::string_view cell) {
    constexpr std::size_t shownCharacters = 60;
    std::size_t end = 0;
    std::size_t characters = 0;
    // Steps over whole characters: after the first byte it also takes the continuation bytes
    // (10xxxxxx), so the cut does not split an accented letter.
    for (; end < cell.size() && characters < shownCharacters; ++characters)
        do
            ++end;
        while (end < cell.size() && (static_cast<unsigned char>(cell[end]) & 0xC0) == 0x80);
    std::string text(1, '\'');
    text += shownOnTerminal(cell.substr(0, end));
    if (end == cell.size())
        return text += '\'';
    // Carries on from the characters already counted: a cell of 100 letters shows the first 60 and
    // then "(100 caracteres)".
    std::size_t length = characters;
    for (std::size_t i = end; i < cell.size(); ++i)
        length += (static_cast<unsigned char>(cell[i]) & 0xC0) != 0x80;
    text += "…' (";
    text += std::to_string(length);
    text += " caracteres)";
    return text;
}

struct Row {
    std::size_t line = 0; // where the row starts
    std::vector<std::string> cells;
};

// Splits the text into rows of cells (RFC 4180); a quoted cell may hold separators, quotes doubled and
// line ends. A row ends at CR LF, LF or CR.
class CsvRows {
public:
    // Keeps a view and not a copy, so the text has to outlive the reader.
    CsvRows(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool next(Row& row) {
        if (at_ >= text_.size())
            return false;
        row.line = line_;
        // Each row starts with one empty cell, so an empty line comes out as a single blank cell
        // and not as no cells.
        row.cells.assign(1, std::string());
        bool ended = false;
        while (!ended && at_ < text_.size()) {
            const char c = text_[at_];
            // A quote opens a quoted cell only as its first character; in 5" tubo it is kept as
            // ordinary text.
            if (c == '"' && row.cells.back().empty() && !quotedCell_) {
                readQuoted(row);
            } else if (c == separator_) {
                row.cells.emplace_back();
                quotedCell_ = false;
                ++at_;
            } else if (c == '\r' || c == '\n') {
                // CR LF is stepped over as one line end; taking its two halves apart would yield
                // an extra empty row and put later line numbers out by one.
                at_ += (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ? 2 : 1;
                ++line_;
                ended = true;
            } else {
                // After the closing quote only a separator or a line end may follow; even a space
                // there is a fault.
                if (quotedCell_)
                    fault(row.line, row.cells.size(),
                          "hay texto después de las comillas que cierran la celda");
                row.cells.back().push_back(c);
                ++at_;
            }
        }
        // The last cell of a row may have been quoted, and the mark must not carry over to the
        // first cell of the next one.
        quotedCell_ = false;
        return true;
    }

private:
    void readQuoted(Row& row) {
        // An unclosed quote swallows the rest of the text, so the fault names the line where the
        // cell opened and not the last one.
        const std::size_t startLine = line_;
        ++at_;
        std::string& cell = row.cells.back();
        for (;;) {
            if (at_ >= text_.size())
                fault(startLine, row.cells.size(), "las comillas de la celda no se cierran");
            const char c = text_[at_++];
            if (c == '"') {
                // A doubled quote stands for one quote inside the cell; a single one closes it.
                if (at_ < text_.size() && text_[at_] == '"') {
                    cell.push_back('"');
                    ++at_;
                    continue;
                }
                quotedCell_ = true;
                return;
            }
            // Counts CR LF once, at its LF, and a lone CR by itself, so that rows after a cell
            // with several lines still report their true line.
            if (c == '\n' || (c == '\r' && !(at_ < text_.size() && text_[at_] == '\n')))
                ++line_;
            cell.push_back(c);
        }
    }

    // The reading position is shared by next and readQuoted: each leaves at_ on the first byte it
    // has not used.
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    bool quotedCell_ = false;
};

// Blanks around a cell: spaces, and the no-break spaces spreadsheets put before a currency sign.
std::string trimmed(std::string_view text) {
    for (;;) {
        // Takes one blank off one end in each pass until neither end has any. U+00A0 is two bytes
        // long in UTF-8 and U+202F three, hence the different lengths. Tabs are not taken as
        // blanks.
        if (text.starts_with(' '))
            text.remove_prefix(1);
        else if (text.starts_with("\u00A0") || text.starts_with("\u202F"))
            text.remove_prefix(text.starts_with("\u00A0") ? 2 : 3);
        else if (text.ends_with(' '))
            text.remove_suffix(1);
        else if (text.ends_with("\u00A0"))
            text.remove_suffix(2);
        else if (text.ends_with("\u202F"))
            text.remove_suffix(3);
        else
            return std::string(text);
    }
}

bool blank(const std::string& cell) {
    return trimmed(cell).empty();
}

// The separator of the header line: the one of ',' and ';' it holds more of outside quotes.
char separatorOf(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool inQuotes = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == '\r' || c == '\n'))
            break;
        else if (!inQuotes && c == ',')
            ++commas;
        else if (!inQuotes && c == ';')
            ++semicolons;
    }
    // A tie gives the comma, also when neither sign was found.
    return semicolons > commas ? ';' : ',';
}

std::string headerText(char separator) {
    std::string text;
    for (const char* column : columns)
        text += (text.empty() ? "" : std::string(1, separator)) + column;
    return text;
}

// The header may have empty cells after the last column; a column missing, unknown or out of its place
// is named.
void checkHeader(Row row, char separator) {
    const std::string expected = "; la cabecera debe ser " + headerText(separator) +
                                 ", en ese orden, como la escribe zalvo-cli exportar Movimientos.DATA";
    for (std::string& cell : row.cells)
        cell = trimmed(cell);
    // Done before the comparison, so that the empty cells a spreadsheet adds at the end do not
    // count as extra columns.
    while (!row.cells.empty() && row.cells.back().empty())
        row.cells.pop_back();
    for (std::size_t c = 0; c < std::max(row.cells.size(), columns.size()); ++c) {
        if (c >= columns.size()) {
            // An empty cell past the seventh column is passed over, since a cell with text must
            // still follow it; that one is named.
            if (!row.cells[c].empty())
                fault(row.line, c + 1, "sobra la columna " + quoted(row.cells[c]) + expected);
            continue;
        }
        if (c < row.cells.size() && row.cells[c] == columns[c])
            continue;
        // A name found nowhere in the row is a missing column; one found elsewhere is out of place
        // and gets the message below.
        if (std::find(row.cells.begin(), row.cells.end(), columns[c]) == row.cells.end())
            fault(row.line, c + 1, std::string("falta la columna ") + columns[c] + expected);
        // The cell at c exists here. In a shorter row every cell has already matched an earlier
        // column, so the search above would have found nothing and thrown.
        fault(row.line, c + 1,
              "la cabecera tiene " + quoted(row.cells[c]) + " donde va " + columns[c] + expected);
    }
}

class CellReader {
public:
    // Writes the range of years and the count of two-digit years straight into the result it is
    // given, which therefore has to outlive the reader.
    CellReader(char separator, Day today, MovementCsv& read)
        : separator_(separator), today_(yearOf(today)), read_(read) {
        // The two limits span exactly 100 years, so each two-digit year fits one year only: in
        // 2024 they are 1944 and 2043.
        read_.earliestYear = today_ - 80;
        read_.latestYear = today_ + 19;
    }

    std::optional<Day> date(const std::string& cell, std::size_t line) {
        const std::string text = trimmed(cell);
        if (text.empty())
            return std::nullopt;
        // Day and month of one or two digits, the year of four or two.
        std::array<std::string, 3> parts;
        std::size_t part = 0;
        bool shape = true;
        for (char c : text) {
            // At most two slashes move to the next part, which keeps the index within the three
            // parts; a third one spoils the shape.
            if (c == '/' && part < 2)
                ++part;
            else if (c >= '0' && c <= '9')
                parts[part].push_back(c);
            else
                shape = false;
        }
        shape = shape && part == 2 && parts[0].size() >= 1 && parts[0].size() <= 2 && parts[1].size() >= 1 &&
                parts[1].size() <= 2 && (parts[2].size() == 2 || parts[2].size() == 4);
        std::optional<Day> day;
        if (shape) {
            // The shape test comes first, so the conversion sees nothing but one to four digits.
            int year = std::stoi(parts[2]);
            // Picks the year within the range that ends in these two digits. With 1944 as the
            // earliest, 50 is 6 years on and gives 1950; 10 gives -34, which the added 100 turns
            // into 66, and so 2010. Without it, a negative remainder would land before the range.
            if (parts[2].size() == 2)
                year = read_.earliestYear + ((year - read_.earliestYear % 100) % 100 + 100) % 100;
            day = makeDay(year, static_cast<unsigned>(std::stoi(parts[1])),
                          static_cast<unsigned>(std::stoi(parts[0])));
        }
        if (!day)
            fault(line, dateColumn,
                  quoted(cell) + " no es una fecha válida (se espera día/mes/año, como 05/03/2001)");
        // Counted only after the date has proved valid.
        if (parts[2].size() == 2)
            ++read_.twoDigitYears;
        return day;
    }

    // An empty cell gives no value and is not a fault, so a missing amount stays distinct from
    // zero.
    std::optional<double> number(const std::string& cell, std::size_t line, std::size_t column) {
        std::string text = trimmed(cell);
        if (text.empty())
            return std::nullopt;
        const bool semicolons = separator_ == ';';
        // Trimmed again after the sign is removed, because "12,50 €" has a blank before it.
        if (semicolons && column >= firstAmountColumn && text.ends_with("€"))
            text = trimmed(text.substr(0, text.size() - std::string_view("€").size()));
        const std::string invalid =
            quoted(cell) + (semicolons
                                ? " no es un número válido (decimales con ',', miles con '.')"
                                : " no es un número válido (decimales con '.', sin separador de miles)");
        std::string plain = text;
        // A number with an exponent is never grouped in thousands: its dot, if any, is its decimal point.
        const bool exponent = text.find_first_of("eE") != std::string::npos;
        if (semicolons && exponent) {
            // With both signs present it is unclear which one is the decimal point. With a dot
            // alone, "1.5E3" is rewritten as "1,5E3" for the parser.
            if (text.find('.') != std::string::npos && text.find(',') != std::string::npos)
                fault(line, column, invalid);
            std::replace(plain.begin(), plain.end(), '.', ',');
        } else if (semicolons) {
            const auto comma = text.find(',');
            // The part before the comma, or the whole text when there is none; dots are allowed as
            // thousands only here.
            const std::string whole = text.substr(0, std::min(comma, text.find_first_of("eE")));
            const auto dots = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '.'));
            // One dot with three digits after it and no comma, as in "1.234", could be 1234 or
            // 1.234, so it is refused and not guessed. "1.234,0" and "1.234.567" have a single
            // reading and go on.
            if (comma == std::string::npos && dots == 1 && text.size() - text.find('.') == 4 &&
                text.find_first_of("eE") == std::string::npos)
                fault(line, column,
                      quoted(cell) +
                          " puede ser un número con punto de miles o con punto decimal; escríbalo " +
                          "sin punto de miles o con coma decimal");
            if (dots > 0 && !thousandsInPlace(whole))
                fault(line, column, invalid);
            // Removes the dots of the whole part only: "1.234,5" becomes "1234,5". A dot left
            // after the comma, as in "1,234.5", is then caught below.
            plain.erase(
                std::remove(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(whole.size()), '.'),
                plain.begin() + static_cast<std::ptrdiff_t>(whole.size()));
            if (plain.find('.') != std::string::npos)
                fault(line, column, invalid);
        }
        const char decimal = semicolons ? ',' : '.';
        const auto value = parseDecimal(plain, decimal);
        // The finite test keeps out numbers beyond the range of a double, which would otherwise be
        // stored as infinity.
        if (!value || !std::isfinite(*value))
            fault(line, column, invalid);
        if (underflowsDouble(plain, decimal) || EntryArguments::storedFormTooSmall(*value))
            fault(line, column, EntryArguments::tooSmallToKeep(shownOnTerminal(cell)));
        return value;
    }

private:
    // "1.234.567": groups of three digits after the first, of one to three, after an optional sign.
    static bool thousandsInPlace(std::string_view whole) {
        if (whole.starts_with('-') || whole.starts_with('+'))
            whole.remove_prefix(1);
        std::size_t group = 0;
        bool first = true;
        for (char c : whole) {
            if (c == '.') {
                // The first group may have one to three characters, the later ones exactly three:
                // "12.34.567" fails at its second dot.
                if (group == 0 || group > 3 || (!first && group != 3))
                    return false;
                first = false;
                group = 0;
            } else {
                ++group;
            }
        }
        // The last group has no dot after it, so it is checked here. Characters other than digits
        // are counted too and left for parseDecimal to refuse.
        return !first && group == 3;
    }

    char separator_;
    // The current year, not a date.
    int today_;
    MovementCsv& read_;
};

FileText description(const std::string& cell, std::size_t line) {
    // The guard goes first, so that neither the length nor the character checks count the "'" that
    // exporting added: "'-10 kg" is read as "-10 kg". The blanks around the text are kept.
    const std::string text = withoutFormulaGuard(cell);
    if (const auto refused = EntryArguments::firstRefusedCharacter(text)) {
        if (refused->control)
            fault(line, descriptionColumn,
                  "el texto " + quoted(cell) +
                      " lleva un carácter de control, que no se puede escribir en las ventanas");
        fault(line, descriptionColumn,
              "el texto lleva caracteres que el archivo de datos no puede guardar (o no es UTF-8)");
    }
    const std::string bytes = utf8ToWindows1252(text);
    // Compared after conversion, since the field holds 40 Windows-1252 characters: 40 letters "ñ"
    // fit, though they take 80 bytes in UTF-8.
    if (bytes.size() > descriptionSize)
        fault(line, descriptionColumn,
              "el texto tiene " + std::to_string(bytes.size()) + " caracteres y solo caben " +
                  std::to_string(descriptionSize));
    return FileText::fromBytes(bytes);
}

bool isUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    // Without its mark: ASCII letters of the header with a zero byte beside each.
    const std::string_view start = bytes.substr(0, 16);
    return start.size() >= 2 && start.find('\0') != std::string_view::npos;
}

} // namespace

MovementCsv readMovementCsv(std::string_view bytes, const std::string& fileName, Day today) {
    // Tested before anything else, as UTF-16 read byte by byte would end in a misleading fault
    // about the header.
    if (isUtf16(bytes))
        throw ZalvoError("El archivo " + shownOnTerminal(fileName) +
                         " está en UTF-16; guárdelo como CSV con el juego de caracteres UTF-8." +
                         nothingImported);
    // Left in place, the mark would become part of the first header cell and that column would not
    // be recognised.
    if (bytes.starts_with(utf8ByteOrderMark))
        bytes.remove_prefix(utf8ByteOrderMark.size());
    if (bytes.find_first_not_of(" \r\n") == std::string_view::npos)
        throw ZalvoError("El archivo " + shownOnTerminal(fileName) + " está vacío." + nothingImported);
    const char separator = separatorOf(bytes);

    CsvRows rows(bytes, separator);
    Row row;
    // Skips blank rows above the header. If all the rows are blank, the last one stays in row and
    // checkHeader reports the first column as missing.
    while (rows.next(row) && std::all_of(row.cells.begin(), row.cells.end(), blank)) {
    }
    checkHeader(row, separator);

    MovementCsv read;
    CellReader cells(separator, today, read);
    while (rows.next(row)) {
        // Only cells beyond the seventh are dropped, so an empty last price keeps its place and
        // the count below still holds.
        while (row.cells.size() > columns.size() && blank(row.cells.back()))
            row.cells.pop_back();
        if (std::all_of(row.cells.begin(), row.cells.end(), blank))
            continue;
        if (row.cells.size() != columns.size())
            fault(row.line, 0,
                  "tiene " + std::to_string(row.cells.size()) + " columnas y deben ser " +
                      std::to_string(columns.size()));
        MovementValues movement;
        movement.date = cells.date(row.cells[0], row.line);
        if (!movement.date)
            fault(row.line, dateColumn, "la fecha está vacía, y cada movimiento lleva la suya");
        movement.type = FileText::fromUtf8(trimmed(row.cells[1]));
        // Compared after trimming but with case kept, so " V " is accepted and "v" is not.
        if (movement.type != MovementType::Intake && movement.type != MovementType::Sale &&
            movement.type != MovementType::OtherIncome && movement.type != MovementType::Expense)
            fault(row.line, typeColumn, "el tipo " + quoted(row.cells[1]) + " no es I, V, O ni G");
        movement.description = description(row.cells[2], row.line);
        movement.peso = cells.number(row.cells[3], row.line, 4);
        movement.vendido = cells.number(row.cells[4], row.line, 5);
        movement.precioUni = cells.number(row.cells[5], row.line, 6);
        movement.precioTot = cells.number(row.cells[6], row.line, 7);
        read.movements.push_back(std::move(movement));
        // Kept in step with movements: the same index in both lists gives a movement and the line
        // it came from.
        read.lines.push_back(row.line);
    }
    return read;
}
