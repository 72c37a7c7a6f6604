#pragma once

#include <QLockFile>
#include <QString>

// Keeps one copy of the program per working folder: while a FolderLock holds its folder, the lock file
// ".zalvo.lock" there names this process. A lock left by a copy that died (its process no longer runs)
// is taken over. Qt Core only, so that the command-line companion can take the same lock.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);

    // Takes the folder without waiting; false when another live copy holds it or the lock file cannot
    // be written. A refused attempt changes no file.
    bool tryLock();
    bool isLocked() const { return lock_.isLocked(); }
    // Why the last tryLock() failed: LockFailedError when another live copy holds the folder.
    QLockFile::LockError error() const { return lock_.error(); }

    QString folder() const { return folder_; }
    QString lockFilePath() const;
    // What to tell the user after tryLock() failed, in Spanish.
    QString refusalMessage() const;

    static QString lockFileName() { return QStringLiteral(".zalvo.lock"); }

private:
    QString folder_;
    QLockFile lock_;
};
