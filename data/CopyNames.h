#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/ValueText.h"

// The names of kept copies. A copy's name holds all the keeper needs to order and judge it, so listing
// and thinning read no copy's bytes:
//
//   Movimientos-2026-12-15T10-31-07-n123-428reg-43210b[-luego-menos][-antes-de-restaurar].DATA
//
// the local time of the save that made it, its place in the file's sequence of copies (which only grows,
// whatever the clock says), its verdict ("<N>reg" whole with N records, "cortada", "danada"), its size in
// bytes (a name whose size is not the file's is not believed), "-luego-menos" when the save that made
// it wrote fewer records, and "-antes-de-restaurar" when that save was a restore. Copies of earlier
// versions of the program are named "Movimientos-2026-12-15T10-31-07[-N][-antes-de-restaurar].DATA":
// they are still copies, older than every copy with a sequence, and judged once by reading them.
namespace KeptCopies {

inline constexpr const char* folderName = "copias";
inline constexpr const char* beforeRestoreMark = "-antes-de-restaurar";

// Local time of a save, to the second.
struct Stamp {
    Day day;
    int secondOfDay = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 sees a literal 0 in the defaulted comparison
    auto operator<=>(const Stamp&) const = default;
};

// What a version of a data file is worth: whole (loads whole, with its file's fields, not cut) with its
// records, or not.
struct Verdict {
    enum class State { Whole, Cut, Damaged };
    State state = State::Damaged;
    int records = 0; // only for a whole version

    bool whole() const { return state == State::Whole; }
    static Verdict wholeWith(int records) { return {State::Whole, records}; }
    bool operator==(const Verdict&) const = default;
};

struct Copy {
    std::string fileName;     // inside the copies folder
    std::string dataFileName; // e.g. "Movimientos.DATA"
    Stamp stamp;
    std::uint64_t sequence = 0;     // 0: named by an earlier version of the program
    int earlierNumber = 0;          // the "-N" of such a name
    std::optional<Verdict> verdict; // from the name (believed only when `size` agrees) or judged
    std::uintmax_t namedSize = 0;
    std::uintmax_t size = 0;      // as on disk
    bool followedByFewer = false; // the save that made it wrote fewer records than it holds
    bool beforeRestore = false;   // the version a restore replaced
};

// The order of copies: by sequence, copies of earlier versions first, among themselves by their time.
bool olderThan(const Copy& a, const Copy& b);

Stamp localStamp(std::chrono::system_clock::time_point when);

struct NewCopy {
    Stamp stamp;
    std::uint64_t sequence = 1;
    Verdict verdict;
    std::uintmax_t size = 0;
    bool followedByFewer = false;
    bool beforeRestore = false;
};
std::string copyFileName(std::string_view dataFileName, const NewCopy& copy);

// A name this program (or an earlier version of it) gave a copy of one of the kept data files, or nothing.
std::optional<Copy> parseCopyFileName(std::string_view fileName);

} // namespace KeptCopies
