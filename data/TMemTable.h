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
#include "data/RegionalSettings.h"
#include "data/TField.h"

class TableObserver;
class FileBytes;
class FileOps;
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
    TField* FindField(std::string_view name);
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

    // The default sort: field names separated by ";" and the options SortDefault used last.
    const std::string& SortFields() const { return sortFields_; }
    void setSortFields(std::string fields) { sortFields_ = std::move(fields); }
    TMemTableCompareOptions SortOptions() const { return sortOptions_; }
    void setSortOptions(TMemTableCompareOptions options) { sortOptions_ = options; }
    void SortDefault(TMemTableCompareOptions options);
    bool hasDefaultSort() const { return sortOrder_.has_value(); }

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

    // Table text file (definitions and data). A load that fails part-way keeps the records read so far
    // and leaves loadIncomplete() true until the table is closed or a later load reads a file whole.
    void SaveTextFile(const std::string& fileName) const;
    void SaveTextFile(const std::string& fileName, FileOps& ops) const;
    // The same file as an output (the report extract): never written through a link nor over a data
    // file of `workingFolder` (see OutputFile).
    void SaveTextOutput(const std::string& fileName, const std::string& workingFolder) const;
    void LoadTextFile(const std::string& fileName);
    bool loadIncomplete() const { return loadIncomplete_; }

    // LoadTextFile in steps, for a caller that looks at the record lines itself first. The whole file is
    // read into memory at once and its header part loaded, with LoadTextFile's errors; the table is then
    // open (or closed, as LoadTextFile leaves it) and empty. `recordStart` receives where the record
    // lines begin in the returned text.
    std::shared_ptr<const FileBytes> loadTextHeader(const std::string& fileName, std::size_t& recordStart);
    // Reads the record lines of `text` from `recordStart` into the table as LoadTextFile would, errors
    // and records left by a failure included.
    void loadTextRecords(std::shared_ptr<const FileBytes> text, std::size_t recordStart);
    // The same, but the lines are read only when a record is first reached; until then the table keeps
    // the text. For a caller that has checked each of the `count` lines reads without error.
    void deferTextRecords(std::shared_ptr<const FileBytes> text, std::size_t recordStart, std::size_t count);

    // Highest storage place number plus one is limited; exceeding it raises this table's error.
    static constexpr std::uint32_t placeLimit = 0x7FFFFFD0;
    // Lets tests reach the place limit without two billion records (only on an empty storage).
    void setNextPlaceForTesting(std::uint32_t next);

private:
    std::string sortFields_;
    TMemTableCompareOptions sortOptions_ = 0;
    friend class TField;
    friend class TableTextReader;
    friend class TableTextWriter;
    struct Layout;
    struct Storage;
    struct Snapshot;

    [[noreturn]] void fail(const std::string& message) const;
    // The record storage, with any deferred record lines read first.
    Storage& records() const;
    // Orders and cursor as a load of `count` records leaves them; `read` stores those records (in
    // storage order, returning how many) when a record is first reached.
    void awaitRecords(std::size_t count, std::function<std::size_t()> read);
    void keepStoredRecords(std::size_t count);
    void requireActive() const;
    const std::vector<std::uint32_t>& currentOrder() const { return sortOrder_ ? *sortOrder_ : rowOrder_; }
    std::vector<std::uint32_t>& currentOrder() { return sortOrder_ ? *sortOrder_ : rowOrder_; }
    void endPendingEdit();
    void beginInsert(bool append);
    // Packs a record; values from `count` on are NULL whatever `values` holds there.
    std::uint32_t storeRecord(const std::vector<FieldValue>& values, std::size_t count = SIZE_MAX);
    void decodeRecord(std::uint32_t place, std::vector<FieldValue>& out) const;
    FieldValue decodeField(std::uint32_t place, int field) const;
    const FieldValue* pendingValue(int field) const;
    FieldValue currentValue(int field) const;
    void setPendingValue(int field, FieldValue value);
    void rebuildLayout();
    void clearStorage();
    void vacatePlace(std::uint32_t place);
    void requireNoTransaction() const;
    void insertIntoSort(std::uint32_t place);
    void removeFromSort(std::uint32_t place);
    std::string sortKeyOf(std::uint32_t place) const;
    int compareSortKeys(const std::string& a, const std::string& b) const;
    void notify(TableEvent event);

    std::string name_;
    RegionalSettings settings_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::size_t designedFieldCount_ = 0; // fields created by the table itself at open come after these
    bool fieldsCreatedAtOpen_ = false;
    std::unique_ptr<Layout> layout_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Snapshot> snapshot_;

    std::vector<std::uint32_t> rowOrder_;
    std::optional<std::vector<std::uint32_t>> sortOrder_;
    std::vector<int> sortKeyIndexes_;
    mutable std::unique_ptr<TextCollator> collator_;
    mutable bool collatorIgnoresCase_ = false;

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
};
