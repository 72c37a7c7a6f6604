#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/FieldTypes.h"

// The data files whose saves keep the version they replace in "copias", each with its layout. The
// keeper knows nothing else of a file: it counts records through the table format and compares fields
// with this layout, so a new data file gets copies by joining this list.
struct KeptDataFile {
    const char* name; // as in the working folder, ending in ".DATA"
    const std::vector<FieldDef>& (*layout)();
};

std::span<const KeptDataFile> keptDataFiles();
// The entry of `name`, or nullptr when that file gets no copies.
const KeptDataFile* keptDataFile(std::string_view name);

// Whether `fields` are exactly `layout`: names, types and sizes, in order.
bool sameFields(const std::vector<FieldDef>& fields, const std::vector<FieldDef>& layout);
