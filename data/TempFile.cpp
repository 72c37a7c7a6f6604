/*
 * Builds a file under a hidden temporary name and puts it in place with a single rename, so the
 * target holds its old content or the whole new one. The order is constructor, optional
 * permissions, writes, then commitOver, which closes the descriptor and so must come last. Until
 * committed_ is set, the destructor deletes the file. The clean-up reads back the name and lock
 * made by the constructor, so the name pattern and its parsing must change together.
 */
#include "data/TempFile.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/SafeFile.h"
#include "data/TableMessages.h"

namespace {

constexpr std::string_view tempMarker = ".zalvo-tmp-";
constexpr std::size_t randomPartSize = 6;

bool isRandomPart(std::string_view text) {
    if (text.size() != randomPartSize)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// What follows the marker: "<pid>-XXXXXX", or "XXXXXX" from copies that did not name their writer.
// Returns false for anything else; `pid` is 0 when the name carries none.
bool parseTempSuffix(std::string_view suffix, pid_t& pid) {
    pid = 0;
    if (isRandomPart(suffix))
        return true;
    // In "4321-aB3xYz" the dash is at 4, so the digits are "4321" and the random part "aB3xYz";
    // "-aB3xYz" is refused because its dash is at 0.
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || !isRandomPart(suffix.substr(dash + 1)))
        return false;
    const std::string_view digits = suffix.substr(0, dash);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must be used up completely and give 1 to INT32_MAX, so the cast below cannot
    // change the value.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0 || value > INT32_MAX)
        return false;
    pid = static_cast<pid_t>(value);
    return true;
}

bool tempFileWriter(std::string_view fileName, pid_t& pid) {
    if (fileName.size() < 1 + tempMarker.size() + randomPartSize || fileName.front() != '.')
        return false;
    // The last marker counts, since the target's own name may contain one. A position above 1
    // means that name has at least one character after the leading dot.
    const std::size_t marker = fileName.rfind(tempMarker);
    return marker != std::string_view::npos && marker > 1 &&
           parseTempSuffix(fileName.substr(marker + tempMarker.size()), pid);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool processRuns(pid_t pid) {
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // may not be signalled.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void syncFolder(const std::string& folder, FileOps& ops) {
    const FileDescriptor dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.valid())
        ops.fsync(dirFd.get());
}

} // namespace

TempFile::TempFile(const std::string& folder, const std::string& name, const std::string& displayName,
                   FileOps& ops)
    : ops_(ops), folder_(folder.empty() ? "." : folder), displayName_(displayName) {
    std::string pattern = (std::filesystem::path(folder_) /
                           ("." + name + std::string(tempMarker) + std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
    fd_.reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd_.valid())
        throw EFileError(formatMessage(msgCannotCreateFile, {displayName_}));
    path_ = pattern;
    // Held until the file is closed: the sign, for a clean-up, that its writer is still at work.
    while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

void TempFile::keepPermissionsOf(const std::string& path, bool followLinks) {
    struct stat info {};
    // Anything but a regular file, a missing one included, gives 0666 less the umask, for example
    // 0644 with umask 022. Without this step the file would keep the 0600 of mkostemp.
    const bool regular = (followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0 &&
                         S_ISREG(info.st_mode);
    ::fchmod(fd_.get(), regular ? (info.st_mode & 07777) : (0666 & ~currentUmask()));
}

TempFile::~TempFile() {
    if (!committed_)
        abandon();
}

void TempFile::abandon() {
    fd_.reset();
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        // The empty path makes a second call harmless, as when the destructor runs after a failed
        // write.
        path_.clear();
    }
}

void TempFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ops_.write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop might never end.
        if (written <= 0) {
            abandon();
            throw EFileError(msgWriteError);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TempFile::commitOver(const std::string& target, const std::function<void()>& beforeRename) {
    if (ops_.fsync(fd_.get()) != 0) {
        abandon();
        throw EFileError(msgWriteError);
    }
    // A failure of the file system to store the data may show only here, and the old file must then stay.
    if (fd_.close() != 0) {
        abandon();
        throw EFileError(msgWriteError);
    }
    // If this throws, committed_ is still false, so no rename takes place and the destructor
    // removes the temporary file.
    if (beforeRename)
        beforeRename();
    if (ops_.rename(path_.c_str(), target.c_str()) != 0) {
        abandon();
        throw EFileError(formatMessage(msgCannotCreateFile, {displayName_}));
    }
    committed_ = true;
    // The rename itself must reach the disk too.
    syncFolder(folder_, ops_);
}

bool isLeftoverTempFileName(std::string_view fileName) {
    pid_t pid = 0;
    return tempFileWriter(fileName, pid);
}

int removeLeftoverTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        pid_t writer = 0;
        if (!entry.is_regular_file(error) || entry.is_symlink(error) ||
            !tempFileWriter(entry.path().filename().string(), writer))
            continue;
        // The number protects a running writer's file while it is unlocked: between its creation
        // and flock, and between close and rename in commitOver. A name without a number leaves
        // the decision to the lock.
        if (writer > 0 && processRuns(writer))
            continue;
        // A writer in another process namespace (a shared folder) is not seen by its number, only by its
        // lock.
        const FileDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}
