#include "app/FolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

FolderLock::FolderLock(const QString& folder)
    : folder_(QDir(folder).absolutePath()), lock_(QDir(folder_).filePath(lockFileName()))
{
    // A running copy never refreshes its lock, so age says nothing; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
}

bool FolderLock::tryLock()
{
    if (lock_.isLocked() || lock_.tryLock(0))
        return true;
    // A copy killed between creating the lock file and writing its process number leaves a file that
    // names nobody, and QLockFile never finds such a file stale. Once it is some seconds old it is taken
    // over, unless a live process still holds it open (removeStaleLockFile() checks that).
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_.error() == QLockFile::LockFailedError && !lock_.getLockInfo(&pid, &host, &application)
        && QFileInfo(lockFilePath()).lastModified().secsTo(QDateTime::currentDateTime()) > 5
        && lock_.removeStaleLockFile())
        return lock_.tryLock(0);
    return false;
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
