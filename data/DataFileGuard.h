#pragma once

#include <string>
#include <vector>

#include "data/FieldTypes.h"

class TMemTable;

// What a writer checks before it replaces one of the program's data files, so that a save never
// destroys something that is not ours to replace. Each throws ZalvoError naming the file and changes
// nothing; readers check none of this.

// The file at `fileName` may be replaced: it is missing, or a regular file that the user may write and
// that is either empty or a table file (its header holds a definition section, as every file the program
// writes does).
void requireReplaceableFile(const std::string& fileName);

// The file at `fileName` is not cut short (see CutFiles.h): saving over it would make the loss permanent.
// The message says how to get a kept copy back.
void requireUncutFile(const std::string& fileName);

// The table holds the whole file at `fileName` as it stands: its last load read it to the end, and no
// record line held text outside quotes (which the reader skips and a save would drop).
void requireWholeFile(const TMemTable& table, const std::string& fileName);

// The table's fields have the names, types and sizes of `layout`, in its order (labels, masks, widths
// and flags are not compared); the message names the first field that differs.
void requireLayout(const TMemTable& table, const std::vector<FieldDef>& layout, const std::string& fileName);
