/*
 * Reads whole files into memory. readWholeFile checks the file and turns read errors into messages
 * with its path, readAll sizes the mapping from fstat and fills it, and readAt is the loop under
 * both. The size from fstat is only a first guess: reading goes on until the end of the file is
 * seen.
 */
#include "data/FileBytes.h"

#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include "data/Errors.h"
#include "data/FileDescriptor.h"
#include "data/SideBySide.h"
#include "data/TableMessages.h"

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
// Below this a second reader costs more than it saves.
constexpr std::size_t splitThreshold = std::size_t{4} << 20;

} // namespace

std::size_t readAt(int fd, char* to, std::size_t length, off_t offset) {
    std::size_t done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked, so each turn continues after those already in.
        // It leaves the descriptor's own position alone, which lets two readers share one fd.
        const ssize_t count = ::pread(fd, to + done, length - done, offset + static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw FileReadError("read error");
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

FileBytes::~FileBytes() {
    if (data_)
        ::munmap(data_, capacity_);
}

void FileBytes::reserve(std::size_t capacity) {
    // Rounds up to whole 2 MB pages: 5,000,000 bytes become three pages, 6,291,456 bytes.
    capacity = (capacity + hugePage - 1) / hugePage * hugePage;
    void* address =
        data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
              : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(address, capacity, MADV_HUGEPAGE); // only advice: small pages work too
    data_ = static_cast<char*>(address);
    capacity_ = capacity;
}

std::shared_ptr<const FileBytes> FileBytes::readAll(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw FileReadError("read error");
    const auto expected = static_cast<std::size_t>(info.st_size);
    std::shared_ptr<FileBytes> bytes(new FileBytes());
    // The extra byte leaves room after the expected end, so a file of exactly 2 MB does not fill
    // the mapping and force it to double. It also keeps an empty file from asking mmap for zero
    // bytes, which fails.
    bytes->reserve(expected + 1);

    if (expected >= splitThreshold) {
        const std::size_t half = expected / 2;
        std::size_t firstDone = 0;
        std::size_t secondDone = 0;
        runSideBySide(
            [&] { firstDone = readAt(fd, bytes->data_, half, 0); },
            [&] { secondDone = readAt(fd, bytes->data_ + half, expected - half, static_cast<off_t>(half)); });
        // A file that shrank meanwhile ends where its first half ended.
        bytes->size_ = firstDone < half ? firstDone : half + secondDone;
    }
    // The rest, or all of a small file, and whatever a growing file gained meanwhile.
    for (;;) {
        if (bytes->size_ == bytes->capacity_)
            bytes->reserve(bytes->capacity_ * 2);
        const std::size_t count = readAt(fd, bytes->data_ + bytes->size_, bytes->capacity_ - bytes->size_,
                                         static_cast<off_t>(bytes->size_));
        bytes->size_ += count;
        // readAt stops short only at the end of the file, so spare room means all was read; a full
        // mapping may have more to come.
        if (bytes->size_ < bytes->capacity_)
            break;
    }
    return bytes;
}

std::string readWholeFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFileError(formatMessage(msgCannotOpenFile, {path}));
    try {
        // The text is copied out because the mapping goes with the temporary pointer.
        return std::string(FileBytes::readAll(fd.get())->text());
    } catch (const FileReadError&) {
        throw EFileError(formatMessage(msgReadError, {path}));
    }
}
