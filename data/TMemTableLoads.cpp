#include <algorithm>
#include <stdexcept>

#include "data/TMemTable.h"

// What a load of a table text file sets in the table besides its records: the orderings and cursor it
// leaves, and the record lines it may leave unread until a record is first reached.

void TMemTable::readDeferredRecords() const {
    if (unread_) {
        const auto read = std::move(unread_);
        unread_ = nullptr;
        read();
    }
}

RecordStore& TMemTable::records() {
    readDeferredRecords();
    return store_;
}

const RecordStore& TMemTable::records() const {
    readDeferredRecords();
    return store_;
}

bool TMemTable::awaitRecords(std::size_t count, std::function<std::size_t()> read) {
    // Deferred records take the places after the last one: none may be held or vacated before them.
    if (!Active() || sortIndex_ || count == 0 || !store_.empty())
        return false;
    const std::uint32_t first = store_.nextPlace();
    rowOrder_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        rowOrder_[i] = first + static_cast<std::uint32_t>(i);
    cursor_ = 0;
    bof_ = true;
    eof_ = false;
    loadIncomplete_ = false;
    unread_ = [this, count, read = std::move(read)] {
        std::size_t stored = 0;
        try {
            stored = read();
        } catch (...) {
            keepStoredRecords(store_.places().size());
            throw;
        }
        if (stored != count) {
            keepStoredRecords(stored);
            throw std::logic_error(name_ + ": deferred records do not match their count");
        }
    };
    notify(TableEvent::Layout);
    return true;
}

// A deferred read that stopped early: the table holds what was read, as after a failed load.
void TMemTable::keepStoredRecords(std::size_t count) {
    rowOrder_.resize(std::min(rowOrder_.size(), count));
    cursor_ = rowOrder_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rowOrder_.empty();
    loadIncomplete_ = true;
}

void TMemTable::ordersFromStorage() {
    // Rebuilt once at the end, not record by record.
    rowOrder_ = storagePlaces();
    if (sortIndex_)
        SortDefault(SortOptions());
    cursor_ = rowOrder_.empty() ? -1 : indexOfPlace(rowOrder_.front());
    bof_ = true;
    eof_ = rowOrder_.empty();
}
