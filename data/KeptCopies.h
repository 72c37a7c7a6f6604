#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CopyNames.h"
#include "data/CopyVerdicts.h"

class FileOps;

// The versions that saves of the data files replace are kept in the folder "copias" beside the data
// file (see CopyNames.h for their names, CopyThinning.h for which stay).
namespace KeptCopies {

// Only the files of KeptDataFiles.h get copies (by file name, as given).
bool keepsCopiesOf(std::string_view dataFileName);

// The copies of `dataFileName` (all kept data files when empty) in `copiesFolder`, oldest first (see
// olderThan). Files of other names are not copies and are never listed or removed. A copies folder that
// is a link, or not a folder, holds none: its copies would be another folder's. A copy's verdict comes
// from its name when its size agrees with it, else from `index` when given; otherwise it has none yet.
std::vector<Copy> listCopies(const std::string& copiesFolder, std::string_view dataFileName = {},
                             const VerdictIndex* index = nullptr);

// Gives each copy of one data file without a verdict one, by reading it, and records it in `index`.
// Returns whether any was read.
bool judgeCopies(const std::string& copiesFolder, std::vector<Copy>& copies, VerdictIndex& index);

} // namespace KeptCopies

// Keeps the version a save is about to replace. `keep` never throws: when the copy cannot be kept, the
// save goes on and the warning is given once for the keeper's whole life. Each program makes one for its
// run and hands it to every save it makes (see SafeFileWriter); a default one has the real clock and no
// warning.
class CopyKeeper {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Warning = std::function<void(const std::string& message)>;

    explicit CopyKeeper(Clock clock = std::chrono::system_clock::now, Warning warning = {});

    // What a save writes over the version it replaces.
    struct Save {
        std::optional<KeptCopies::Verdict> written; // known for a table saved whole or a copy restored
        bool restore = false;                       // the save puts a kept copy back
    };

    // `dataPath` is the data file's name as the save was given it (its folder holds "copias"); `realFile`
    // the file the save replaces (the end of its links). Links `realFile` into the copies folder, or copies
    // its bytes where a link is impossible (another disk, a file system without links), named with its
    // verdict (remembered from the save that wrote it, or read once), then thins that file's copies. Does
    // nothing for other files or when the file does not exist yet. Returns the copy's name when one was kept.
    std::optional<std::string> keep(const std::string& dataPath, const std::string& realFile, FileOps& ops,
                                    const Save& save);
    // After the save's rename: the data file is now the version of `identity`, whose verdict the save
    // gave to keep(); remembered so that the next save need not read it.
    void saved(const std::string& dataPath, const FileIdentity& identity, FileOps& ops);

private:
    // `remedy`, when given, tells the user what to do, as a sentence's end.
    void warnOnce(const std::string& dataFileName, const std::string& reason, const std::string& remedy = {});

    struct Pending {
        std::string dataPath;
        std::string copiesFolder;
        std::string dataFileName;
        std::optional<KeptCopies::Verdict> written;
        VerdictIndex index;
    };

    Clock clock_;
    Warning warning_;
    bool warned_ = false;
    std::optional<Pending> pending_; // between keep() and saved() of one save
};
