#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/TMemTable.h"

// What a rollback needs besides the store's own part: copies of the orderings, the cursor and the
// editing state.
struct TMemTable::Snapshot {
    std::vector<std::uint32_t> rowOrder;
    std::optional<SortIndex> sortIndex;
    TMemTableCompareOptions sortOptions = 0;

    TDataSetState state = TDataSetState::dsInactive;
    int cursor = -1;
    bool bof = true;
    bool eof = true;
    std::vector<FieldValue> pending;
    bool modified = false;
    bool pendingAppend = false;
    int insertIndex = -1;
    std::optional<std::uint32_t> insertBeforePlace;
    bool loadIncomplete = false;
};
