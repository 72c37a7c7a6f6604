#pragma once

#include <QLockFile>
#include <QString>

#include <filesystem>
#include <memory>

#include "data/FileDescriptor.h"

// Keeps one copy of the program per working folder: while a FolderLock holds its folder, the lock file
// ".zalvo.lock" there names this process. A lock left by a copy that died (its process no longer runs)
// is taken over. Qt Core only, so that the command-line companion can take the same lock. Any folder
// name the system accepts works, also one that is not UTF-8.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder without waiting; false when another live copy holds it, or the lock file cannot
    // be written or is not a lock file (a folder, a FIFO, an unreadable file). A refused attempt changes
    // no file.
    bool tryLock();
    bool isLocked() const;
    // Why the last tryLock() failed: LockFailedError only when another live copy holds the folder.
    QLockFile::LockError error() const;

    // For messages (a name that is not UTF-8 shows with replacement characters).
    QString folder() const;
    QString lockFilePath() const;
    // What to tell the user after tryLock() failed, in Spanish, naming the program that holds the folder.
    QString refusalMessage() const;
    // After tryLock() failed: the program that holds the folder ("Zalvo", "zalvo-copias" or "zalvo-cli"),
    // as its lock file records it, or empty when it records none of them.
    QString holder() const;
    // "<holder> ya se está ejecutando en <where>. ..." for a folder that `holder` (as holder() gives it)
    // holds; an unknown holder is spoken of as Zalvo.
    static QString heldMessage(const QString& holder, const QString& where);

    static QString lockFileName() { return QStringLiteral(".zalvo.lock"); }

private:
    std::filesystem::path folder_;
    FileDescriptor folderFd_; // keeps a folder whose name Qt cannot spell reachable through /proc/self/fd
    std::unique_ptr<QLockFile> lock_;
    QString oddLockFile_; // set when the lock file is something a lock file cannot be
};
