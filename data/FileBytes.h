#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// A file's bytes read whole into memory at once. They live in one anonymous mapping that asks for huge
// pages, so that even a large file costs a few page faults rather than one per 4 KB, and a large file
// is read by two reads side by side.
class FileBytes {
public:
    // Reads from `fd` (not closed) to its end; a read error throws std::runtime_error.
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
