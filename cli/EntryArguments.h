#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileText.h"

class TMemTable;

// Reading the arguments of the entry commands (gasto, otro-ingreso, ingreso-producto, venta, producto).
// Each throws the program's message (EConvertError / ZalvoError) for a value it cannot take.
namespace EntryArguments {

// Checks the count of arguments; a wrong count is a usage error naming the command's arguments.
void requireCount(const std::vector<std::string>& args, std::size_t count, const char* usage);

// FECHA as the window's date edit allows it: day and month of one or two digits, a four-digit year.
// Returns the text unchanged for the step to read; a wrong shape gives the invalid-date message.
const std::string& dateText(const std::string& text);

// A number with "." or "," as decimal separator (not both, no thousands grouping). A number that is
// not zero but too small for the data files to keep is refused (tooSmallToKeep), not stored changed.
double number(const std::string& text);
std::string tooSmallToKeep(const std::string& text);

// A positive whole number (the position of a movement).
int position(const std::string& text);

// The first character of a UTF-8 text that the windows could not leave in a data file: a control
// character (C0, DEL, and what Windows-1252 leaves undefined) or one Windows-1252 cannot hold (bytes
// that are not UTF-8 included). What importar and the entry commands both refuse.
struct RefusedCharacter {
    std::string shown; // as the terminal may show it (see shownOnTerminal)
    bool control = false;
};
std::optional<RefusedCharacter> firstRefusedCharacter(std::string_view utf8);

// A UTF-8 argument as the tables keep it (Windows-1252); refused, naming the character, when it holds
// one that firstRefusedCharacter refuses, and when it would not fit whole in a field of `fieldSize`
// characters, rather than silently changed or cut.
FileText tableText(const std::string& utf8, std::size_t fieldSize, const char* what);

// Whether the file's 15-digit form of a value is a number too small to keep (see underflowsDouble): such
// a value would be stored as one that no command reads back.
bool storedFormTooSmall(double value);

// The three arguments of a window that records one dated movement (gasto, otro-ingreso,
// ingreso-producto): FECHA, a text for a field of 40 characters named `textWhat` in its messages, and a
// number; read in that order, so the first wrong one is the one reported.
struct DatedEntry {
    std::string date;
    FileText text;
    double amount;
};
DatedEntry datedEntry(const std::vector<std::string>& args, const char* usage, const char* textWhat);

// The movement table of a window, reloaded from Movimientos.DATA the way the windows do it.
// A file that does not load whole throws ZalvoError naming the file and the reader's message.
void loadMovements(TMemTable& movements);
// The product catalogue, loaded and sorted the way the intake window does it at start-up; same errors.
void loadProducts(TMemTable& products);

} // namespace EntryArguments
