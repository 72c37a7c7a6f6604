#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A data file cut short (a copy that stopped half-way, a disk that filled, a careless edit) still reads,
// since the reader is lenient, but it has lost the end of its last record: a cut "02/02/202" reads as the
// year 202. Such a file is shown, never saved over and never restored.

// The last line of a table file, without a line end after it, is cut when it ends inside a quoted value,
// or right after a closing quote with fewer values than `fieldCount`. A line ending in a comma (fields
// without value, as the writer writes them) or a complete record is not.
bool lastLineIsCut(std::string_view line, std::size_t fieldCount);

// Whether these bytes of a table file end cut short: the last line has no line end and is cut, against
// the fields the file's definitions give.
bool tableTextIsCut(std::string_view text);

// The same for the file at `path`, reading only its header and its last line. A file that cannot be
// opened is not cut (the other checks refuse it); a read error throws EFileError.
bool tableFileIsCut(const std::string& path);
