#include "app/FolderLock.h"

#include <QDir>

FolderLock::FolderLock(const QString& folder)
    : folder_(QDir(folder).absolutePath()), lock_(QDir(folder_).filePath(lockFileName()))
{
    // A running copy never refreshes its lock, so age says nothing; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
}

bool FolderLock::tryLock()
{
    return lock_.isLocked() || lock_.tryLock(0);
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
