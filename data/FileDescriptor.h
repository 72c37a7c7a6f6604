#pragma once

// Owns an open file descriptor: closes it when it goes, so no path out of a function leaks it. Moves, never
// copies. An empty one holds -1.
class FileDescriptor {
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    // Gives the descriptor up without closing it; the caller owns it then.
    int release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the one held (its error, if any, is lost) and holds `fd` instead.
    void reset(int fd = -1) noexcept;
    // Closes it now and reports what close() said: 0, or -1 with errno set. For a written file whose
    // last error may only show at close. The object is empty afterwards either way.
    int close() noexcept;

private:
    int fd_ = -1;
};
