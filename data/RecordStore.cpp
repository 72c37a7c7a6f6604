#include "data/RecordStore.h"

#include <algorithm>
#include <cstring>

#include "data/Errors.h"
#include "data/TableMessages.h"

// How a record is packed: the number n of leading fields it stores (later fields are NULL), a NULL bitmap
// of those n, their fixed-size values, then each of their variable-length values as a 32-bit length and
// its bytes. One allocation a record keeps a million movements small, and leaving out the trailing NULLs
// keeps a record of a very wide table as small as its line in the file.

namespace {

std::uint32_t storedFields(const char* record) {
    std::uint32_t stored = 0;
    std::memcpy(&stored, record, 4);
    return stored;
}

std::uint32_t fixedStart(std::uint32_t stored) {
    return 4 + (stored + 7) / 8;
}

bool nullBit(const char* record, std::size_t field) {
    return (record[4 + field / 8] >> (field % 8)) & 1;
}

// Reads the fixed-size value of a slot that is not NULL.
void readFixed(ValueKind kind, const char* at, FieldValue& value) {
    if (kind == ValueKind::Date) {
        std::int32_t day = 0;
        std::memcpy(&day, at, 4);
        value.integer = day;
    } else if (kind == ValueKind::Float) {
        std::memcpy(&value.number, at, 8);
    } else {
        std::memcpy(&value.integer, at, 8);
    }
}

} // namespace

// What a rollback needs: the vacated list and the number of places at the start, and the bytes of every
// record that existed then and was replaced or deleted since (a posted edit stores new bytes in the same
// place). Records added since are told apart by their places and dropped.
struct RecordStore::Kept {
    std::vector<std::uint32_t> vacated;
    std::size_t placeCount = 0;
    std::vector<std::pair<std::uint32_t, std::unique_ptr<char[]>>> released;

    bool heldAtStart(std::uint32_t place, std::uint32_t base) const {
        return place - base < placeCount && std::find(vacated.begin(), vacated.end(), place) == vacated.end();
    }
    bool isReleased(std::uint32_t place) const {
        return std::any_of(released.begin(), released.end(),
                           [&](const auto& entry) { return entry.first == place; });
    }
};

RecordStore::RecordStore(const std::vector<ValueKind>& kinds) {
    std::uint32_t offset = 0;
    std::uint32_t variables = 0;
    slots_.reserve(kinds.size());
    fixedBytesBefore_.reserve(kinds.size() + 1);
    for (const ValueKind kind : kinds) {
        fixedBytesBefore_.push_back(offset);
        switch (kind) {
        case ValueKind::Date:
            slots_.push_back({kind, false, offset});
            offset += 4;
            break;
        case ValueKind::Float:
        case ValueKind::Integer:
            slots_.push_back({kind, false, offset});
            offset += 8;
            break;
        default:
            slots_.push_back({kind, true, variables++});
            break;
        }
    }
    fixedBytesBefore_.push_back(offset);
}

RecordStore::~RecordStore() = default;
RecordStore::RecordStore(RecordStore&&) noexcept = default;
RecordStore& RecordStore::operator=(RecordStore&&) noexcept = default;

std::uint32_t RecordStore::variableStart(std::uint32_t stored) const {
    return fixedStart(stored) + fixedBytesBefore_[stored];
}

std::uint32_t RecordStore::store(const std::vector<FieldValue>& values, std::size_t count) {
    count = std::min(count, values.size());
    while (count > 0 && values[count - 1].isNull)
        --count;
    const auto stored = static_cast<std::uint32_t>(count);
    std::size_t size = variableStart(stored);
    for (std::size_t i = 0; i < count; ++i)
        if (slots_[i].variable)
            size += 4 + (values[i].isNull ? 0 : values[i].text.size());
    auto record = std::make_unique<char[]>(size);
    std::memcpy(record.get(), &stored, 4);
    char* const bitmap = record.get() + 4;
    std::memset(bitmap, 0, (count + 7) / 8);
    char* const fixed = record.get() + fixedStart(stored);
    char* variable = record.get() + variableStart(stored);
    for (std::size_t i = 0; i < count; ++i) {
        const FieldValue& value = values[i];
        const Slot& slot = slots_[i];
        if (value.isNull)
            bitmap[i / 8] = static_cast<char>(bitmap[i / 8] | (1 << (i % 8)));
        if (slot.variable) {
            const std::uint32_t length = value.isNull ? 0 : static_cast<std::uint32_t>(value.text.size());
            std::memcpy(variable, &length, 4);
            if (length > 0)
                std::memcpy(variable + 4, value.text.data(), length);
            variable += 4 + length;
        } else if (slot.kind == ValueKind::Date) {
            const std::int32_t day = static_cast<std::int32_t>(value.isNull ? 0 : value.integer);
            std::memcpy(fixed + slot.offset, &day, 4);
        } else if (slot.kind == ValueKind::Float) {
            const double number = value.isNull ? 0.0 : value.number;
            std::memcpy(fixed + slot.offset, &number, 8);
        } else {
            const std::int64_t integer = value.isNull ? 0 : value.integer;
            std::memcpy(fixed + slot.offset, &integer, 8);
        }
    }

    if (!vacated_.empty()) {
        const std::uint32_t place = vacated_.back();
        vacated_.pop_back();
        places_[place - base_] = std::move(record);
        return place;
    }
    if (nextPlace() >= placeLimit)
        throw EMemTableError(msgBookmarkOutOfRange);
    const std::uint32_t place = nextPlace();
    places_.push_back(std::move(record));
    return place;
}

FieldValue RecordStore::value(std::uint32_t place, int field) const {
    const char* record = at(place);
    FieldValue value;
    const auto index = static_cast<std::size_t>(field);
    const std::uint32_t stored = storedFields(record);
    if (index >= stored)
        return value;
    value.isNull = nullBit(record, index);
    const Slot& slot = slots_[index];
    if (slot.variable) {
        const char* variable = record + variableStart(stored);
        for (std::uint32_t i = 0;; ++i) {
            std::uint32_t length = 0;
            std::memcpy(&length, variable, 4);
            if (i == slot.offset) {
                if (!value.isNull)
                    value.text.assign(variable + 4, length);
                break;
            }
            variable += 4 + length;
        }
    } else if (!value.isNull) {
        readFixed(slot.kind, record + fixedStart(stored) + slot.offset, value);
    }
    return value;
}

void RecordStore::record(std::uint32_t place, std::vector<FieldValue>& out) const {
    // One pass: the variable-length values are walked once, not once per field.
    const char* record = at(place);
    const std::uint32_t stored = storedFields(record);
    const char* fixed = record + fixedStart(stored);
    const char* variable = record + variableStart(stored);
    out.resize(slots_.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        FieldValue& value = out[i];
        value.clear();
        if (i >= stored)
            continue;
        value.isNull = nullBit(record, i);
        const Slot& slot = slots_[i];
        if (slot.variable) {
            std::uint32_t length = 0;
            std::memcpy(&length, variable, 4);
            if (!value.isNull)
                value.text.assign(variable + 4, length);
            variable += 4 + length;
        } else if (!value.isNull) {
            readFixed(slot.kind, fixed + slot.offset, value);
        }
    }
}

// Inside a transaction the bytes of a record that was there at its start are kept for a rollback.
void RecordStore::vacate(std::uint32_t place) {
    auto& slot = places_[place - base_];
    if (kept_ && kept_->heldAtStart(place, base_) && !kept_->isReleased(place))
        kept_->released.emplace_back(place, std::move(slot));
    slot.reset();
    vacated_.push_back(place);
}

std::vector<std::uint32_t> RecordStore::places(std::size_t expected) const {
    std::vector<std::uint32_t> held;
    held.reserve(expected);
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (places_[i])
            held.push_back(base_ + static_cast<std::uint32_t>(i));
    return held;
}

void RecordStore::clear() {
    places_.clear();
    places_.shrink_to_fit();
    vacated_.clear();
    base_ = 0;
    kept_.reset();
}

std::vector<std::uint32_t> RecordStore::pack() {
    std::vector<std::uint32_t> newNumber(places_.size(), 0);
    std::vector<std::unique_ptr<char[]>> packed;
    packed.reserve(places_.size() - std::min(vacated_.size(), places_.size()));
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (places_[i]) {
            newNumber[i] = static_cast<std::uint32_t>(packed.size());
            packed.push_back(std::move(places_[i]));
        }
    }
    places_ = std::move(packed);
    vacated_.clear();
    base_ = 0;
    return newNumber;
}

void RecordStore::beginTransaction() {
    kept_ = std::make_unique<Kept>();
    kept_->vacated = vacated_;
    kept_->placeCount = places_.size();
}

void RecordStore::commitTransaction() {
    kept_.reset();
}

void RecordStore::rollbackTransaction() {
    if (!kept_)
        return;
    const std::unique_ptr<Kept> kept = std::move(kept_);
    places_.resize(kept->placeCount);
    for (std::uint32_t place : kept->vacated)
        places_[place - base_].reset(); // reused by a record added since
    for (auto& [place, bytes] : kept->released)
        places_[place - base_] = std::move(bytes);
    vacated_ = std::move(kept->vacated);
}
