#include "data/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/TableMessages.h"

namespace {

constexpr std::string_view tempMarker = ".zalvo-tmp-";

// A data file reached through a symbolic link stays a link: the save replaces the link's target.
std::string resolveTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0)
            return current;
        std::filesystem::path link(std::string(buffer.data(), static_cast<std::size_t>(length)));
        current = link.is_absolute() ? link.string()
                                     : (std::filesystem::path(current).parent_path() / link).string();
    }
    return current;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

ssize_t FileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOps::link(const char* from, const char* to) { return ::link(from, to); }

namespace {
FileOps* replacedSystemOps = nullptr;
}

FileOps& FileOps::system() {
    static FileOps ops;
    return replacedSystemOps ? *replacedSystemOps : ops;
}

void FileOps::replaceSystem(FileOps* ops) { replacedSystemOps = ops; }

SafeFileWriter::SafeFileWriter(const std::string& path, const std::string& displayName, FileOps& ops)
    : ops_(ops), path_(path), target_(resolveTarget(path)), displayName_(displayName) {
    const std::filesystem::path target(target_);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + std::string(tempMarker) + "XXXXXX")).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        throw EFileError(formatMessage(msgCannotCreateFile, {displayName_}));
    tempPath_ = pattern;
    // Keep the permission bits of the file we replace; a new file gets the usual ones.
    struct stat info {};
    const mode_t mode = ::stat(target_.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0666 & ~currentUmask());
    ::fchmod(fd_, mode);
}

SafeFileWriter::~SafeFileWriter() {
    if (!committed_)
        abandon();
}

void SafeFileWriter::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

void SafeFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ops_.write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            abandon();
            throw EFileError(msgWriteError);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SafeFileWriter::commit() {
    if (ops_.fsync(fd_) != 0) {
        abandon();
        throw EFileError(msgWriteError);
    }
    if (::close(fd_) != 0) {
        fd_ = -1;
        abandon();
        throw EFileError(msgWriteError);
    }
    fd_ = -1;
    CopyKeeper::forProcess().keep(path_, target_, ops_);
    if (ops_.rename(tempPath_.c_str(), target_.c_str()) != 0) {
        abandon();
        throw EFileError(formatMessage(msgCannotCreateFile, {displayName_}));
    }
    committed_ = true;
    // The rename itself must reach the disk too.
    const std::filesystem::path target(target_);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ops_.fsync(dirFd);
        ::close(dirFd);
    }
}

bool isLeftoverTempFileName(std::string_view fileName) {
    if (fileName.size() < 1 + tempMarker.size() + 6 || fileName.front() != '.')
        return false;
    const std::size_t marker = fileName.rfind(tempMarker);
    return marker != std::string_view::npos && marker > 1 && fileName.size() - marker - tempMarker.size() == 6;
}

int removeLeftoverTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isLeftoverTempFileName(entry.path().filename().string())) {
            if (std::filesystem::remove(entry.path(), error))
                ++removed;
        }
    }
    return removed;
}
