#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/FieldTypes.h"

class TMemTable;

// Whether one version of a data file (the file itself or a kept copy) is one to rely on: it loads whole,
// with its data file's fields, and is not cut short. An empty file has no fields, so it is not.
struct VersionCheck {
    int records = 0;
    bool cut = false;
    std::string problem; // empty when the version is whole; otherwise why not, in Spanish

    bool whole() const { return problem.empty(); }
};

// Loads the file at `path` as a version of a table of `layout`. Never throws: every failure is a problem.
VersionCheck checkVersion(const std::string& path, const std::vector<FieldDef>& layout,
                          std::string_view dataFileName);
// The same against the layout of the kept data file `dataFileName` (see KeptDataFiles.h).
VersionCheck checkVersion(const std::string& path, std::string_view dataFileName);

// Whether the table's fields are exactly `layout` (names, types, sizes, in order).
bool tableHasLayout(const TMemTable& table, const std::vector<FieldDef>& layout);
