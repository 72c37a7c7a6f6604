/*
 * Tells regular data files apart from folders, devices and links, and raises a message with the
 * path for those it refuses. refuseOddFile and dataFileExists look at the path alone, report ELOOP
 * as a link loop and then test the mode. openDataFileForReading checks the path before opening and
 * the descriptor after, since the path may change in between.
 */
#include "data/FileKinds.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/TableMessages.h"

namespace {

[[noreturn]] void throwNotADataFile(const std::string& path, mode_t mode) {
    throw EFileError("El archivo " + path + " es " + kindOfFile(mode) +
                     ", no un archivo de datos. No se lee ni se reemplaza.");
}

[[noreturn]] void throwLinkLoop(const std::string& path) {
    throw EFileError("El archivo " + path +
                     " es un enlace simbólico que apunta a sí mismo (o a un ciclo de enlaces) y no lleva a "
                     "ningún archivo.");
}

} // namespace

std::string linkedFilePath(const std::string& path) {
    std::string current = path;
    // The limit on hops ends a cycle such as a to b to a, which would otherwise be followed
    // forever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // A path where nothing exists ends the walk too, which is how the target of a dangling
        // link comes back.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> buffer(PATH_MAX + 1);
        // readlink adds no terminating zero, so the text is built from the returned length.
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0)
            return current;
        const std::filesystem::path link(std::string(buffer.data(), static_cast<std::size_t>(length)));
        // A relative target counts from the folder of the link, not from the working directory:
        // /data/a pointing to b gives /data/b.
        current = link.is_absolute() ? link.string()
                                     : (std::filesystem::path(current).parent_path() / link).string();
    }
    throwLinkLoop(path);
}

std::string kindOfFile(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "un archivo normal";
    case S_IFDIR:
        return "una carpeta";
    case S_IFIFO:
        return "una tubería con nombre (FIFO)";
    case S_IFCHR:
    case S_IFBLK:
        return "un dispositivo";
    case S_IFSOCK:
        return "un socket";
    case S_IFLNK:
        return "un enlace simbólico";
    default:
        return "un archivo especial";
    }
}

void refuseOddFile(const std::string& path, bool followLinks) {
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (result != 0) {
        // Other failures pass, not only a missing file; openDataFileForReading then meets them at
        // its own open.
        if (errno == ELOOP)
            throwLinkLoop(path);
        return;
    }
    // Without followLinks a link is accepted as itself, whatever it points at.
    if (!S_ISREG(info.st_mode) && !(!followLinks && S_ISLNK(info.st_mode)))
        throwNotADataFile(path, info.st_mode);
}

bool dataFileExists(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ELOOP)
            throwLinkLoop(path);
        return false;
    }
    if (!S_ISREG(info.st_mode))
        throwNotADataFile(path, info.st_mode);
    return true;
}

bool nothingAt(const std::string& path) {
    struct stat info {};
    // Only ENOENT proves absence; a folder that denies the search gives false.
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

int openDataFileForReading(const std::string& path) {
    // Looked at first, so that not even the open of a device or FIFO happens; fstat below catches a swap.
    refuseOddFile(path, true);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ELOOP)
            throwLinkLoop(path);
        if (errno == EISDIR)
            throwNotADataFile(path, S_IFDIR);
        throw EFileError(formatMessage(msgCannotOpenFile, {path}));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw EFileError(formatMessage(msgCannotOpenFile, {path}));
    if (!S_ISREG(info.st_mode))
        throwNotADataFile(path, info.st_mode);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    // Ownership passes to the caller here; on the throws above, the descriptor is closed by its
    // owner object.
    return fd.release();
}
