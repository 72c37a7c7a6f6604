#include "runtime/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/FileDescriptor.h"
#include "data/FileKinds.h"

namespace {

std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return (error ? folder : absolute).lexically_normal();
}

QString displayed(const std::filesystem::path& path) {
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(text)));
}

// A copy killed between creating a lock file and writing its process number into it leaves a file that
// names nobody, which QLockFile never finds stale. Such a file is removed once nobody holds it locked
// (flock; removeStaleLockFile() checks) and it is old enough: its creator locks it only just after
// creating it, and a file taken from it in between would leave two copies each holding the folder. A
// younger one is watched until it is old enough, gets an owner or goes.
constexpr int ownerlessLockAgeSeconds = 2;
// Each level is left only by a copy killed while taking over the level below from another dead one.
constexpr int maxTakeOverLevels = 4;

bool heldByItsCreator(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return fd.valid() && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool removeOwnerlessLockFile(QLockFile& lock) {
    const std::string path = QFile::encodeName(lock.fileName()).toStdString();
    for (;;) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.getLockInfo(&pid, &host, &application) || heldByItsCreator(path))
            return false;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return true; // gone: the folder may be free
        if (::time(nullptr) - info.st_mtime >= ownerlessLockAgeSeconds)
            return lock.removeStaleLockFile();
        ::usleep(50'000);
    }
}

} // namespace

FolderLock::FolderLock(const QString& folder)
    : FolderLock(std::filesystem::path(QFile::encodeName(folder).toStdString())) {}

FolderLock::FolderLock(const std::filesystem::path& folder) : folder_(absoluteFolder(folder)) {
    const std::string bytes = folder_.string();
    QString lockPath =
        QFile::decodeName(QByteArray::fromStdString((folder_ / lockFileName().toStdString()).string()));
    // Qt spells file names in UTF-8: a folder whose name is not is reached through a descriptor of it.
    if (QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(bytes))).toStdString() != bytes) {
        folderFd_.reset(::open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folderFd_.valid())
            lockPath = QStringLiteral("/proc/self/fd/%1/%2").arg(folderFd_.get()).arg(lockFileName());
    }
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A running copy never refreshes its lock, so age says nothing; only a dead owner makes it stale.
    lock_->setStaleLockTime(0);
}

FolderLock::~FolderLock() {
    // The lock is let go through the folder's descriptor, which goes after it.
    lock_.reset();
}

bool FolderLock::tryLock() {
    if (lock_->isLocked())
        return true;
    // QLockFile reads what it finds there: a FIFO would hang it, and a folder or an unreadable file would
    // pass for another copy's lock.
    oddLockFile_.clear();
    const std::string path = QFile::encodeName(lock_->fileName()).toStdString();
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            oddLockFile_ =
                QStringLiteral("El archivo de bloqueo %1 es %2, no un archivo de bloqueo de Zalvo; "
                               "quítelo de la carpeta para poder usarla")
                    .arg(lockFilePath(), QString::fromStdString(kindOfFile(info.st_mode)));
            return false;
        }
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // Gone in between: its holder has just let the folder go.
        if (!fd.valid() && errno != ENOENT) {
            oddLockFile_ =
                QStringLiteral("No se puede leer el archivo de bloqueo %1 (%2); quítelo de la carpeta "
                               "o dele permiso de lectura para poder usarla")
                    .arg(lockFilePath(), errno == EACCES ? QStringLiteral("permiso denegado")
                                                         : QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() != QLockFile::LockFailedError)
        return false;
    // QLockFile takes over a dead copy's lock under a lock file of its own (".rmlock"), and a dead taker's
    // under another (".rmlock.rmlock"), and so on: any of them can be left by a copy killed while creating
    // it.
    bool cleared = removeOwnerlessLockFile(*lock_);
    QString takeOverName = lock_->fileName();
    for (int level = 0; level < maxTakeOverLevels; ++level) {
        takeOverName += QStringLiteral(".rmlock");
        QLockFile takeOverLock(takeOverName);
        cleared = removeOwnerlessLockFile(takeOverLock) || cleared;
    }
    return cleared && lock_->tryLock(0);
}

bool FolderLock::isLocked() const {
    return lock_->isLocked();
}

QLockFile::LockError FolderLock::error() const {
    return oddLockFile_.isEmpty() ? lock_->error() : QLockFile::UnknownError;
}

QString FolderLock::folder() const {
    return displayed(folder_);
}

QString FolderLock::lockFilePath() const {
    return displayed(folder_ / lockFileName().toStdString());
}

QString FolderLock::refusalMessage() const {
    if (!oddLockFile_.isEmpty())
        return oddLockFile_;
    if (lock_->error() == QLockFile::LockFailedError)
        return heldMessage(holder(), QStringLiteral("esta carpeta (%1)").arg(folder()));
    return QStringLiteral("No se puede crear el archivo %1").arg(lockFilePath());
}

QString FolderLock::holder() const {
    // QLockFile records the holder's executable name (it checks that name against the live process to tell
    // a reused process number), so every copy, older ones too, already says which program it is.
    qint64 pid = 0;
    QString host;
    QString application;
    // A dead holder's lock may still be there while another copy takes it over: that copy is the holder.
    if (!lock_->getLockInfo(&pid, &host, &application) || pid <= 0 ||
        (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return {};
    if (application == QStringLiteral("zalvo"))
        return QStringLiteral("Zalvo");
    if (application == QStringLiteral("zalvo-copias") || application == QStringLiteral("zalvo-cli"))
        return application;
    return {};
}

QString FolderLock::heldMessage(const QString& holder, const QString& where) {
    if (holder == QStringLiteral("zalvo-cli"))
        return QStringLiteral("zalvo-cli está escribiendo en %1. Espere a que termine y vuelva a intentarlo.")
            .arg(where);
    if (holder == QStringLiteral("zalvo-copias"))
        return QStringLiteral("zalvo-copias ya se está ejecutando en %1. Ciérrelo y vuelva a intentarlo.")
            .arg(where);
    return QStringLiteral("Zalvo ya se está ejecutando en %1. Ciérrelo antes de abrir otra copia.")
        .arg(where);
}
