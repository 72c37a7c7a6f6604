/*
 * Checks and converts the arguments of the commands that record entries, and loads the tables they
 * work on. Values are refused with an exception and not adjusted, so a command that gets past
 * these calls holds values the data files can keep. datedEntry chains the checks for the commands
 * with a date, a text and a number. The character and size checks work on the text as Windows-1252
 * will hold it, not on its UTF-8 bytes.
 */
#include "cli/EntryArguments.h"

#include <regex>
#include <utility>

#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"
#include "entries/core/MovementFile.h"

namespace EntryArguments {

void requireCount(const std::vector<std::string>& args, std::size_t count, const char* usage) {
    if (args.size() != count)
        throw UsageError(std::string("se esperaba ") + usage);
}

const std::string& dateText(const std::string& text) {
    static const std::regex shape(R"([0-9]{1,2}/[0-9]{1,2}/[0-9]{4})");
    // Tests the shape alone: 31/02/2001 passes here and is left to the step that reads the date.
    if (!std::regex_match(text, shape))
        throw EConvertError(formatMessage(msgInvalidDate, {text}));
    return text;
}

std::string tooSmallToKeep(const std::string& text) {
    return "'" + text +
           "' no es cero, pero es demasiado pequeño para guardarlo (el menor número que se "
           "guarda entero es 2,2E-308)";
}

bool storedFormTooSmall(double value) {
    // Rounding to 15 digits can push a value under the smallest normal double:
    // 2.2250738585072014E-308 becomes 2.22507385850720E-308, which is lower.
    return underflowsDouble(formatGeneral15(value), '.');
}

double number(const std::string& text) {
    // A comma anywhere makes it the decimal separator. "1.234" has none, so it means a little over
    // one and not a thousand.
    const char separator = text.find(',') != std::string::npos ? ',' : '.';
    const auto value = parseTypedDecimal(text, separator);
    // Exponents are refused in typed arguments, although readMovementCsv takes them in a file.
    if (!value || text.find_first_of("eE") != std::string::npos)
        throw EConvertError(formatMessage(msgInvalidFloat, {text}));
    // Both tests are needed: one looks at the number as typed, the other at the form the file
    // would hold.
    if (underflowsDouble(text, separator) || storedFormTooSmall(*value))
        throw EConvertError(tooSmallToKeep(text));
    return *value;
}

int position(const std::string& text) {
    const auto value = parseInt32(text);
    if (!value)
        throw EConvertError(formatMessage(msgInvalidInteger, {text}));
    // Positions count from 1 for the user; runVenta takes one off before moving to the record.
    if (*value < 1)
        throw ZalvoError("La posición del movimiento empieza en 1; no vale " + text + ".");
    return *value;
}

std::optional<RefusedCharacter> firstRefusedCharacter(std::string_view utf8) {
    // The text before this character converts whole, so the loop below can rely on well-formed
    // UTF-8 there.
    const auto outside = firstCharacterOutsideWindows1252(utf8);
    // Up to that character (or in the whole text): a control byte, or one that Windows-1252 turns into a
    // byte it gives no character.
    const std::string_view held = outside ? utf8.substr(0, utf8.find(*outside)) : utf8;
    for (std::size_t i = 0; i < held.size();) {
        const auto lead = static_cast<unsigned char>(held[i]);
        // The first byte gives the length of the character: "ñ" starts with 0xC3 and takes 2
        // bytes, "€" with 0xE2 and takes 3.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = held.substr(i, length);
        const std::string bytes = utf8ToWindows1252(character);
        if (lead < 0x20 || lead == 0x7F || bytes.find_first_of("\x81\x8D\x8F\x90\x9D") != std::string::npos)
            return RefusedCharacter{shownOnTerminal(character), true};
        i += length;
    }
    // Reached only if no control character comes earlier, so the refusal is for whichever stands
    // first in the text.
    if (outside)
        return RefusedCharacter{shownOnTerminal(*outside), false};
    return std::nullopt;
}

FileText tableText(const std::string& utf8, std::size_t fieldSize, const char* what) {
    if (const auto refused = firstRefusedCharacter(utf8)) {
        if (refused->control)
            throw ZalvoError(std::string(what) + " lleva un carácter de control (" + refused->shown +
                             "), que no se puede escribir en las ventanas: no se ha guardado nada.");
        throw ZalvoError(std::string(what) + " lleva el carácter «" + refused->shown +
                         "», que los archivos de datos no pueden guardar: no se ha guardado nada.");
    }
    FileText text = FileText::fromUtf8(utf8);
    // Measured after conversion, at one byte a character: "año" counts as 3, though its UTF-8 form
    // has 4 bytes.
    const std::string_view bytes = text.bytes();
    if (bytes.size() > fieldSize)
        throw ZalvoError(std::string(what) + " tiene " + std::to_string(bytes.size()) +
                         " caracteres y solo caben " + std::to_string(fieldSize) +
                         ": no se ha guardado nada.");
    return text;
}

DatedEntry datedEntry(const std::vector<std::string>& args, const char* usage, const char* textWhat) {
    requireCount(args, 3, usage);
    const std::string& date = dateText(args[0]);
    FileText text = tableText(args[1], 40, textWhat);
    const double amount = number(args[2]);
    return {date, std::move(text), amount};
}

// Every entry command saves what it loads, so a file that does not load whole ends the command before
// anything is written; the message says which file it was.
template <class Load> void loadWhole(const std::string& fileName, Load load) {
    // Only ZalvoError is reworded with the file name; other exceptions go through unchanged.
    try {
        load();
    } catch (const ZalvoError& error) {
        throw ZalvoError("El archivo " + fileName + " no se pudo leer entero (" + error.what() +
                         "); no se ha guardado nada.");
    }
}

void loadMovements(TMemTable& movements) {
    loadWhole(DataFiles::Movements, [&] { reloadMovements(movements, DataFiles::Movements); });
}

void loadProducts(TMemTable& products) {
    // The fields and the sort order are set before the table is opened, and the rows are loaded
    // last.
    products.addFields(RecordLayouts::product());
    products.setSortFields(ProductFieldName::Nombre);
    products.Open();
    loadWhole(DataFiles::Products, [&] { loadCatalogue(products, DataFiles::Products); });
}

} // namespace EntryArguments
