#pragma once

#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

class FolderLock;

// The locks a copy holds while it may write: the working folder's, and the folder lock of every other
// folder where one of its data files really lives (the data file is a link), so that two paths to one
// file never both write. Folders are told apart by identity, not by name.
class WriterLocks {
public:
    explicit WriterLocks(const std::filesystem::path& workingFolder);
    ~WriterLocks();
    WriterLocks(const WriterLocks&) = delete;
    WriterLocks& operator=(const WriterLocks&) = delete;

    // Takes every lock or none; false when one is refused (see refusedByAnotherCopy() and the messages).
    bool tryLock();
    // How every program takes the folders it may write in: tryLock(), then, once all are held, removes the
    // temporary files that writers killed mid-save left in each of them (their writers are gone).
    bool holdForWriting();
    // The refused lock was held by another live copy (rather than impossible to take).
    bool refusedByAnotherCopy() const;
    // The folder of the refused lock, for messages.
    QString refusedFolder() const;
    // True when the refused lock was the working folder's own.
    bool refusedWorkingFolder() const { return refusedIndex_ == 0; }
    // The program that holds the refused folder (FolderLock::holder()).
    QString refusedHolder() const;
    // Why the folders could not be taken, in Spanish: the refused lock's own message, or for the folder of a
    // linked data file held by another program, that program and that folder.
    QString refusalMessage() const;
    // Every folder held, the working folder first: where a killed save may have left temporary files.
    std::vector<std::filesystem::path> heldFolders() const;

private:
    std::filesystem::path workingFolder_;
    std::vector<std::filesystem::path> folders_;
    std::vector<std::unique_ptr<FolderLock>> locks_;
    int refusedIndex_ = -1;
};
