/*
 * Builds one FolderLock for the working folder and one for each other folder its linked data files
 * lead to, then takes them as a set. The constructor fixes the list; tryLock() records the index
 * of a refusal, which the refusal methods read, so they describe the latest attempt. folders_ and
 * locks_ run in parallel: one index means the same folder in both.
 */
#include "runtime/WriterLocks.h"

#include <algorithm>

#include <sys/stat.h>

#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/TempFile.h"
#include "runtime/FolderLock.h"

namespace {

// An inode number is unique only within its device, so both are compared.
struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity&) const = default;
};

// stat() follows links, so a folder and a link to it give the same identity. On failure `identity`
// keeps its old value.
bool identityOf(const std::filesystem::path& folder, FolderIdentity& identity) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    identity = {info.st_dev, info.st_ino};
    return true;
}

// The folder where a data file of `workingFolder` really lives, when it is a link that leads elsewhere.
bool linkedFolder(const std::filesystem::path& workingFolder, const char* dataFile,
                  std::filesystem::path& folder) {
    const std::filesystem::path path = workingFolder / dataFile;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    try {
        const std::filesystem::path real(linkedFilePath(path.string()));
        // A bare file name has no parent path, and an empty path could not be examined or locked.
        folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(".");
        return true;
    } catch (const EFileError&) {
        return false; // a link loop: the command refuses the file when it reads it
    }
}

} // namespace

WriterLocks::WriterLocks(const std::filesystem::path& workingFolder) : workingFolder_(workingFolder) {
    // Goes in first, even if it cannot be identified: refusedWorkingFolder() relies on index 0.
    folders_.push_back(workingFolder);
    std::vector<FolderIdentity> identities;
    FolderIdentity identity{};
    if (identityOf(workingFolder, identity))
        identities.push_back(identity);
    for (const char* dataFile : DataFiles::kept) {
        std::filesystem::path folder;
        if (!linkedFolder(workingFolder, dataFile, folder) || !identityOf(folder, identity))
            continue;
        // Two links into one folder add it once. A second lock file object there would be refused
        // by the first, even within this process.
        if (std::find(identities.begin(), identities.end(), identity) != identities.end())
            continue;
        identities.push_back(identity);
        folders_.push_back(folder);
    }
    for (const auto& folder : folders_)
        locks_.push_back(std::make_unique<FolderLock>(folder));
}

WriterLocks::~WriterLocks() = default;

// If the third of three folders is refused, refusedIndex_ becomes 2 and locks 0 and 1 are replaced
// with fresh objects, the old ones releasing their folders as they are destroyed. The refused lock
// stays, since its error and holder are read afterwards.
bool WriterLocks::tryLock() {
    refusedIndex_ = -1;
    for (std::size_t i = 0; i < locks_.size(); ++i) {
        if (!locks_[i]->tryLock()) {
            refusedIndex_ = static_cast<int>(i);
            // All or nothing: a copy that cannot write keeps no folder from the others.
            for (std::size_t j = 0; j < i; ++j)
                locks_[j] = std::make_unique<FolderLock>(folders_[j]);
            return false;
        }
    }
    return true;
}

bool WriterLocks::refusedByAnotherCopy() const {
    return refusedIndex_ >= 0 &&
           locks_[static_cast<std::size_t>(refusedIndex_)]->error() == QLockFile::LockFailedError;
}

QString WriterLocks::refusedFolder() const {
    return refusedIndex_ >= 0 ? locks_[static_cast<std::size_t>(refusedIndex_)]->folder() : QString();
}

bool WriterLocks::holdForWriting() {
    if (!tryLock())
        return false;
    for (const auto& folder : heldFolders())
        removeLeftoverTempFiles(folder.string());
    return true;
}

QString WriterLocks::refusedHolder() const {
    return refusedIndex_ >= 0 ? locks_[static_cast<std::size_t>(refusedIndex_)]->holder() : QString();
}

QString WriterLocks::refusalMessage() const {
    if (refusedIndex_ < 0)
        return {};
    if (refusedWorkingFolder() || !refusedByAnotherCopy())
        return locks_[static_cast<std::size_t>(refusedIndex_)]->refusalMessage();
    return FolderLock::heldMessage(
        refusedHolder(),
        QStringLiteral("la carpeta %1, donde están los archivos de datos a los que enlaza esta carpeta")
            .arg(refusedFolder()));
}

// Asks each lock for its present state, so the result is empty before the first tryLock().
std::vector<std::filesystem::path> WriterLocks::heldFolders() const {
    std::vector<std::filesystem::path> held;
    for (std::size_t i = 0; i < locks_.size(); ++i)
        if (locks_[i]->isLocked())
            held.push_back(folders_[i]);
    return held;
}
