#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

// A file's bytes read whole into memory at once. They live in one anonymous mapping that asks for huge
// pages, so that even a large file costs a few page faults rather than one per 4 KB, and a large file
// is read by two reads side by side.
class FileBytes {
public:
    // Reads from `fd` (not closed) to its end; a read error throws FileReadError.
    static std::shared_ptr<const FileBytes> readAll(int fd);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view text() const { return {data_, size_}; }

private:
    FileBytes() = default;
    void reserve(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Reads at `offset` of `fd` until `length` bytes are in or the file ends; returns the bytes read. A read
// error throws FileReadError.
std::size_t readAt(int fd, char* to, std::size_t length, off_t offset);

// The whole regular file at `path`, for the readers that want it as one text. A file that cannot be
// opened or is not a regular file (a FIFO or a device could block or never end) throws EFileError with
// msgCannotOpenFile; a read error, EFileError with msgReadError.
std::string readWholeFile(const std::string& path);
