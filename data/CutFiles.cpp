#include "data/CutFiles.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/LineReader.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"

namespace {

// The bytes after the last line end; the whole text when it has none.
std::string_view lastLineOf(std::string_view text) {
    const std::size_t end = text.find_last_of(std::string_view("\r\n\0", 3));
    return end == std::string_view::npos ? text : text.substr(end + 1);
}

// Reads `size` bytes at `offset`; throws std::runtime_error when they cannot be read.
void readAt(int fd, char* into, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::runtime_error("read");
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
}

// The last line of the file when it has no line end after it; nothing when it ends in one.
std::optional<std::string> unendedLastLine(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw std::runtime_error("stat");
    off_t start = status.st_size;
    std::string line;
    constexpr off_t block = 65536;
    while (start > 0) {
        const off_t size = std::min(start, block);
        std::string chunk(static_cast<std::size_t>(size), '\0');
        readAt(fd, chunk.data(), chunk.size(), start - size);
        if (line.empty() && start == status.st_size && TextLines::isLineEnd(chunk.back()))
            return std::nullopt;
        const std::string_view tail = lastLineOf(chunk);
        line.insert(0, tail);
        if (tail.size() < chunk.size())
            break;
        start -= size;
    }
    if (line.empty())
        return std::nullopt; // an empty file
    return line;
}

} // namespace

bool lastLineIsCut(std::string_view line, std::size_t fieldCount) {
    std::size_t values = 0;
    std::size_t p = 0;
    const std::size_t n = line.size();
    // The reader's walk: a comma alone is a value without text; a quoted value is followed by one
    // separator character, whatever it is.
    for (;;) {
        while (p < n && line[p] != '"' && line[p] != ',')
            ++p;
        if (p >= n)
            return false;
        if (line[p] == ',') {
            ++values;
            ++p;
            continue;
        }
        for (++p;;) {
            const std::size_t quote = line.find('"', p);
            if (quote == std::string_view::npos)
                return true; // inside a quoted value
            if (quote + 1 < n && line[quote + 1] == '"') {
                p = quote + 2;
                continue;
            }
            ++values;
            if (quote + 1 == n)
                return values < fieldCount;
            p = quote + 2;
            break;
        }
    }
}

bool tableTextIsCut(std::string_view text) {
    if (text.empty() || TextLines::isLineEnd(text.back()))
        return false;
    return lastLineIsCut(lastLineOf(text), scanTableHeader(text).fieldCount);
}

bool tableFileIsCut(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return false;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    try {
        const std::optional<std::string> line = unendedLastLine(fd.get());
        if (!line)
            return false;
        return lastLineIsCut(*line, scanTableHeader(fd.release()).fieldCount);
    } catch (const std::runtime_error&) {
        throw EFileError(formatMessage(msgReadError, {path}));
    }
}
