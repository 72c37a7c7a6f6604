#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ValueText.h"

class FileOps;

// The versions that saves of the data files replace are kept in the folder "copias" beside the data
// file, named after the file and the local time of the save: "Movimientos-2026-12-15T10-31-07.DATA",
// then "-1", "-2"... before ".DATA" for further saves in the same second. The version a restore replaced
// also carries "-antes-de-restaurar" before ".DATA": the newest such copy of a file is kept until the
// next restore of that file.
namespace KeptCopies {

inline constexpr const char* folderName = "copias";
inline constexpr const char* beforeRestoreMark = "-antes-de-restaurar";

// Only the movements and the catalogue get copies (by file name, as given).
bool keepsCopiesOf(std::string_view dataFileName);

// Local time of a save to the second, plus its place among the saves of that second (0 = the first).
struct Stamp {
    Day day;
    int secondOfDay = 0;
    int sequence = 0;
    auto operator<=>(const Stamp&) const = default;
};

struct Copy {
    std::string fileName;     // inside the copies folder
    std::string dataFileName; // "Movimientos.DATA" or "Productos.DATA"
    Stamp stamp;
    std::uintmax_t size = 0;
    bool beforeRestore = false; // the version a restore replaced
};

Stamp localStamp(std::chrono::system_clock::time_point when, int sequence = 0);
std::string copyFileName(std::string_view dataFileName, const Stamp& stamp, bool beforeRestore = false);
// A name this program gave a copy of one of the data files, or nothing.
std::optional<Copy> parseCopyFileName(std::string_view fileName);

// The copies of `dataFileName` (all data files when empty) in `copiesFolder`, oldest first. Files of
// other names are not copies and are never listed or removed. A copies folder that is a link, or not a
// folder, holds none: its copies would be another folder's.
std::vector<Copy> listCopies(const std::string& copiesFolder, std::string_view dataFileName = {});

// Which of one file's copies (oldest first) thinning removes, as indexes into `copies`. `whole[i]` tells
// whether copy i loads whole (see VersionCheck.h). Among the whole copies, and apart among the others,
// keep the newest 30, the newest of each of the last 90 days before `today` (today included) and the
// newest of each month. Then, while the whole copies kept exceed 20 × the largest whole copy, remove the
// oldest whole one, never one of the newest 10 whole copies. Copies that are not whole never count
// toward the size; the newest copy kept before a restore is never removed.
std::vector<std::size_t> copiesToThin(const std::vector<Copy>& copies, Day today,
                                      const std::vector<bool>& whole);

} // namespace KeptCopies

// Keeps the version a save is about to replace. `keep` never throws: when the copy cannot be kept, the
// save goes on and the warning is given once for the keeper's whole life (one run of the program).
class CopyKeeper {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Warning = std::function<void(const std::string& message)>;

    explicit CopyKeeper(Clock clock = std::chrono::system_clock::now, Warning warning = {});

    // `dataPath` is the data file's name as the save was given it (its folder holds "copias"); `realFile`
    // the file the save replaces (the end of its links). Links `realFile` into the copies folder, or copies
    // its bytes where a link is impossible (another disk, a file system without links), then thins that
    // file's copies. Does nothing for other files or when the file does not exist yet. `beforeRestore`:
    // the save is a restore, and the copy's name says so. Returns the copy's path when one was kept.
    std::optional<std::string> keep(const std::string& dataPath, const std::string& realFile, FileOps& ops,
                                    bool beforeRestore = false);

    // The keeper every save of a data file uses: by default the real clock and no warning; the program
    // and zalvo-cli install their own at start-up (the caller keeps it alive; nullptr puts the default back).
    static CopyKeeper& forProcess();
    static void replaceForProcess(CopyKeeper* keeper);

private:
    // `remedy`, when given, tells the user what to do, as a sentence's end.
    void warnOnce(const std::string& dataFileName, const std::string& reason, const std::string& remedy = {});

    Clock clock_;
    Warning warning_;
    bool warned_ = false;
};
