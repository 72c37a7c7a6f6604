#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/FieldTypes.h"
#include "data/RegionalSettings.h"
#include "data/TMemTable.h"

// A table designed with the given layout and opened, as the report windows create theirs.
std::unique_ptr<TMemTable> makeOpenTable(const std::string& name, const std::vector<FieldDef>& layout,
                                         const RegionalSettings& settings);
