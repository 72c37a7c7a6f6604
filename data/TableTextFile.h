#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/RecordValues.h"

// Pieces of the table text file format that other code needs on its own.

// Splits a definition's comma list: commas and blanks separate items, quoted items may hold both.
std::vector<std::string> splitCommaText(std::string_view text);

// Appends the quoted item for a text (double quotes doubled).
void appendQuoted(std::string& out, std::string_view text);
// The file's escaping of text values: "%" "%%", CR "%c", LF "%n", byte 0 "%0"; and back
// (an unknown "%x" is kept as it stands).
void appendEscapedQuoted(std::string& out, std::string_view text);
void unescapeText(std::string_view text, std::string& out);

// Whether the bytes read from `fd` begin with a definition section as the table reader sees one: a
// definition start line and later an end line, before the line the reader would take as the field-name
// line. Takes ownership of `fd`; a read error throws std::runtime_error.
bool holdsDefinitionSection(int fd);

// The header as the reader sees it: whether it holds a whole definition section, and how many fields the
// last definition section defines (so far, when the bytes end inside it). The descriptor form takes
// ownership of `fd` and throws std::runtime_error on a read error.
struct TableHeaderShape {
    bool definitions = false;
    std::size_t fieldCount = 0;
};
TableHeaderShape scanTableHeader(int fd);
TableHeaderShape scanTableHeader(std::string_view text);
