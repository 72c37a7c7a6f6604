#include "data/FileDescriptor.h"

#include <unistd.h>

void FileDescriptor::reset(int fd) noexcept {
    if (fd_ >= 0 && fd_ != fd)
        ::close(fd_);
    fd_ = fd;
}

int FileDescriptor::close() noexcept {
    // Not retried on EINTR: on Linux the descriptor is gone whatever close() returns.
    return fd_ >= 0 ? ::close(release()) : 0;
}
