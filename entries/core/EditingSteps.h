#pragma once

#include <optional>
#include <string>

class TMemTable;

// Reloads the editing window's table before it opens: the file is loaded without asking whether it
// exists; if that fails the table is refreshed instead, and an error of that refresh (a table left
// closed, e.g. no file) propagates. When the refresh succeeds on a partly read file, the reader's
// message is returned so the window can tell the user before showing what was read.
std::optional<std::string> reloadForEditing(TMemTable& movements, const std::string& fileName);

// Writes the edited movements back: a changed pending row is posted, vacated places packed, and the
// whole table saved to `fileName`. Refused when the table holds only part of its file. The fiscal details
// beside the file follow the movements edited and go with the ones deleted (saved after the movements).
void writeBackEdits(TMemTable& movements, const std::string& fileName);
