#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/FieldTypes.h"
#include "data/FieldValue.h"

// The records of a table, each packed into one allocation at a numbered storage place. A deleted record
// leaves its place vacated, and the most recently vacated place is the next one taken. Places are only
// renumbered by pack(). Between beginTransaction() and its end the store keeps what a rollback needs to
// give every place back the bytes it had at the start.
class RecordStore {
public:
    // Highest storage place number plus one is limited; exceeding it raises EMemTableError.
    static constexpr std::uint32_t placeLimit = 0x7FFFFFD0;

    // An empty store for fields of these value kinds, in field order.
    explicit RecordStore(const std::vector<ValueKind>& kinds = {});
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    RecordStore(RecordStore&&) noexcept;
    RecordStore& operator=(RecordStore&&) noexcept;

    int fieldCount() const { return static_cast<int>(slots_.size()); }
    ValueKind kind(int field) const { return slots_[static_cast<std::size_t>(field)].kind; }

    // Packs a record into a vacated place, else a new one; returns the place. Values from `count` on are
    // NULL whatever `values` holds there.
    std::uint32_t store(const std::vector<FieldValue>& values, std::size_t count = SIZE_MAX);
    // A record's value of one field; and all of them at once (`out` gets one value per field).
    FieldValue value(std::uint32_t place, int field) const;
    void record(std::uint32_t place, std::vector<FieldValue>& out) const;
    // The record at `place` leaves it; the place is taken next.
    void vacate(std::uint32_t place);

    // The places holding records, in storage order; `expected` is a size hint.
    std::vector<std::uint32_t> places(std::size_t expected = 0) const;
    bool empty() const { return places_.empty(); }
    std::uint32_t firstPlace() const { return base_; }
    std::uint32_t nextPlace() const { return base_ + static_cast<std::uint32_t>(places_.size()); }
    // Numbers places from `next` on (only on an empty store).
    void startPlacesAt(std::uint32_t next) { base_ = next; }
    // Drops every record and every vacated place; the fields stay.
    void clear();
    // Renumbers the records 0..n-1 in storage order and forgets the vacated places; returns each old
    // place's new number, indexed by the old place minus the old firstPlace().
    std::vector<std::uint32_t> pack();

    void beginTransaction();
    void commitTransaction();
    // Every place as beginTransaction() found it: records added since are dropped.
    void rollbackTransaction();

private:
    struct Slot {
        ValueKind kind;
        bool variable;
        std::uint32_t offset; // fixed: byte offset in the fixed values; variable: ordinal among them
    };
    struct Kept;

    std::uint32_t variableStart(std::uint32_t stored) const;
    const char* at(std::uint32_t place) const { return places_[place - base_].get(); }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> fixedBytesBefore_; // [n]: bytes of the fixed values of the first n fields
    std::vector<std::unique_ptr<char[]>> places_; // index = place - base_; null when vacated
    std::vector<std::uint32_t> vacated_;          // most recently vacated last
    std::uint32_t base_ = 0;
    std::unique_ptr<Kept> kept_;
};
