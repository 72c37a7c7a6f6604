#include "app/FolderLock.h"

#include <QDir>

FolderLock::FolderLock(const QString& folder)
    : folder_(QDir(folder).absolutePath()), lock_(QDir(folder_).filePath(lockFileName()))
{
    // A running copy never refreshes its lock, so age says nothing; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
}

namespace {

// A copy killed between creating a lock file and writing its process number into it leaves a file that
// names nobody, which QLockFile never finds stale. Its creator locks the file (flock) before anything
// else, so a file that names nobody and that no process holds locked is removed; removeStaleLockFile()
// makes that check.
bool removeOwnerlessLockFile(QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return !lock.getLockInfo(&pid, &host, &application) && lock.removeStaleLockFile();
}

} // namespace

bool FolderLock::tryLock()
{
    if (lock_.isLocked() || lock_.tryLock(0))
        return true;
    if (lock_.error() != QLockFile::LockFailedError)
        return false;
    // QLockFile takes over a dead copy's lock under a lock file of its own, which can be left the same way.
    QLockFile takeOverLock(lockFilePath() + QStringLiteral(".rmlock"));
    const bool lockCleared = removeOwnerlessLockFile(lock_);
    const bool takeOverCleared = removeOwnerlessLockFile(takeOverLock);
    return (lockCleared || takeOverCleared) && lock_.tryLock(0);
}

QString FolderLock::lockFilePath() const
{
    return QDir(folder_).filePath(lockFileName());
}

QString FolderLock::refusalMessage() const
{
    if (lock_.error() == QLockFile::LockFailedError)
        return QStringLiteral("Zalvo ya se está ejecutando en esta carpeta (%1). "
                              "Ciérrelo antes de abrir otra copia.")
            .arg(QDir::toNativeSeparators(folder_));
    return QStringLiteral("No se puede crear el archivo %1").arg(QDir::toNativeSeparators(lockFilePath()));
}
