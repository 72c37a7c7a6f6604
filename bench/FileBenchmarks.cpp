/*
 * Measures loading and saving of a movement table's text file, the lower bound for a load, and the
 * memory a loaded table takes. Each benchmark first gets its input from movementFile, so
 * generating the data stays outside the measured loop. The floor benchmark maps the file with
 * MappedText and walks it with FloorParser, whose checksum gives the parsing a visible result. The
 * load, floor and save benchmarks end in reportThroughput, which turns iterations, records and
 * file size into rates.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/MovementGenerator.h"
#include "bench/ProcessMemory.h"
#include "data/FileDescriptor.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace {

// The file must still exist here, because its size on disk is the byte count of one iteration.
// file_MB is in units of 1e6 bytes, unlike the memory counters below, which divide by 1024 * 1024.
void reportThroughput(benchmark::State& state, std::size_t records, const std::string& path) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void loadMovements(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string path = movementFile(records);
    for (auto _ : state) {
        // Building the empty table is kept off the clock, so only LoadTextFile and the record
        // count are timed.
        state.PauseTiming();
        auto table = std::make_unique<TMemTable>("TablaMovimientos");
        state.ResumeTiming();
        LoadTextFile(*table, path);
        benchmark::DoNotOptimize(table->RecordCount());
        state.PauseTiming();
        table.reset(); // freeing a million records is not part of a load
        state.ResumeTiming();
    }
    reportThroughput(state, records, path);
}

// The least a load can do: the file mapped in one go, then every value of every line parsed once (dates to
// day numbers, numbers to doubles, texts unescaped into a reused buffer), nothing stored. The record
// table's load is measured against it ("File/LoadMovements" beside "File/ReadAndParseFloor").
class FloorParser {
public:
    // Keeps only a view, so the mapped text must outlive the parser.
    explicit FloorParser(std::string_view text) : text_(text) {}

    double run() {
        skipHeader();
        while (position_ < text_.size()) {
            parseRecord();
            skipLineEnd();
        }
        return checksum_;
    }

private:
    // The end of the text counts as a line end, so loops that test this need no bounds check of
    // their own.
    bool atLineEnd() const {
        return position_ >= text_.size() || text_[position_] == '\r' || text_[position_] == '\n';
    }
    void skipLineEnd() {
        // Takes a whole run of CR and LF, so either line ending works and blank lines vanish with
        // it.
        while (position_ < text_.size() && (text_[position_] == '\r' || text_[position_] == '\n'))
            ++position_;
    }
    void skipLine() {
        while (!atLineEnd())
            ++position_;
        skipLineEnd();
    }
    void skipHeader() {
        while (position_ < text_.size()) {
            // Decided before the flag changes below, so neither marker line is taken for the field
            // names. The first line outside the definitions that does not start with "@@ is the
            // field names line; it is skipped too, and records start after it.
            const bool fieldNames = text_.substr(position_, 3) != "\"@@" && !inDefinitions_;
            if (text_.substr(position_, 20) == "\"@@TABLEDEF START@@\"")
                inDefinitions_ = true;
            else if (text_.substr(position_, 18) == "\"@@TABLEDEF END@@\"")
                inDefinitions_ = false;
            skipLine();
            if (fieldNames)
                return;
        }
    }
    // One quoted item into buffer_, doubled quotes undone; the comma after it skipped.
    std::string_view quoted() {
        std::size_t length = 0;
        // Expects to stand on the opening quote and steps over it unchecked. An item written as "a
        // ""b""" comes out as a "b".
        ++position_;
        while (position_ < text_.size()) {
            const char c = text_[position_++];
            if (c == '"') {
                if (position_ < text_.size() && text_[position_] == '"') {
                    buffer_[length++] = '"';
                    ++position_;
                    continue;
                }
                break;
            }
            if (length < sizeof buffer_)
                buffer_[length++] = c;
        }
        if (position_ < text_.size() && text_[position_] == ',')
            ++position_;
        // The view points into buffer_, so the next call overwrites it; each item has to be used
        // up before another is read.
        return {buffer_, length};
    }
    void parseRecord() {
        for (int field = 0; field < 7 && !atLineEnd(); ++field) {
            // A comma here means an empty field. In "x",,"y" the first comma goes with x, the
            // second is seen here as field 1, and y is still field 2.
            if (text_[position_] == ',') {
                ++position_;
                continue;
            }
            const std::string_view item = quoted();
            if (field == 0) {
                // Read by position, whatever the separators are: 17/05/2024 gives day 17 from
                // offset 0, month 5 from offset 3 and year 2024 from offset 6 to the end.
                int day = 0, month = 0, year = 0;
                std::from_chars(item.data(), item.data() + 2, day);
                std::from_chars(item.data() + 3, item.data() + 5, month);
                std::from_chars(item.data() + 6, item.data() + item.size(), year);
                checksum_ += static_cast<double>(daysFromCivil(year, month, day));
            } else if (field == 1 || field == 2) {
                // A percent sign gives way to the character after it, so 50%% becomes 50%; one at
                // the very end stands for itself. The resulting length goes into the checksum.
                std::size_t unescaped = 0;
                for (std::size_t i = 0; i < item.size(); ++i)
                    unescaped_[unescaped++] = item[i] == '%' && i + 1 < item.size() ? item[++i] : item[i];
                checksum_ += static_cast<double>(unescaped);
            } else {
                double value = 0;
                // from_chars leaves value untouched when it fails, so text that is no number adds
                // 0.
                std::from_chars(item.data(), item.data() + item.size(), value);
                checksum_ += value;
            }
        }
        // Drops whatever follows the seventh field and moves to the start of the next record.
        skipLine();
    }
    // Days since 1 January 1970. That date itself becomes year 1969, era 4, yoe 369, doy 306 and
    // doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    static long daysFromCivil(int y, int m, int d) {
        // January and February count as the end of the year before, which puts the leap day last
        // and keeps the month formula free of leap years.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097L + doe - 719468L;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    bool inDefinitions_ = false;
    double checksum_ = 0;
    char buffer_[256] = {};
    char unescaped_[256] = {};
};

// The file mapped read-only and its pages mapped in at once (one call instead of a fault per page).
class MappedText {
public:
    // If opening or mapping fails, data_ stays null and text() is empty. An empty file is not
    // mapped, since mmap rejects a length of zero. The mapping does not need the descriptor once
    // it is made, so fd can be local.
    explicit MappedText(const std::string& path) {
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.valid())
            return;
        size_ = static_cast<std::size_t>(std::filesystem::file_size(path));
        if (size_ > 0) {
            void* address = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
            if (address != MAP_FAILED)
                data_ = static_cast<const char*>(address);
        }
    }
    ~MappedText() {
        if (data_)
            ::munmap(const_cast<char*>(data_), size_);
    }
    // A copy would unmap the same pages a second time.
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    std::string_view text() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

void readAndParseFloor(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string path = movementFile(records);
    for (auto _ : state) {
        // Mapped anew in each iteration, so opening, mapping and unmapping are part of the floor.
        const MappedText file(path);
        benchmark::DoNotOptimize(FloorParser(file.text()).run());
    }
    reportThroughput(state, records, path);
}

void saveMovements(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string source = movementFile(records);
    TMemTable table("TablaMovimientos");
    LoadTextFile(table, source);
    // Saved beside the source and not over it, because movementFile hands the same source path to
    // later benchmarks.
    const std::string target = source + ".saved";
    CopyKeeper keeper;
    for (auto _ : state)
        SaveTextFile(table, target, keeper);
    reportThroughput(state, records, target);
    std::filesystem::remove(target);
}

// Resident memory of a loaded table above what the process held before, and the peak while loading.
void loadedTableMemory(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string path = movementFile(records);
    for (auto _ : state) {
        startMemoryMeasurement();
        const std::int64_t baseline = residentBytes();
        auto table = std::make_unique<TMemTable>("TablaMovimientos");
        LoadTextFile(*table, path);
        // Read while the table is still alive; once it is destroyed the resident size no longer
        // shows its cost.
        state.counters["resident_MB"] = static_cast<double>(residentBytes() - baseline) / (1024.0 * 1024.0);
        state.counters["peak_MB"] = static_cast<double>(peakResidentBytes() - baseline) / (1024.0 * 1024.0);
        state.counters["bytes_per_record"] =
            static_cast<double>(residentBytes() - baseline) / static_cast<double>(records);
        benchmark::DoNotOptimize(table->RecordCount());
    }
}

} // namespace

// Registered first, while the heap is still small, so its baseline is clean.
BENCHMARK(loadedTableMemory)
    ->Name("Memory/LoadedMovements")
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(loadMovements)
    ->Name("File/LoadMovements")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
// Same record counts as File/LoadMovements, so the two can be compared row by row.
BENCHMARK(readAndParseFloor)
    ->Name("File/ReadAndParseFloor")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(saveMovements)
    ->Name("File/SaveMovements")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
