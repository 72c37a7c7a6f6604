/*
 * Keeps records in a store addressed by place numbers, and separately the order they are seen in:
 * rowOrder_, or sortIndex_ once a default sort exists. cursor_ is a position in that order, not a
 * place. Edit and beginInsert fill pending_, the fields read and write that copy, and Post puts it
 * into the store and the orders while Cancel drops it. Navigation ends a pending edit before it
 * moves. Observers hear of changes through notify, which holds events back while controls are
 * disabled.
 */
#include "data/TMemTable.h"

#include <utility>

#include <algorithm>

#include "data/Errors.h"
#include "data/TMemTableSnapshot.h"
#include "data/TableMessages.h"
#include "data/TextCollator.h"
#include "data/Windows1252.h"

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            // Folds only A to Z, so accented letters must match in case: "Año" matches "AÑO" only
            // if the Ñ is written alike.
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
    // Start may equal the size: substr then gives an empty name, which is skipped. "A; B" gives
    // "A" and "B", and an empty text gives no names.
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
    : name_(std::move(name)), settings_(settings) {}

TMemTable::~TMemTable() = default;

void TMemTable::fail(const std::string& message) const {
    throw ZalvoError(name_ + ": " + message);
}

void TMemTable::requireActive() const {
    if (!Active())
        fail(msgClosedDataSet);
}

TField& TMemTable::addField(const FieldDef& def) {
    // The store's columns are fixed when the table opens, so fields can be added only while it is
    // closed.
    if (Active())
        fail(msgOpenDataSet);
    fields_.push_back(std::make_unique<TField>(*this, def));
    // The index is the field's position in fields_, and it also selects its entry in pending_ and
    // its column in the store.
    fields_.back()->index_ = static_cast<int>(fields_.size()) - 1;
    designedFieldCount_ = fields_.size();
    return *fields_.back();
}

void TMemTable::addFields(const std::vector<FieldDef>& defs) {
    for (const auto& def : defs)
        addField(def);
}

const TField* TMemTable::FindField(std::string_view name) const {
    // With duplicate names the first field wins.
    for (const auto& field : fields_)
        if (equalsIgnoringCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField* TMemTable::FindField(std::string_view name) {
    // The cast is sound because this overload runs only on a table that is not const.
    return const_cast<TField*>(std::as_const(*this).FindField(name));
}

const TField& TMemTable::FieldByName(std::string_view name) const {
    if (const TField* field = FindField(name))
        return *field;
    // fail always throws, so no return is needed after it.
    fail(formatMessage(msgFieldNotFound, {windows1252ToUtf8(name)}));
}

TField& TMemTable::FieldByName(std::string_view name) {
    return const_cast<TField&>(std::as_const(*this).FieldByName(name));
}

void TMemTable::clearStorage() {
    store_.clear();
    // Everything that refers to places goes together with the store: a row order or sort index
    // left behind would point at records that no longer exist.
    unread_ = nullptr;
    rowOrder_.clear();
    rowOrder_.shrink_to_fit();
    sortIndex_.reset();
    cursor_ = -1;
    bof_ = eof_ = true;
}

void TMemTable::Open() {
    if (Active())
        return;
    requireNoTransaction();
    // Either list can define the table: without fields they are made from fieldDefs_, otherwise
    // fieldDefs_ is rebuilt from the fields. fieldsCreatedAtOpen_ remembers which, so that Close
    // removes only fields made here.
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
    std::vector<ValueKind> kinds;
    kinds.reserve(fields_.size());
    // The kinds must follow the order of fields_, because a field's index is used as its column
    // number.
    for (const auto& field : fields_)
        kinds.push_back(field->Kind());
    store_ = RecordStore(kinds);
    // Also drops any earlier sort, so a table opens without a default sort until SortDefault is
    // called.
    clearStorage();
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    notify(TableEvent::Layout);
}

void TMemTable::Close() {
    // Comes before any change, so a refused Close leaves the table as it was.
    requireNoTransaction();
    const bool wasActive = Active();
    state_ = TDataSetState::dsInactive;
    loadIncomplete_ = false; // nothing of a partly read file is left to protect
    looseTextLine_ = 0;
    pending_.clear();
    modified_ = false;
    clearStorage();
    // Pointers and references to fields made by Open end here; designed fields survive, and
    // fieldDefs_ stays so the next Open can make the others again.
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
    // fieldDefs_ is kept, so a later Open builds its fields from those definitions.
    fields_.clear();
    designedFieldCount_ = 0;
    fieldsCreatedAtOpen_ = false;
    notify(TableEvent::Layout);
}

int TMemTable::currentIndex() const {
    // Gives -1 for a closed or empty table, which callers use as "no current record".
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
    return currentPlace();
}

int TMemTable::indexOfPlace(std::uint32_t place) const {
    const auto& order = currentOrder();
    // A linear search, with a cost that grows with the number of records.
    const auto found = std::find(order.begin(), order.end(), place);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

std::vector<std::uint32_t> TMemTable::storagePlaces() const {
    return records().places(rowOrder_.size());
}

void TMemTable::setNextPlaceForTesting(std::uint32_t next) {
    if (!records().empty())
        fail("setNextPlaceForTesting needs an empty storage");
    store_.startPlacesAt(next);
}

// ---- values seen through the fields ----

const FieldValue* TMemTable::pendingValue(int field) const {
    // pending_ has one entry per field in these two states and is empty in browse state, so the
    // state must be checked before indexing.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return &pending_[static_cast<std::size_t>(field)];
    return nullptr;
}

FieldValue TMemTable::currentValue(int field) const {
    if (!Active() || field < 0 || field >= FieldCount())
        return {};
    // Must come before the check for an empty order: while inserting into an empty table there is
    // no record yet, but the pending values exist.
    if (const FieldValue* pending = pendingValue(field))
        return *pending;
    if (currentOrder().empty() || cursor_ < 0)
        return {};
    return decodeField(currentPlace(), field);
}

void TMemTable::setPendingValue(int field, FieldValue value) {
    if (!Active())
        return;
    // Values change only in the pending copy, so the caller must have called Edit, Insert or
    // Append first.
    if (state_ == TDataSetState::dsBrowse)
        fail(msgNotEditing);
    pending_[static_cast<std::size_t>(field)] = std::move(value);
    modified_ = true;
    notify(TableEvent::Record);
}

FieldValue TMemTable::valueAt(int index, int field) const {
    const auto& order = currentOrder();
    // Reads the stored record at a position in the current order; edits not yet posted do not
    // show, unlike in currentValue.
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
    // An untouched edit or insert is dropped, so moving away from a fresh insert leaves no empty
    // record behind.
    if (modified_)
        Post();
    else
        Cancel();
}

void TMemTable::First() {
    requireActive();
    // Ending the edit comes first here and in the other moves, because Post can change the number
    // and order of records.
    endPendingEdit();
    cursor_ = currentOrder().empty() ? -1 : 0;
    bof_ = true;
    // On an empty table bof_ and eof_ are both true.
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
    // eof_ is set only by a step past the last record, with the cursor staying on it. With 2
    // records, the first Next moves from 0 to 1 and the second sets eof_, so a loop until eof_
    // visits both.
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
    // The mirror of Next: bof_ is set only when a step is tried from the first record.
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
    // An empty table gives -1, the same value that clearStorage uses for no record.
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
    // With 5 records, 7 goes to 4 and -3 to 0. The early return for an empty table is needed
    // because clamp requires its lower bound not to exceed the upper.
    cursor_ = std::clamp(index, 0, count - 1);
    bof_ = false;
    eof_ = false;
    notify(TableEvent::Current);
}

void TMemTable::beginInsert(bool append) {
    requireActive();
    endPendingEdit();
    // Taken only after endPendingEdit, whose Post may have added a record.
    const auto& order = currentOrder();
    // Inserting into an empty table counts as appending, as there is no record to go before.
    pendingAppend_ = append || order.empty();
    if (pendingAppend_) {
        insertIndex_ = static_cast<int>(order.size());
        insertBeforePlace_.reset();
    } else {
        // cursor_ may be -1, which would be no valid index. The cursor itself stays put, so Cancel
        // returns to the same record.
        insertIndex_ = std::max(cursor_, 0);
        insertBeforePlace_ = order[static_cast<std::size_t>(insertIndex_)];
    }
    // Every field starts as NULL, and nothing enters the store before Post.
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
    // A second call must not reload the record, or the pending changes would be lost.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (currentOrder().empty()) {
        beginInsert(false);
        return;
    }
    // Works on a decoded copy; the stored bytes stay unchanged until Post.
    decodeRecord(currentPlace(), pending_);
    modified_ = false;
    state_ = TDataSetState::dsEdit;
    notify(TableEvent::State);
}

void TMemTable::Cancel() {
    // Harmless in browse state, which lets Pack call it without checking.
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
        // The record must be stored first, because the sort index reads its key from the store. If
        // storing throws, the table is still in insert state with its pending values.
        const std::uint32_t place = storeRecord(pending_);
        const bool rowOrderCurrent = !sortIndex_.has_value();
        // insertIndex_ is a position in the order in force, so it fits rowOrder_ only without a
        // sort. Otherwise the place goes to the end of rowOrder_ and the sort index finds its own
        // position.
        if (rowOrderCurrent && insertBeforePlace_) {
            rowOrder_.insert(rowOrder_.begin() + insertIndex_, place);
        } else {
            rowOrder_.push_back(place);
        }
        if (sortIndex_)
            sortIndex_->insert(records(), place);
        cursor_ = std::min(insertIndex_, RecordCount() - 1);
    } else {
        const std::uint32_t place = currentPlace();
        // Replace the record's bytes in its own storage place.
        records().vacate(place);
        const std::uint32_t stored = storeRecord(pending_);
        (void)stored; // the place just vacated is the one reused
        if (sortIndex_) {
            // The old entry goes before the new one is placed, since the binary search needs the
            // remaining entries sorted. rowOrder_ needs no change because the place is the same.
            sortIndex_->remove(place);
            sortIndex_->insert(records(), place);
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
    // A record being inserted is not stored yet, so deleting it is only cancelling; an edited
    // record is deleted along with its changes.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (currentOrder().empty())
        fail(msgEmptyDataSet);
    // Read before the orders change, as it depends on the cursor's position in them.
    const std::uint32_t place = currentPlace();
    state_ = TDataSetState::dsBrowse;
    pending_.clear();
    modified_ = false;
    rowOrder_.erase(std::find(rowOrder_.begin(), rowOrder_.end(), place));
    if (sortIndex_)
        sortIndex_->remove(place);
    records().vacate(place);
    const int count = RecordCount();
    // The cursor keeps its position and so shows the following record; deleting the last of 3
    // moves it from 2 to 1.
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
    // Drops pending changes, where navigation would post them.
    Cancel();
    // Renumber the remaining records 0..n-1 in storage order and carry the orderings along.
    const std::uint32_t base = records().firstPlace();
    // The first place is read before packing, which renumbers. The result is indexed by old place
    // minus that base: with places 10 to 12 and 11 deleted, 10 becomes 0 and 12 becomes 1, so an
    // order of 12, 10 becomes 1, 0.
    const std::vector<std::uint32_t> newNumber = store_.pack();
    for (auto& place : rowOrder_)
        place = newNumber[place - base];
    if (sortIndex_)
        for (auto& place : sortIndex_->order())
            place = newNumber[place - base];
    cursor_ = currentOrder().empty() ? -1 : 0;
    bof_ = true;
    eof_ = currentOrder().empty();
    notify(TableEvent::Data);
}

// ---- default sort ----

std::shared_ptr<const TextCollator> TMemTable::collator(bool ignoreCase) {
    // The collator is kept between sorts and replaced only when the case option changes; an
    // existing sort index shares ownership of the one it was built with.
    if (!collator_ || collatorIgnoresCase_ != ignoreCase) {
        collator_ = std::make_shared<const TextCollator>(ignoreCase);
        collatorIgnoresCase_ = ignoreCase;
    }
    return collator_;
}

void TMemTable::SortDefault(TMemTableCompareOptions options) {
    if (!Active())
        return;
    // The current record's place, to keep the cursor on it (a plain flag: GCC 12 misreads an optional here).
    const bool keepCursor = currentIndex() >= 0;
    // The place is remembered because the cursor's position means another record once the order
    // changes.
    const std::uint32_t current = keepCursor ? currentPlace() : 0;
    sortOptions_ = options;
    std::vector<int> keyFields;
    // An unknown name throws here, before the existing sort index is replaced.
    for (const auto& name : splitSortFields(sortFields_))
        keyFields.push_back(FieldByName(name).Index());
    // The places are given in storage order, which decides between equal keys. Without key fields
    // every key is equal, so the result is plain storage order.
    sortIndex_ = SortIndex(records(), std::move(keyFields), (options & mtcoDescending) != 0,
                           collator((options & mtcoCaseInsensitive) != 0), storagePlaces());
    if (keepCursor)
        cursor_ = indexOfPlace(current);
    notify(TableEvent::Data);
}

// ---- notifications ----

void TMemTable::addObserver(TableObserver* observer) {
    // The table does not own observers, so each must be removed before it is destroyed. One added
    // twice is told twice, and removeObserver takes out both entries.
    observers_.push_back(observer);
}

void TMemTable::removeObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TMemTable::DisableControls() {
    // Calls nest: two calls need two of EnableControls before events flow again.
    ++controlsDisabled_;
}

void TMemTable::EnableControls() {
    // A surplus call does nothing. The last matching one sends a single Data event in place of all
    // those held back, whatever their kinds.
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
    // The loop runs over a copy, so one removed during the round is still told of this event.
    for (TableObserver* observer : observers)
        observer->tableChanged(event);
}
