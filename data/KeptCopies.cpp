#include "data/KeptCopies.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/CopyThinning.h"
#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/KeptDataFiles.h"
#include "data/SafeFile.h"
#include "data/TempFile.h"

namespace fs = std::filesystem;

namespace KeptCopies {

bool keepsCopiesOf(std::string_view dataFileName) {
    return keptDataFile(dataFileName) != nullptr;
}

std::vector<Copy> listCopies(const std::string& copiesFolder, std::string_view dataFileName,
                             const VerdictIndex* index) {
    std::vector<Copy> copies;
    struct stat folder {};
    if (::lstat(copiesFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return copies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(copiesFolder, error)) {
        auto copy = parseCopyFileName(entry.path().filename().string());
        if (!copy || (!dataFileName.empty() && copy->dataFileName != dataFileName))
            continue;
        // A link in the folder is nobody's copy: we neither list nor remove what it points at.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        copy->size = static_cast<std::uintmax_t>(info.st_size);
        // A name whose size is not the file's was not given to these bytes: its verdict is not believed.
        if (copy->sequence == 0 || copy->namedSize != copy->size)
            copy->verdict = index ? index->copy(copy->fileName, identityOf(info)) : std::nullopt;
        copies.push_back(std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.dataFileName != b.dataFileName ? a.dataFileName < b.dataFileName : olderThan(a, b);
    });
    return copies;
}

bool judgeCopies(const std::string& copiesFolder, std::vector<Copy>& copies, VerdictIndex& index) {
    bool judged = false;
    for (Copy& copy : copies) {
        if (copy.verdict)
            continue;
        const std::string path = (fs::path(copiesFolder) / copy.fileName).string();
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const KeptDataFile* file = keptDataFile(copy.dataFileName);
        copy.verdict = judgeVersion(path, file->layout(), copy.dataFileName);
        // Judged from the bytes as they were before the read; a copy changed meanwhile is judged again.
        struct stat after {};
        if (::lstat(path.c_str(), &after) == 0 && identityOf(after) == identityOf(info))
            index.setCopy(copy.fileName, identityOf(info), *copy.verdict);
        judged = true;
    }
    return judged;
}

} // namespace KeptCopies

namespace {

// Errors of link() that mean "this file system (or pair of them) cannot link", not "cannot write".
bool linkImpossible(int error) {
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOSYS;
}

// Copies the rest of `source` into `target`; returns 0 or the errno of the failure.
int copyBytes(int source, int target, FileOps& ops) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ops.write(target, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : ENOSPC;
            done += written;
        }
    }
}

// Copies `from` to `to` through a temporary file in `to`'s folder, so a copy is whole or absent, and one
// killed half-way is a dead writer's leftover for the next clean-up. Returns 0 or the errno of the failure.
int copyWhole(const std::string& from, const fs::path& to, FileOps& ops) {
    const FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return errno;
    int error = 0;
    try {
        TempFile copy(to.parent_path().string(), to.filename().string(), to.string(), ops);
        copy.keepPermissionsOf(from, true); // as a link would: the copy is the version, bits included
        error = copyBytes(source.get(), copy.descriptor(), ops);
        // Flushed here, where the cause of a failure is still known; the commit's own flush is then quick.
        if (error == 0 && ops.fsync(copy.descriptor()) != 0)
            error = errno;
        if (error == 0)
            copy.commitOver(to.string());
    } catch (const EFileError&) {
        error = errno != 0 ? errno : EIO;
    }
    return error;
}

std::string reasonOf(int error) {
    switch (error) {
    case ENOTDIR:
    case EEXIST:
        return "hay un archivo con ese nombre en lugar de una carpeta";
    case ENOSPC:
    case EDQUOT:
        return "no queda espacio en el disco";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no hay permiso para escribir en ella";
    default:
        return "error del sistema " + std::to_string(error);
    }
}

} // namespace

CopyKeeper::CopyKeeper(Clock clock, Warning warning)
    : clock_(std::move(clock)), warning_(std::move(warning)) {}

void CopyKeeper::warnOnce(const std::string& dataFileName, const std::string& reason,
                          const std::string& remedy) {
    if (warned_)
        return;
    warned_ = true;
    if (warning_)
        warning_(
            formatMessage("No se ha podido guardar una copia de %s en la carpeta %s (%s). Los datos sí se "
                          "han guardado, pero sin copia de la versión anterior.",
                          {dataFileName, KeptCopies::folderName, reason}) +
            (remedy.empty() ? std::string() : " Para volver a tener copias, " + remedy + "."));
}

namespace {

struct FolderProblem {
    std::string reason;
    std::string remedy; // what the user can do about it, when there is something
};

// Why `folder` cannot hold copies, or nothing when it is a real folder (made here when missing). A link
// is refused even to a folder: the copies would mix with another folder's, and each folder's thinning
// would remove the other's. Removing the link mends it, as the next save makes the folder.
std::optional<FolderProblem> copiesFolderProblem(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return FolderProblem{reasonOf(errno), {}};
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            return FolderProblem{reasonOf(errno), {}};
        if (::lstat(folder.c_str(), &info) != 0)
            return FolderProblem{reasonOf(errno), {}};
    }
    if (S_ISLNK(info.st_mode)) {
        const std::string remedy =
            formatMessage("borre el enlace %s; se creará una carpeta propia en el siguiente guardado",
                          {KeptCopies::folderName});
        struct stat target {};
        if (::stat(folder.c_str(), &target) != 0)
            return FolderProblem{"es un enlace simbólico roto, que no lleva a ninguna carpeta", remedy};
        return FolderProblem{"es un enlace simbólico y no una carpeta propia de esta carpeta de datos",
                             remedy};
    }
    if (!S_ISDIR(info.st_mode))
        return FolderProblem{reasonOf(ENOTDIR), {}};
    return std::nullopt;
}

} // namespace

std::optional<std::string> CopyKeeper::keep(const std::string& dataPath, const std::string& realFile,
                                            FileOps& ops, const Save& save) {
    pending_.reset();
    const fs::path data(dataPath);
    const std::string dataFileName = data.filename().string();
    const KeptDataFile* kept = keptDataFile(dataFileName);
    if (!kept)
        return std::nullopt;
    struct stat info {};
    if (::stat(realFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt; // nothing to keep yet (the first save), or nothing a save would replace
    const fs::path folder = data.parent_path() / KeptCopies::folderName;
    if (const auto problem = copiesFolderProblem(folder)) {
        warnOnce(dataFileName, problem->reason, problem->remedy);
        return std::nullopt;
    }
    removeLeftoverTempFiles(folder.string()); // a copy killed half-way; we hold the folder

    VerdictIndex index = VerdictIndex::read(folder.string(), dataFileName);
    auto copies = KeptCopies::listCopies(folder.string(), dataFileName, &index);
    const FileIdentity replacedIdentity = identityOf(info);
    const KeptCopies::Verdict replaced =
        index.current(replacedIdentity).value_or(judgeVersion(realFile, kept->layout(), dataFileName));

    const auto now = clock_();
    KeptCopies::NewCopy made{KeptCopies::localStamp(now),
                             1,
                             replaced,
                             replacedIdentity.size,
                             save.written && replaced.whole() && save.written->records < replaced.records,
                             save.restore};
    for (const KeptCopies::Copy& copy : copies)
        made.sequence = std::max(made.sequence, copy.sequence + 1);
    fs::path copy;
    for (int attempt = 0;; ++attempt, ++made.sequence) {
        if (attempt > 1000) {
            warnOnce(dataFileName, reasonOf(EEXIST));
            return std::nullopt;
        }
        copy = folder / KeptCopies::copyFileName(dataFileName, made);
        struct stat existing {};
        if (::lstat(copy.c_str(), &existing) == 0)
            continue;
        if (ops.link(realFile.c_str(), copy.c_str()) == 0)
            break;
        const int error = errno;
        if (error == EEXIST)
            continue;
        const int copied = linkImpossible(error) ? copyWhole(realFile, copy, ops) : error;
        if (copied == 0)
            break;
        warnOnce(dataFileName, reasonOf(copied));
        return std::nullopt;
    }
    // The copy's name must reach the disk before the save's rename can.
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.valid())
        ops.fsync(folderFd.get());

    // Every copy is judged before any goes, so a kill part-way only leaves some that should have gone.
    KeptCopies::judgeCopies(folder.string(), copies, index);
    auto added = KeptCopies::parseCopyFileName(copy.filename().string());
    added->size = made.size;
    copies.push_back(std::move(*added));
    std::vector<std::string> left;
    const auto removed = KeptCopies::copiesToThin(copies, KeptCopies::localStamp(now).day);
    for (std::size_t i = 0, next = 0; i < copies.size(); ++i) {
        if (next < removed.size() && removed[next] == i) {
            ops.unlink((folder / copies[i].fileName).c_str());
            ++next;
        } else {
            left.push_back(copies[i].fileName);
        }
    }
    index.keepCopies(left);
    pending_ = Pending{dataPath, folder.string(), dataFileName, save.written, std::move(index)};
    return copy.filename().string();
}

void CopyKeeper::saved(const std::string& dataPath, const FileIdentity& identity, FileOps& ops) {
    if (!pending_ || pending_->dataPath != dataPath)
        return;
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (pending.written)
        pending.index.setCurrent(identity, *pending.written);
    pending.index.write(pending.copiesFolder, pending.dataFileName, ops);
}
