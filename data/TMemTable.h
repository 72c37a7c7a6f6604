#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/FieldTypes.h"
#include "data/FieldValue.h"
#include "data/RecordStore.h"
#include "data/RegionalSettings.h"
#include "data/SortIndex.h"
#include "data/TField.h"

class TableObserver;
class TextCollator;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Comparison options of the default sort.
enum TMemTableCompareOption : unsigned { mtcoDescending = 1, mtcoCaseInsensitive = 2 };
using TMemTableCompareOptions = unsigned;

// What changed, for the grids and navigators that follow a table.
enum class TableEvent {
    Layout,  // fields were created or destroyed, or the table opened or closed
    State,   // browse / edit / insert
    Current, // another record became current
    Data,    // records were added, removed, reordered or loaded: redisplay everything
    Record,  // a value of the pending record changed
};

class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void tableChanged(TableEvent event) = 0;
};

// The in-memory record table every window works on: typed fields, storage places with reuse of
// vacated ones, the row order and an optional default sort, a cursor and editing states.
// Errors are ZalvoError / EMemTableError with messages prefixed by the table's name.
class TMemTable {
public:
    explicit TMemTable(std::string name, RegionalSettings settings = RegionalSettings::spanish());
    ~TMemTable();
    TMemTable(const TMemTable&) = delete;
    TMemTable& operator=(const TMemTable&) = delete;

    const std::string& Name() const { return name_; }
    const RegionalSettings& Settings() const { return settings_; }
    void setSettings(const RegionalSettings& settings) { settings_ = settings; }

    // Design: adds a field object (the table must be closed); returns it.
    TField& addField(const FieldDef& def);
    void addFields(const std::vector<FieldDef>& defs);

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) { return *fields_.at(static_cast<std::size_t>(index)); }
    const TField& Fields(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    // Looked up ignoring case; an unknown name raises the field-not-found error.
    TField& FieldByName(std::string_view name);
    const TField& FieldByName(std::string_view name) const;
    TField* FindField(std::string_view name);
    const TField* FindField(std::string_view name) const;
    const std::vector<FieldDef>& FieldDefs() const { return fieldDefs_; }

    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    void Open();
    void Close();
    void DropFields();
    TDataSetState State() const { return state_; }

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void First();
    void Next();
    void Prior();
    void Last();
    void Refresh();
    void Pack();

    // An in-memory transaction over records, storage places, orderings, cursor and state: a rollback
    // puts the table back exactly as BeginTransaction found it, without reading any file; a commit
    // keeps the changes. One at a time; open, close, load, Pack and DropFields are refused inside one.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const { return snapshot_ != nullptr; }

    // The default sort: field names separated by ";" and the options SortDefault used last. Options set
    // here take effect at the next SortDefault; the sort in force keeps the ones it was built with.
    const std::string& SortFields() const { return sortFields_; }
    void setSortFields(std::string fields) { sortFields_ = std::move(fields); }
    TMemTableCompareOptions SortOptions() const { return sortOptions_; }
    void setSortOptions(TMemTableCompareOptions options) { sortOptions_ = options; }
    void SortDefault(TMemTableCompareOptions options);
    bool hasDefaultSort() const { return sortIndex_.has_value(); }

    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return currentOrder().empty(); }
    // Records in the current ordering (a pending new record not counted).
    int RecordCount() const { return static_cast<int>(currentOrder().size()); }
    // 0-based position of the current record in the current ordering; -1 when there is none.
    int currentIndex() const;
    // Makes the record at that position of the current ordering current (ends a pending edit first).
    void moveTo(int index);
    // Whether a field of the pending record was set since edit / insert began.
    bool Modified() const { return modified_; }
    // Where a pending new record shows in the current ordering (for grids); -1 outside insert.
    int pendingInsertIndex() const;

    // Value of a field of the record at a position of the current ordering, without moving the cursor.
    FieldValue valueAt(int index, int field) const;
    // Its text under the table's regional settings.
    FileText textAt(int index, int field) const;

    // Storage places of the records in storage order (the order a save writes them).
    std::vector<std::uint32_t> storagePlaces() const;
    std::uint32_t placeOfCurrent() const;
    // Storage place of the record at a position of the current ordering, and back (-1: not there).
    // Lets a grid find a record again after a post has moved it within the default sort.
    std::uint32_t PlaceAt(int index) const { return currentOrder().at(static_cast<std::size_t>(index)); }
    int indexOfPlace(std::uint32_t place) const;

    // Change notifications; suspended while DisableControls is in force, then sent once as Data.
    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);
    void DisableControls();
    void EnableControls();

    // Whether the last load of a table text file failed part-way (see LoadTextFile): the table then keeps
    // the records read so far, until it is closed or a later load reads a file whole.
    bool loadIncomplete() const { return loadIncomplete_; }
    // The first record line of the last load that held text outside quotes (which the reader skips, so a
    // save would drop it), as an editor numbers the file's lines; 0 when none did. Kept until the table is
    // closed or a later load.
    std::size_t looseTextLine() const { return looseTextLine_; }

    // Highest storage place number plus one is limited; exceeding it raises this table's error.
    static constexpr std::uint32_t placeLimit = RecordStore::placeLimit;
    // Lets tests reach the place limit without two billion records (only on an empty storage).
    void setNextPlaceForTesting(std::uint32_t next);

private:
    friend class TField;
    // The table text file's reader and writer (TableTextFile.cpp) fill and read the table's inside.
    friend class TableTextReader;
    friend class TableTextWriter;
    struct Snapshot;

    [[noreturn]] void fail(const std::string& message) const;
    // The record storage, with any deferred record lines read first.
    RecordStore& records();
    const RecordStore& records() const;
    // Reads deferred record lines, if any; they change no record that can be seen.
    void readDeferredRecords() const;
    // Loads whose record lines are read when a record is first reached: orders and cursor as a load of
    // `count` records leaves them; `read` stores those records (in storage order, returning how many)
    // when a record is first reached. False, with nothing changed, when the table cannot wait (closed, a
    // default sort to build, records already there, or none to come): the caller reads them now.
    bool awaitRecords(std::size_t count, std::function<std::size_t()> read);
    void keepStoredRecords(std::size_t count);
    // After a load: the row order is the storage order (the file's), the default sort is rebuilt, and
    // the first record of the file is current.
    void ordersFromStorage();
    void requireActive() const;
    const std::vector<std::uint32_t>& currentOrder() const {
        return sortIndex_ ? sortIndex_->order() : rowOrder_;
    }
    std::uint32_t currentPlace() const { return currentOrder()[static_cast<std::size_t>(cursor_)]; }
    void endPendingEdit();
    void beginInsert(bool append);
    // Packs a record; values from `count` on are NULL whatever `values` holds there.
    std::uint32_t storeRecord(const std::vector<FieldValue>& values, std::size_t count = SIZE_MAX) {
        return records().store(values, count);
    }
    void decodeRecord(std::uint32_t place, std::vector<FieldValue>& out) const {
        records().record(place, out);
    }
    FieldValue decodeField(std::uint32_t place, int field) const { return records().value(place, field); }
    const FieldValue* pendingValue(int field) const;
    FieldValue currentValue(int field) const;
    void setPendingValue(int field, FieldValue value);
    void clearStorage();
    void requireNoTransaction() const;
    std::shared_ptr<const TextCollator> collator(bool ignoreCase);
    void notify(TableEvent event);

    std::string name_;
    RegionalSettings settings_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::size_t designedFieldCount_ = 0; // fields created by the table itself at open come after these
    bool fieldsCreatedAtOpen_ = false;
    RecordStore store_;
    // Record lines of a load kept unread until a record is first reached (see awaitRecords).
    mutable std::function<void()> unread_;
    std::unique_ptr<Snapshot> snapshot_;

    std::vector<std::uint32_t> rowOrder_;
    std::string sortFields_;
    TMemTableCompareOptions sortOptions_ = 0;
    std::optional<SortIndex> sortIndex_;
    std::shared_ptr<const TextCollator> collator_;
    bool collatorIgnoresCase_ = false;

    TDataSetState state_ = TDataSetState::dsInactive;
    int cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<FieldValue> pending_;
    bool modified_ = false;
    bool pendingAppend_ = false;
    int insertIndex_ = -1;
    std::optional<std::uint32_t> insertBeforePlace_;

    std::vector<TableObserver*> observers_;
    int controlsDisabled_ = 0;
    bool eventsPending_ = false;
    bool loading_ = false;
    bool loadIncomplete_ = false;
    std::size_t looseTextLine_ = 0;
};
