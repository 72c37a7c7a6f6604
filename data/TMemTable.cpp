#include "data/TMemTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "data/Errors.h"
#include "data/TableMessages.h"
#include "data/TextCollator.h"
#include "data/Windows1252.h"

// How a record is packed in memory: the number n of leading fields it stores (later fields are NULL),
// a NULL bitmap of those n, their fixed-size values, then each of their variable-length values as a
// 32-bit length and its bytes. One allocation a record keeps a million movements small, and leaving out
// the trailing NULLs keeps a record of a very wide table as small as its line in the file.
struct TMemTable::Layout {
    struct Slot {
        ValueKind kind;
        bool variable;
        std::uint32_t
            offset; // fixed: byte offset in the fixed values; variable: ordinal among the variable fields
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> fixedBytesBefore; // [n]: bytes of the fixed values of the first n fields

    explicit Layout(const std::vector<std::unique_ptr<TField>>& fields) {
        std::uint32_t offset = 0;
        std::uint32_t variables = 0;
        fixedBytesBefore.reserve(fields.size() + 1);
        for (const auto& field : fields) {
            fixedBytesBefore.push_back(offset);
            const ValueKind kind = field->Kind();
            switch (kind) {
            case ValueKind::Date:
                slots.push_back({kind, false, offset});
                offset += 4;
                break;
            case ValueKind::Float:
            case ValueKind::Integer:
                slots.push_back({kind, false, offset});
                offset += 8;
                break;
            default:
                slots.push_back({kind, true, variables++});
                break;
            }
        }
        fixedBytesBefore.push_back(offset);
    }

    static std::uint32_t storedFields(const char* record) {
        std::uint32_t stored;
        std::memcpy(&stored, record, 4);
        return stored;
    }
    static std::uint32_t fixedStart(std::uint32_t stored) { return 4 + (stored + 7) / 8; }
    std::uint32_t variableStart(std::uint32_t stored) const {
        return fixedStart(stored) + fixedBytesBefore[stored];
    }
};

struct TMemTable::Storage {
    std::vector<std::unique_ptr<char[]>> places; // index = place - base; null when vacated
    std::vector<std::uint32_t> vacated;          // most recently vacated last
    std::uint32_t base = 0;
    // Record lines of a load kept unread until a record is first reached (see deferTextRecords).
    std::function<void()> unread;

    std::uint32_t nextPlace() const { return base + static_cast<std::uint32_t>(places.size()); }
    const char* at(std::uint32_t place) const { return places[place - base].get(); }
};

// What a rollback needs: copies of the orderings and the cursor, and the bytes of every record that
// existed at the start and was replaced or deleted since (a posted edit stores new bytes in the same
// place). Records added since are told apart by their places and dropped.
struct TMemTable::Snapshot {
    std::vector<std::uint32_t> rowOrder;
    std::optional<std::vector<std::uint32_t>> sortOrder;
    std::vector<int> sortKeyIndexes;
    TMemTableCompareOptions sortOptions = 0;
    std::vector<std::uint32_t> vacated;
    std::size_t placeCount = 0;
    std::vector<std::pair<std::uint32_t, std::unique_ptr<char[]>>> released;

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

    bool heldAtStart(std::uint32_t place, std::uint32_t base) const {
        return place - base < placeCount && std::find(vacated.begin(), vacated.end(), place) == vacated.end();
    }
    bool isReleased(std::uint32_t place) const {
        return std::any_of(released.begin(), released.end(),
                           [&](const auto& entry) { return entry.first == place; });
    }
};

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<std::string> splitSortFields(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string name = text.substr(start, end - start);
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

} // namespace

TMemTable::TMemTable(std::string name, RegionalSettings settings)
    : name_(std::move(name)), settings_(settings), storage_(std::make_unique<Storage>()) {}

TMemTable::~TMemTable() = default;

void TMemTable::fail(const std::string& message) const {
    throw ZalvoError(name_ + ": " + message);
}

void TMemTable::requireActive() const {
    if (!Active())
        fail(msgClosedDataSet);
}

TField& TMemTable::addField(const FieldDef& def) {
    if (Active())
        fail(msgOpenDataSet);
    fields_.push_back(std::make_unique<TField>(*this, def));
    fields_.back()->index_ = static_cast<int>(fields_.size()) - 1;
    designedFieldCount_ = fields_.size();
    return *fields_.back();
}

void TMemTable::addFields(const std::vector<FieldDef>& defs) {
    for (const auto& def : defs)
        addField(def);
}

TField* TMemTable::FindField(std::string_view name) {
    for (auto& field : fields_)
        if (equalsIgnoringCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField& TMemTable::FieldByName(std::string_view name) {
    if (TField* field = FindField(name))
        return *field;
    fail(formatMessage(msgFieldNotFound, {windows1252ToUtf8(name)}));
}

void TMemTable::rebuildLayout() {
    layout_ = std::make_unique<Layout>(fields_);
}

void TMemTable::clearStorage() {
    storage_ = std::make_unique<Storage>();
    rowOrder_.clear();
    rowOrder_.shrink_to_fit();
    sortOrder_.reset();
    cursor_ = -1;
    bof_ = eof_ = true;
}

TMemTable::Storage& TMemTable::records() const {
    if (storage_->unread) {
        const auto read = std::move(storage_->unread);
        storage_->unread = nullptr;
        read();
    }
    return *storage_;
}

void TMemTable::awaitRecords(std::size_t count, std::function<std::size_t()> read) {
    const std::uint32_t first = storage_->nextPlace();
    rowOrder_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        rowOrder_[i] = first + static_cast<std::uint32_t>(i);
    cursor_ = count == 0 ? -1 : 0;
    bof_ = true;
    eof_ = count == 0;
    loadIncomplete_ = false;
    storage_->unread = [this, count, read = std::move(read)] {
        std::size_t stored = 0;
        try {
            stored = read();
        } catch (...) {
            keepStoredRecords(storage_->places.size());
            throw;
        }
        if (stored != count) {
            keepStoredRecords(stored);
            throw std::logic_error(name_ + ": deferred records do not match their count");
        }
    };
    notify(TableEvent::Layout);
}

// A deferred read that stopped early: the table holds what was read, as after a failed load.
void TMemTable::keepStoredRecords(std::size_t count) {
    rowOrder_.resize(std::min(rowOrder_.size(), count));
    cursor_ = rowOrder_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rowOrder_.empty();
    loadIncomplete_ = true;
}

void TMemTable::requireNoTransaction() const {
    if (snapshot_)
        throw std::logic_error(name_ + ": operation not allowed inside a transaction");
}

void TMemTable::BeginTransaction() {
    if (snapshot_)
        throw std::logic_error(name_ + ": a transaction is already open");
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->rowOrder = rowOrder_;
    snapshot->sortOrder = sortOrder_;
    snapshot->sortKeyIndexes = sortKeyIndexes_;
    snapshot->sortOptions = sortOptions_;
    snapshot->vacated = records().vacated;
    snapshot->placeCount = records().places.size();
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
    snapshot_ = std::move(snapshot);
}

void TMemTable::CommitTransaction() {
    snapshot_.reset();
}

void TMemTable::RollbackTransaction() {
    if (!snapshot_)
        return;
    std::unique_ptr<Snapshot> snapshot = std::move(snapshot_);
    auto& places = records().places;
    places.resize(snapshot->placeCount);
    for (std::uint32_t place : snapshot->vacated)
        places[place - storage_->base].reset(); // reused by a record added since
    for (auto& [place, bytes] : snapshot->released)
        places[place - storage_->base] = std::move(bytes);
    storage_->vacated = std::move(snapshot->vacated);
    rowOrder_ = std::move(snapshot->rowOrder);
    sortOrder_ = std::move(snapshot->sortOrder);
    sortKeyIndexes_ = std::move(snapshot->sortKeyIndexes);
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

// A record leaves its place; inside a transaction its bytes are kept for a rollback.
void TMemTable::vacatePlace(std::uint32_t place) {
    auto& slot = records().places[place - storage_->base];
    if (snapshot_ && snapshot_->heldAtStart(place, storage_->base) && !snapshot_->isReleased(place))
        snapshot_->released.emplace_back(place, std::move(slot));
    slot.reset();
    storage_->vacated.push_back(place);
}

void TMemTable::Open() {
    if (Active())
        return;
    requireNoTransaction();
    if (fields_.empty()) {
        for (const auto& def : fieldDefs_) {
            fields_.push_back(std::make_unique<TField>(*this, def));
            fields_.back()->index_ = static_cast<int>(fields_.size()) - 1;
        }
        fieldsCreatedAtOpen_ = true;
    } else {
        fieldDefs_.clear();
        for (const auto& field : fields_)
            fieldDefs_.push_back(field->Def());
        fieldsCreatedAtOpen_ = false;
    }
    rebuildLayout();
    clearStorage();
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    notify(TableEvent::Layout);
}

void TMemTable::Close() {
    requireNoTransaction();
    const bool wasActive = Active();
    state_ = TDataSetState::dsInactive;
    loadIncomplete_ = false; // nothing of a partly read file is left to protect
    pending_.clear();
    modified_ = false;
    clearStorage();
    if (fieldsCreatedAtOpen_) {
        fields_.clear();
        fieldsCreatedAtOpen_ = false;
    }
    if (wasActive)
        notify(TableEvent::Layout);
}

void TMemTable::DropFields() {
    requireNoTransaction();
    if (Active())
        fail(msgOpenDataSet);
    fields_.clear();
    designedFieldCount_ = 0;
    fieldsCreatedAtOpen_ = false;
    notify(TableEvent::Layout);
}

int TMemTable::currentIndex() const {
    if (!Active() || currentOrder().empty())
        return -1;
    return cursor_;
}

int TMemTable::pendingInsertIndex() const {
    return state_ == TDataSetState::dsInsert ? insertIndex_ : -1;
}

std::uint32_t TMemTable::placeOfCurrent() const {
    if (currentIndex() < 0)
        fail(msgEmptyDataSet);
    return currentOrder()[static_cast<std::size_t>(cursor_)];
}

int TMemTable::indexOfPlace(std::uint32_t place) const {
    const auto& order = currentOrder();
    const auto found = std::find(order.begin(), order.end(), place);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

std::vector<std::uint32_t> TMemTable::storagePlaces() const {
    std::vector<std::uint32_t> places;
    places.reserve(rowOrder_.size());
    const Storage& storage = records();
    for (std::size_t i = 0; i < storage.places.size(); ++i)
        if (storage.places[i])
            places.push_back(storage_->base + static_cast<std::uint32_t>(i));
    return places;
}

void TMemTable::setNextPlaceForTesting(std::uint32_t next) {
    if (!records().places.empty())
        fail("setNextPlaceForTesting needs an empty storage");
    storage_->base = next;
}

// ---- record packing ----

std::uint32_t TMemTable::storeRecord(const std::vector<FieldValue>& values, std::size_t count) {
    const Layout& layout = *layout_;
    count = std::min(count, values.size());
    while (count > 0 && values[count - 1].isNull)
        --count;
    const auto stored = static_cast<std::uint32_t>(count);
    std::size_t size = layout.variableStart(stored);
    for (std::size_t i = 0; i < count; ++i)
        if (layout.slots[i].variable)
            size += 4 + (values[i].isNull ? 0 : values[i].text.size());
    auto record = std::make_unique<char[]>(size);
    std::memcpy(record.get(), &stored, 4);
    char* const bitmap = record.get() + 4;
    std::memset(bitmap, 0, (count + 7) / 8);
    char* const fixed = record.get() + Layout::fixedStart(stored);
    char* variable = record.get() + layout.variableStart(stored);
    for (std::size_t i = 0; i < count; ++i) {
        const FieldValue& value = values[i];
        const Layout::Slot& slot = layout.slots[i];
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

    std::uint32_t place;
    records(); // deferred records take their places first
    if (!storage_->vacated.empty()) {
        place = storage_->vacated.back();
        storage_->vacated.pop_back();
        storage_->places[place - storage_->base] = std::move(record);
    } else {
        if (storage_->nextPlace() >= placeLimit)
            throw EMemTableError(msgBookmarkOutOfRange);
        place = storage_->nextPlace();
        storage_->places.push_back(std::move(record));
    }
    return place;
}

namespace {

// Reads the fixed-size value of a slot that is not NULL.
void readFixed(ValueKind kind, const char* at, FieldValue& value) {
    if (kind == ValueKind::Date) {
        std::int32_t day;
        std::memcpy(&day, at, 4);
        value.integer = day;
    } else if (kind == ValueKind::Float) {
        std::memcpy(&value.number, at, 8);
    } else {
        std::memcpy(&value.integer, at, 8);
    }
}

} // namespace

FieldValue TMemTable::decodeField(std::uint32_t place, int field) const {
    const Layout& layout = *layout_;
    const char* record = records().at(place);
    FieldValue value;
    const auto index = static_cast<std::size_t>(field);
    const std::uint32_t stored = Layout::storedFields(record);
    if (index >= stored)
        return value;
    value.isNull = (record[4 + index / 8] >> (index % 8)) & 1;
    const Layout::Slot& slot = layout.slots[index];
    if (slot.variable) {
        const char* variable = record + layout.variableStart(stored);
        for (std::uint32_t i = 0;; ++i) {
            std::uint32_t length;
            std::memcpy(&length, variable, 4);
            if (i == slot.offset) {
                if (!value.isNull)
                    value.text.assign(variable + 4, length);
                break;
            }
            variable += 4 + length;
        }
    } else if (!value.isNull) {
        readFixed(slot.kind, record + Layout::fixedStart(stored) + slot.offset, value);
    }
    return value;
}

void TMemTable::decodeRecord(std::uint32_t place, std::vector<FieldValue>& out) const {
    // One pass: the variable-length values are walked once, not once per field.
    const Layout& layout = *layout_;
    const char* record = records().at(place);
    const std::uint32_t stored = Layout::storedFields(record);
    const char* fixed = record + Layout::fixedStart(stored);
    const char* variable = record + layout.variableStart(stored);
    out.resize(fields_.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        FieldValue& value = out[i];
        value.clear();
        if (i >= stored)
            continue;
        value.isNull = (record[4 + i / 8] >> (i % 8)) & 1;
        const Layout::Slot& slot = layout.slots[i];
        if (slot.variable) {
            std::uint32_t length;
            std::memcpy(&length, variable, 4);
            if (!value.isNull)
                value.text.assign(variable + 4, length);
            variable += 4 + length;
        } else if (!value.isNull) {
            readFixed(slot.kind, fixed + slot.offset, value);
        }
    }
}

// ---- values seen through the fields ----

const FieldValue* TMemTable::pendingValue(int field) const {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return &pending_[static_cast<std::size_t>(field)];
    return nullptr;
}

FieldValue TMemTable::currentValue(int field) const {
    if (!Active() || field < 0 || field >= FieldCount())
        return {};
    if (const FieldValue* pending = pendingValue(field))
        return *pending;
    if (currentOrder().empty() || cursor_ < 0)
        return {};
    return decodeField(currentOrder()[static_cast<std::size_t>(cursor_)], field);
}

void TMemTable::setPendingValue(int field, FieldValue value) {
    if (!Active())
        return;
    if (state_ == TDataSetState::dsBrowse)
        fail(msgNotEditing);
    pending_[static_cast<std::size_t>(field)] = std::move(value);
    modified_ = true;
    notify(TableEvent::Record);
}

FieldValue TMemTable::valueAt(int index, int field) const {
    const auto& order = currentOrder();
    if (!Active() || index < 0 || static_cast<std::size_t>(index) >= order.size() || field < 0 ||
        field >= FieldCount())
        return {};
    return decodeField(order[static_cast<std::size_t>(index)], field);
}

FileText TMemTable::textAt(int index, int field) const {
    return Fields(field).textOf(valueAt(index, field), settings_);
}

// ---- navigation and editing ----

void TMemTable::endPendingEdit() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    if (modified_)
        Post();
    else
        Cancel();
}

void TMemTable::First() {
    requireActive();
    endPendingEdit();
    cursor_ = currentOrder().empty() ? -1 : 0;
    bof_ = true;
    eof_ = currentOrder().empty();
    notify(TableEvent::Current);
}

void TMemTable::Next() {
    requireActive();
    endPendingEdit();
    const int count = RecordCount();
    if (count == 0) {
        eof_ = true;
        return;
    }
    if (cursor_ + 1 < count) {
        ++cursor_;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
    notify(TableEvent::Current);
}

void TMemTable::Prior() {
    requireActive();
    endPendingEdit();
    if (RecordCount() == 0) {
        bof_ = true;
        return;
    }
    if (cursor_ > 0) {
        --cursor_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
    notify(TableEvent::Current);
}

void TMemTable::Last() {
    requireActive();
    endPendingEdit();
    const int count = RecordCount();
    cursor_ = count - 1;
    bof_ = count == 0;
    eof_ = true;
    notify(TableEvent::Current);
}

void TMemTable::moveTo(int index) {
    requireActive();
    endPendingEdit();
    const int count = RecordCount();
    if (count == 0)
        return;
    cursor_ = std::clamp(index, 0, count - 1);
    bof_ = false;
    eof_ = false;
    notify(TableEvent::Current);
}

void TMemTable::beginInsert(bool append) {
    requireActive();
    endPendingEdit();
    const auto& order = currentOrder();
    pendingAppend_ = append || order.empty();
    if (pendingAppend_) {
        insertIndex_ = static_cast<int>(order.size());
        insertBeforePlace_.reset();
    } else {
        insertIndex_ = std::max(cursor_, 0);
        insertBeforePlace_ = order[static_cast<std::size_t>(insertIndex_)];
    }
    pending_.assign(fields_.size(), FieldValue{});
    modified_ = false;
    state_ = TDataSetState::dsInsert;
    notify(TableEvent::State);
}

void TMemTable::Append() {
    beginInsert(true);
}
void TMemTable::Insert() {
    beginInsert(false);
}

void TMemTable::Edit() {
    requireActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (currentOrder().empty()) {
        beginInsert(false);
        return;
    }
    decodeRecord(currentOrder()[static_cast<std::size_t>(cursor_)], pending_);
    modified_ = false;
    state_ = TDataSetState::dsEdit;
    notify(TableEvent::State);
}

void TMemTable::Cancel() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    notify(TableEvent::State);
    notify(TableEvent::Data);
}

void TMemTable::Post() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        fail(msgNotEditingOrInserting);
    if (state_ == TDataSetState::dsInsert) {
        const std::uint32_t place = storeRecord(pending_);
        const bool rowOrderCurrent = !sortOrder_.has_value();
        if (rowOrderCurrent && insertBeforePlace_) {
            rowOrder_.insert(rowOrder_.begin() + insertIndex_, place);
        } else {
            rowOrder_.push_back(place);
        }
        if (sortOrder_)
            insertIntoSort(place);
        cursor_ = std::min(insertIndex_, RecordCount() - 1);
    } else {
        const std::uint32_t place = currentOrder()[static_cast<std::size_t>(cursor_)];
        // Replace the record's bytes in its own storage place.
        vacatePlace(place);
        const std::uint32_t stored = storeRecord(pending_);
        (void)stored; // the place just vacated is the one reused
        if (sortOrder_) {
            removeFromSort(place);
            insertIntoSort(place);
        }
    }
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    bof_ = false;
    eof_ = false;
    notify(TableEvent::State);
    notify(TableEvent::Data);
}

void TMemTable::Delete() {
    requireActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (currentOrder().empty())
        fail(msgEmptyDataSet);
    const std::uint32_t place = currentOrder()[static_cast<std::size_t>(cursor_)];
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    rowOrder_.erase(std::find(rowOrder_.begin(), rowOrder_.end(), place));
    if (sortOrder_)
        removeFromSort(place);
    vacatePlace(place);
    const int count = RecordCount();
    cursor_ = count == 0 ? -1 : std::min(cursor_, count - 1);
    bof_ = count == 0;
    eof_ = count == 0;
    notify(TableEvent::State);
    notify(TableEvent::Data);
}

void TMemTable::Refresh() {
    requireActive();
    endPendingEdit();
    notify(TableEvent::Data);
}

void TMemTable::Pack() {
    if (!Active())
        return;
    requireNoTransaction();
    Cancel();
    // Renumber the remaining records 0..n-1 in storage order and carry the orderings along.
    std::vector<std::uint32_t> newNumber(records().places.size(), 0);
    std::vector<std::unique_ptr<char[]>> packed;
    packed.reserve(rowOrder_.size());
    for (std::size_t i = 0; i < storage_->places.size(); ++i) {
        if (storage_->places[i]) {
            newNumber[i] = static_cast<std::uint32_t>(packed.size());
            packed.push_back(std::move(storage_->places[i]));
        }
    }
    const std::uint32_t base = storage_->base;
    for (auto& place : rowOrder_)
        place = newNumber[place - base];
    if (sortOrder_)
        for (auto& place : *sortOrder_)
            place = newNumber[place - base];
    storage_->places = std::move(packed);
    storage_->vacated.clear();
    storage_->base = 0;
    cursor_ = currentOrder().empty() ? -1 : 0;
    bof_ = true;
    eof_ = currentOrder().empty();
    notify(TableEvent::Data);
}

// ---- default sort ----

std::string TMemTable::sortKeyOf(std::uint32_t place) const {
    // One byte string per record whose plain byte order is the sort order: per key field a NULL flag
    // (NULL first), then an order-preserving encoding of the value.
    const bool ignoreCase = (sortOptions_ & mtcoCaseInsensitive) != 0;
    if (!collator_ || collatorIgnoresCase_ != ignoreCase) {
        collator_ = std::make_unique<TextCollator>(ignoreCase);
        collatorIgnoresCase_ = ignoreCase;
    }
    std::string key;
    for (int field : sortKeyIndexes_) {
        const FieldValue value = decodeField(place, field);
        if (value.isNull) {
            key += '\0';
            continue;
        }
        key += '\1';
        std::uint64_t bits = 0;
        switch (layout_->slots[static_cast<std::size_t>(field)].kind) {
        case ValueKind::Text:
        case ValueKind::Opaque:
            key += collator_->sortKey(value.text);
            key += '\0';
            continue;
        case ValueKind::Binary:
            key += value.text;
            key += '\0';
            continue;
        case ValueKind::Float: {
            const double number = value.number == 0.0 ? 0.0 : value.number; // -0 sorts with 0
            std::memcpy(&bits, &number, 8);
            bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
            break;
        }
        default:
            bits = static_cast<std::uint64_t>(value.integer) ^ (std::uint64_t{1} << 63);
            break;
        }
        for (int shift = 56; shift >= 0; shift -= 8)
            key += static_cast<char>((bits >> shift) & 0xFF);
    }
    return key;
}

int TMemTable::compareSortKeys(const std::string& a, const std::string& b) const {
    const int result = a.compare(b);
    const int sign = (result > 0) - (result < 0);
    return (sortOptions_ & mtcoDescending) ? -sign : sign;
}

void TMemTable::insertIntoSort(std::uint32_t place) {
    auto& order = *sortOrder_;
    // Before the first record whose key is greater than or equal to the new one.
    const std::string key = sortKeyOf(place);
    auto position = std::partition_point(order.begin(), order.end(), [&](std::uint32_t other) {
        return compareSortKeys(sortKeyOf(other), key) < 0;
    });
    order.insert(position, place);
}

void TMemTable::removeFromSort(std::uint32_t place) {
    auto& order = *sortOrder_;
    order.erase(std::find(order.begin(), order.end(), place));
}

void TMemTable::SortDefault(TMemTableCompareOptions options) {
    if (!Active())
        return;
    // The current record's place, to keep the cursor on it (a plain flag: GCC 12 misreads an optional here).
    const bool keepCursor = currentIndex() >= 0;
    const std::uint32_t current = keepCursor ? currentOrder()[static_cast<std::size_t>(cursor_)] : 0;
    sortOptions_ = options;
    sortKeyIndexes_.clear();
    for (const auto& name : splitSortFields(sortFields_))
        sortKeyIndexes_.push_back(FieldByName(name).Index());
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    for (std::uint32_t place : storagePlaces())
        keyed.emplace_back(sortKeyOf(place), place);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return compareSortKeys(a.first, b.first) < 0; });
    std::vector<std::uint32_t> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    sortOrder_ = std::move(order);
    if (keepCursor)
        cursor_ = static_cast<int>(std::find(sortOrder_->begin(), sortOrder_->end(), current) -
                                   sortOrder_->begin());
    notify(TableEvent::Data);
}

// ---- notifications ----

void TMemTable::addObserver(TableObserver* observer) {
    observers_.push_back(observer);
}

void TMemTable::removeObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TMemTable::DisableControls() {
    ++controlsDisabled_;
}

void TMemTable::EnableControls() {
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && eventsPending_) {
        eventsPending_ = false;
        notify(TableEvent::Data);
    }
}

void TMemTable::notify(TableEvent event) {
    if (controlsDisabled_ > 0) {
        eventsPending_ = true;
        return;
    }
    // Observers may detach themselves while being told.
    const auto observers = observers_;
    for (TableObserver* observer : observers)
        observer->tableChanged(event);
}
