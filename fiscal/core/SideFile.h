#pragma once

#include <string>
#include <vector>

#include "data/FieldTypes.h"

class CopyKeeper;
class TMemTable;

// The tax books' own files in the data folder, read and written with every rule of the data files.

// Loads `path` into `table` when the file is there (an empty table with `layout` otherwise). A file that
// does not load whole, or whose fields are not `layout`, throws ZalvoError naming it.
void loadSideFile(TMemTable& table, const std::string& path, const std::vector<FieldDef>& layout);

// Saves the table over `path` after the writers' checks (a table file, regular, writable, not cut, of
// `layout`); the safe save keeps a copy of the version it replaces through `keeper`. The caller holds the
// folder's lock.
void saveSideFile(const TMemTable& table, const std::string& path, const std::vector<FieldDef>& layout,
                  CopyKeeper& keeper);
