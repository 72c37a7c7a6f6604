/*
 * Opens, commits and rolls back a table's transaction. The record store keeps its own part, while
 * a Snapshot holds the orderings, cursor and editing state, so both must be begun and undone
 * together. snapshot_ also marks that a transaction is open, which is what requireNoTransaction
 * tests.
 */
#include <stdexcept>

#include "data/TMemTable.h"
#include "data/TMemTableSnapshot.h"

void TMemTable::requireNoTransaction() const {
    if (snapshot_)
        throw std::logic_error(name_ + ": operation not allowed inside a transaction");
}

void TMemTable::BeginTransaction() {
    if (snapshot_)
        throw std::logic_error(name_ + ": a transaction is already open");
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->rowOrder = rowOrder_;
    snapshot->sortIndex = sortIndex_;
    snapshot->sortOptions = sortOptions_;
    snapshot->state = state_;
    snapshot->cursor = cursor_;
    snapshot->bof = bof_;
    snapshot->eof = eof_;
    snapshot->pending = pending_;
    snapshot->modified = modified_;
    snapshot->pendingAppend = pendingAppend_;
    snapshot->insertIndex = insertIndex_;
    snapshot->insertBeforePlace = insertBeforePlace_;
    snapshot->loadIncomplete = loadIncomplete_;
    // Going through records() reads deferred record lines before the store's transaction starts,
    // so a rollback does not undo that read. If it throws, snapshot_ is still null and no
    // transaction is open.
    records().beginTransaction();
    snapshot_ = std::move(snapshot);
}

void TMemTable::CommitTransaction() {
    store_.commitTransaction();
    snapshot_.reset();
}

void TMemTable::RollbackTransaction() {
    if (!snapshot_)
        return;
    // Moved out first, so InTransaction() is already false when the observers are told.
    std::unique_ptr<Snapshot> snapshot = std::move(snapshot_);
    records().rollbackTransaction();
    rowOrder_ = std::move(snapshot->rowOrder);
    sortIndex_ = std::move(snapshot->sortIndex);
    sortOptions_ = snapshot->sortOptions;
    state_ = snapshot->state;
    cursor_ = snapshot->cursor;
    bof_ = snapshot->bof;
    eof_ = snapshot->eof;
    pending_ = std::move(snapshot->pending);
    modified_ = snapshot->modified;
    pendingAppend_ = snapshot->pendingAppend;
    insertIndex_ = snapshot->insertIndex;
    insertBeforePlace_ = snapshot->insertBeforePlace;
    loadIncomplete_ = snapshot->loadIncomplete;
    // One notification: bound controls redisplay everything, state and current record included.
    notify(TableEvent::Data);
}
