#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordValues.h"

class CopyKeeper;
class FileBytes;
class FileOps;
class TMemTable;

// The table text file: a table's definitions and data. Errors are the program's exceptions
// (ZalvoError and its kinds) with its Spanish messages.

// Saves the table as a data file (see SafeFileWriter): replaced whole or left as it was, the version
// replaced kept through `keeper`.
void SaveTextFile(const TMemTable& table, const std::string& fileName, CopyKeeper& keeper);
void SaveTextFile(const TMemTable& table, const std::string& fileName, CopyKeeper& keeper, FileOps& ops);
// The same file as an output (the report extract): never written through a link nor over a data file of
// `workingFolder` (see OutputFile).
void SaveTextOutput(const TMemTable& table, const std::string& fileName, const std::string& workingFolder);

// Loads a file into the table: its definitions (when it has them) replace the table's fields, its records
// replace the table's. A load that fails part-way keeps the records read so far and leaves
// table.loadIncomplete() true until the table is closed or a later load reads a file whole.
void LoadTextFile(TMemTable& table, const std::string& fileName);

// LoadTextFile in steps, for a caller that looks at the record lines itself first. The whole file is read
// into memory at once and its header part loaded, with LoadTextFile's errors; the table is then open (or
// closed, as LoadTextFile leaves it) and empty. `recordStart` receives where the record lines begin in
// the returned text.
std::shared_ptr<const FileBytes> loadTextHeader(TMemTable& table, const std::string& fileName,
                                                std::size_t& recordStart);
// Reads the record lines of `text` from `recordStart` into the table as LoadTextFile would, errors and
// records left by a failure included.
void loadTextRecords(TMemTable& table, const std::shared_ptr<const FileBytes>& text, std::size_t recordStart);
// The same, but the lines are read only when a record is first reached; until then the table keeps the
// text. For a caller that has checked each of the `count` lines reads without error.
void deferTextRecords(TMemTable& table, const std::shared_ptr<const FileBytes>& text, std::size_t recordStart,
                      std::size_t count);

// Pieces of the format that other code needs on its own.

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
// line. Takes ownership of `fd`; a read error throws FileReadError.
bool holdsDefinitionSection(int fd);

// The header as the reader sees it: whether it holds a whole definition section, how many fields the
// last definition section defines (so far, when the bytes end inside it), where the field-name line
// ends (none when the bytes end before it), and whether a version or definition start line came before
// it (as in every file the program writes). The descriptor form takes ownership of `fd` and throws
// FileReadError on a read error.
struct TableHeaderShape {
    bool definitions = false;
    std::size_t fieldCount = 0;
    std::optional<std::uint64_t> headerEnd;
    bool marked = false;
};
TableHeaderShape scanTableHeader(int fd);
TableHeaderShape scanTableHeader(std::string_view text);
