/*
 * Keeps a list of record places sorted by key fields. Each record is turned into one byte string
 * by keyOf, and compare orders those strings, reversed for a descending sort. The constructor
 * builds all keys once and drops them after sorting, while insert works them out again from the
 * store, so a record must be stored before it is inserted.
 */
#include "data/SortIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/RecordStore.h"
#include "data/TextCollator.h"

SortIndex::SortIndex(const RecordStore& store, std::vector<int> keyFields, bool descending,
                     std::shared_ptr<const TextCollator> collator, const std::vector<std::uint32_t>& places)
    : keyFields_(std::move(keyFields)), descending_(descending), collator_(std::move(collator)) {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(places.size());
    for (std::uint32_t place : places)
        keyed.emplace_back(keyOf(store, place), place);
    // Stable, so equal keys keep the order of places, also when descending. The keys are computed
    // beforehand because building them in each comparison would repeat the decoding and collation.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return compare(a.first, b.first) < 0; });
    order_.reserve(keyed.size());
    for (const auto& entry : keyed)
        order_.push_back(entry.second);
}

// One byte string per record whose plain byte order is the sort order: per key field a NULL flag (NULL
// first), then an order-preserving encoding of the value.
std::string SortIndex::keyOf(const RecordStore& store, std::uint32_t place) const {
    std::string key;
    for (int field : keyFields_) {
        const FieldValue value = store.value(place, field);
        if (value.isNull) {
            // NULL adds its flag alone; the flag already decides against any value, whose flag is
            // 1. A descending sort therefore puts NULL last.
            key += '\0';
            continue;
        }
        key += '\1';
        std::uint64_t bits = 0;
        switch (store.kind(field)) {
        case ValueKind::Text:
        case ValueKind::Opaque:
            key += collator_->sortKey(value.text);
            // The closing 0 makes a shorter text sort before a longer one that begins with it,
            // whatever the next key field adds.
            key += '\0';
            continue;
        case ValueKind::Binary:
            key += value.text;
            key += '\0';
            continue;
        case ValueKind::Float: {
            const double number = value.number == 0.0 ? 0.0 : value.number; // -0 sorts with 0
            std::memcpy(&bits, &number, 8);
            // Negative numbers have all bits flipped, so larger magnitudes sort lower; others only
            // get the top bit set. -2.0 starts with 3F, -1.0 with 40 and 1.0 with BF.
            bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
            break;
        }
        default:
            // Flipping the sign bit puts negatives first in unsigned order: -1 becomes 7FFF... and
            // 0 becomes 8000....
            bits = static_cast<std::uint64_t>(value.integer) ^ (std::uint64_t{1} << 63);
            break;
        }
        // Highest byte first, since the strings are compared from their start.
        for (int shift = 56; shift >= 0; shift -= 8)
            key += static_cast<char>((bits >> shift) & 0xFF);
    }
    return key;
}

int SortIndex::compare(const std::string& a, const std::string& b) const {
    const int result = a.compare(b);
    const int sign = (result > 0) - (result < 0);
    return descending_ ? -sign : sign;
}

void SortIndex::insert(const RecordStore& store, std::uint32_t place) {
    const std::string key = keyOf(store, place);
    // A binary search that rebuilds the key of each record it probes. It needs order_ already
    // sorted by the stored values, so a changed record must be taken out before it is put back.
    auto position = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t other) {
        return compare(keyOf(store, other), key) < 0;
    });
    order_.insert(position, place);
}

void SortIndex::remove(std::uint32_t place) {
    // Searches by place and not by key, so it works even after the record's bytes have changed.
    // The place must be in the list.
    order_.erase(std::find(order_.begin(), order_.end(), place));
}
